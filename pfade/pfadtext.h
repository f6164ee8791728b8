#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>

// Paths stay std::filesystem::path (bytes on POSIX, wide characters on Windows) from the
// program's start to the file call; they become text only where the user reads them or Qt
// takes them. These two are the only crossing, so a folder name that is no valid UTF-8 (a
// Latin-1 "ü" from an old USB stick) neither ends the program nor names another folder.

// The path as text for the user and for Qt; bytes that are no text in the system's encoding show
// as Qt shows such file names.
QString pfadtext(const std::filesystem::path& pfad);

// The path Qt's text names, as the file system spells it.
std::filesystem::path pfad_aus(const QString& text);

// A file as Qt can name it for a file call of its own (a plugin to load, a database to open).
// Where the path as text names the same file, that text. A folder name that is no text (Latin-1
// bytes on Linux) cannot be spelled in a QString; there the folder is held open and the file
// named through the process's own descriptor of it, for as long as this object lives.
class Qtpfad {
public:
    explicit Qtpfad(const std::filesystem::path& datei);
    ~Qtpfad();
    Qtpfad(const Qtpfad&) = delete;
    Qtpfad& operator=(const Qtpfad&) = delete;

    const QString& text() const { return m_text; }

private:
    std::intptr_t m_ordner = 0;
    bool m_offen = false;
    QString m_text;
};

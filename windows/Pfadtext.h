#pragma once

#include <QString>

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

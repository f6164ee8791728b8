#pragma once

#include <filesystem>
#include <string>

// An empty folder of its own for a test, removed with everything in it afterwards (read-only
// files and folders included).
class Testordner {
public:
    Testordner();
    ~Testordner();
    Testordner(const Testordner&) = delete;
    Testordner& operator=(const Testordner&) = delete;

    const std::filesystem::path& pfad() const { return m_pfad; }
    std::filesystem::path operator/(const char* datei) const { return m_pfad / datei; }

private:
    std::filesystem::path m_pfad;
};

// The whole file as bytes, or "" when there is none.
std::string datei_bytes(const std::filesystem::path& datei);
void datei_schreiben(const std::filesystem::path& datei, const std::string& bytes);
// Takes away every write permission (the file or folder is then read-only).
void schreibschutz(const std::filesystem::path& pfad);

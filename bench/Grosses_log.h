#pragma once

#include <filesystem>

// A titration log of many records in a temporary folder of its own, removed afterwards. The
// records are copies of one the real log writer wrote, with their own names and values, from
// 01.01.2020 on: one every 20 minutes, closer where that would reach the year 2026 (a million
// records, one every 3 minutes, end in 2025); the file is written record by record, so making it
// never holds the whole file.
class Grosses_log {
public:
    static constexpr int satzzahl = 100'000;

    explicit Grosses_log(const char* name = "ffa.ini", int saetze = satzzahl);
    ~Grosses_log();
    Grosses_log(const Grosses_log&) = delete;
    Grosses_log& operator=(const Grosses_log&) = delete;

    const std::filesystem::path& ordner() const { return m_ordner; }
    std::filesystem::path datei() const { return m_ordner / m_name; }

private:
    std::filesystem::path m_ordner;
    const char* m_name;
};

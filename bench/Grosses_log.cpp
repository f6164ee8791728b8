/*
 * Writes one record through the real log writer with placeholder fields and reads it back as a
 * template. It then writes saetze copies to the target file, with each placeholder replaced by
 * values derived from i.
 */
#include "bench/Grosses_log.h"

#include "calc/protokoll.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ersetzt(std::string text, const std::string& alt, const std::string& neu) {
    // Replaces only the first match, and alt must occur: find would give npos, and replace then
    // throws.
    text.replace(text.find(alt), alt.size(), neu);
    return text;
}

std::string zweistellig(int n) {
    return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10);
}

} // namespace

Grosses_log::Grosses_log(const char* name, int saetze)
    : m_name(name) {
    std::string vorlage_pfad = (fs::temp_directory_path() / "karvolen-bench-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the string's buffer must be writable.
    if (!::mkdtemp(vorlage_pfad.data()))
        std::abort();
    m_ordner = vorlage_pfad;
    const fs::path muster = m_ordner / "muster.ini";
    if (!log_schreiben(muster, "@A", "@E", "@N", "@M", "@R"))
        std::abort();
    std::ifstream ein(muster, std::ios::binary);
    const std::string vorlage{std::istreambuf_iterator<char>(ein), {}};
    fs::remove(muster);

    std::ofstream aus(datei(), std::ios::binary);
    int jahr = 2020, monat = 1, tag = 1, minuten = 0;
    // Six years of 28-day months hold this many minutes.
    const int schritt = std::clamp(6 * 12 * 28 * 24 * 60 / std::max(saetze, 1), 1, 20);
    // Here schritt is 2,903,040 / saetze minutes, clamped to 1..20. For 100,000 that is 29, which
    // is clamped to 20; for 1,000,000 it is 2.
    for (int i = 0; i < saetze; ++i) {
        const std::string abschnitt = zweistellig(tag) + "." + zweistellig(monat) + "." +
                                      std::to_string(jahr) + " " + zweistellig(minuten / 60) + ":" +
                                      zweistellig(minuten % 60) + ":0" + std::to_string(i % 10);
        std::string satz = ersetzt(vorlage, "@A", abschnitt);
        satz = ersetzt(satz, "@E", std::to_string(5 + i % 20) + "," + std::to_string(i % 10));
        satz = ersetzt(satz, "@N", "0," + std::to_string(1 + i % 3));
        satz = ersetzt(satz, "@M", std::to_string(1 + i % 17) + ",5");
        satz = ersetzt(satz, "@R", std::to_string(i % 9) + "," + zweistellig(i % 100));
        aus << satz;
        // Since schritt is at most 20, one subtraction brings the minutes back into the day.
        // Months have 28 days.
        if ((minuten += schritt) >= 24 * 60) {
            minuten -= 24 * 60;
            if (++tag > 28) {
                tag = 1;
                if (++monat > 12) {
                    monat = 1;
                    ++jahr;
                }
            }
        }
    }
}

Grosses_log::~Grosses_log() {
    std::error_code fehler;
    // This overload of remove_all keeps the destructor from throwing when removal fails.
    fs::remove_all(m_ordner, fehler);
}

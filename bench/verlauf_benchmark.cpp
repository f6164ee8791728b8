// Reading a titration log of 100,000 records (about 16 MB) into a history, and writing that
// history as CSV. The log is made from a record of the real log writer, so it has the bytes
// the program writes.
#include "calc/protokoll.h"
#include "calc/verlauf.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int satzzahl = 100'000;

std::string ersetzt(std::string text, const std::string& alt, const std::string& neu) {
    text.replace(text.find(alt), alt.size(), neu);
    return text;
}

std::string zweistellig(int n) {
    return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10);
}

// A log of satzzahl records, one every 20 minutes from 01.01.2020 on, written record by record
// so that making it never holds the whole file.
class Grosses_log {
public:
    Grosses_log() {
        std::string vorlage_pfad = (fs::temp_directory_path() / "karvolen-bench-XXXXXX").string();
        if (!::mkdtemp(vorlage_pfad.data()))
            std::abort();
        m_ordner = vorlage_pfad;
        const fs::path muster = m_ordner / "muster.ini";
        if (!log_schreiben(muster, "@A", "@E", "@N", "@M", "@R"))
            std::abort();
        std::ifstream ein(muster, std::ios::binary);
        const std::string vorlage{std::istreambuf_iterator<char>(ein), {}};

        std::ofstream aus(datei(), std::ios::binary);
        int jahr = 2020, monat = 1, tag = 1, minuten = 0;
        for (int i = 0; i < satzzahl; ++i) {
            const std::string name = zweistellig(tag) + "." + zweistellig(monat) + "." +
                                     std::to_string(jahr) + " " + zweistellig(minuten / 60) + ":" +
                                     zweistellig(minuten % 60) + ":0" + std::to_string(i % 10);
            std::string satz = ersetzt(vorlage, "@A", name);
            satz = ersetzt(satz, "@E", std::to_string(5 + i % 20) + "," + std::to_string(i % 10));
            satz = ersetzt(satz, "@N", "0," + std::to_string(1 + i % 3));
            satz = ersetzt(satz, "@M", std::to_string(1 + i % 17) + ",5");
            satz = ersetzt(satz, "@R", std::to_string(i % 9) + "," + zweistellig(i % 100));
            aus << satz;
            if ((minuten += 20) == 24 * 60) {
                minuten = 0;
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
    ~Grosses_log() {
        std::error_code fehler;
        fs::remove_all(m_ordner, fehler);
    }
    fs::path datei() const { return m_ordner / "ffa.ini"; }

private:
    fs::path m_ordner;
};

const Grosses_log& grosses_log() {
    static const Grosses_log log;
    return log;
}

void VerlaufLesen(benchmark::State& state) {
    const fs::path datei = grosses_log().datei();
    for (auto _ : state) {
        const Verlauf v = verlauf_lesen(datei);
        if (v.saetze.size() != satzzahl || !v.beschaedigt.empty())
            state.SkipWithError("Log nicht vollständig gelesen");
        benchmark::DoNotOptimize(v.saetze.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(datei)));
    state.SetItemsProcessed(state.iterations() * satzzahl);
}
BENCHMARK(VerlaufLesen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void VerlaufCsv(benchmark::State& state) {
    const Verlauf v = verlauf_lesen(grosses_log().datei());
    for (auto _ : state) {
        const std::string csv = verlauf_csv(v.saetze);
        benchmark::DoNotOptimize(csv.data());
    }
    state.SetItemsProcessed(state.iterations() * satzzahl);
}
BENCHMARK(VerlaufCsv)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

// Reading a titration log of 100,000 records (about 16 MB) into a history, and writing that
// history as CSV.
#include "bench/Grosses_log.h"
#include "calc/verlauf.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

constexpr int satzzahl = Grosses_log::satzzahl;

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
        const std::string csv = verlauf_csv(v.saetze, "% FFA");
        benchmark::DoNotOptimize(csv.data());
    }
    state.SetItemsProcessed(state.iterations() * satzzahl);
}
BENCHMARK(VerlaufCsv)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One record whose result is a value of 50 MB (a damaged or hostile log), between two sound
// ones: what the reading costs in time and in peak memory (the process's, so run it alone:
// --benchmark_filter=VerlaufLangerWert).
void VerlaufLangerWert(benchmark::State& state) {
    const fs::path ordner = fs::temp_directory_path() / "karvolen-bench-langer-wert";
    fs::create_directories(ordner);
    const fs::path datei = ordner / "ffa.ini";
    {
        std::ofstream aus(datei, std::ios::binary);
        const std::string satz = "[06.12.2026 14:05:09]\r\nEinwaage = 10\r\nNormalit\xE4t = 0,1\r\n"
                                 "Titriermenge = 10\r\nErgebnis = 2,82\r\n";
        aus << satz
            << "[06.12.2026 14:05:10]\r\nEinwaage = 10\r\nNormalit\xE4t = 0,1\r\n"
               "Titriermenge = 10\r\nErgebnis = "
            << std::string(50u << 20, '9') << "\r\n"
            << satz;
    }
    for (auto _ : state) {
        const Verlauf v = verlauf_lesen(datei);
        if (v.saetze.size() != 2 || v.beschaedigt.size() != 1)
            state.SkipWithError("Log nicht wie erwartet gelesen");
        benchmark::DoNotOptimize(v.saetze.data());
    }
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    state.counters["peak_MB"] = static_cast<double>(r.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(datei)) / 1048576.0;
    fs::remove_all(ordner);
}
BENCHMARK(VerlaufLangerWert)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

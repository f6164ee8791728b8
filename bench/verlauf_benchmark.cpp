// Reading a titration log of 100,000 records (about 16 MB) into a history, and writing that
// history as CSV.
#include "bench/Grosses_log.h"
#include "calc/verlauf.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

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

} // namespace

BENCHMARK_MAIN();

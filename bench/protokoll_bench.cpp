// The cost of one log record on logs of different sizes: the append the program does, beside
// reading the same file once and beside rewriting it whole (what every record cost before). The
// peak memory of the process is reported as a counter; run one size per process to compare it.
#include "calc/protokoll.h"
#include "settings/profildatei.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string satz(const std::string& abschnitt) {
    return "[" + abschnitt + "]\r\nEinwaage = 10\r\nNormalit\xE4t = 0,1\r\nTitriermenge = 10\r\n" +
           "Ergebnis = 2,82\r\n" +
           " =------------------------------------------------------------------- \r\n";
}

// A log of n records in a folder of its own under the current folder (so that the benchmark
// runs on the disk it is started on, not in a memory file system).
class Log {
public:
    explicit Log(std::int64_t n) {
        std::string vorlage = (fs::current_path() / "protokoll-bench-XXXXXX").string();
        if (!::mkdtemp(vorlage.data()))
            std::abort();
        m_ordner = vorlage;
        std::ofstream aus(datei(), std::ios::binary);
        for (std::int64_t i = 0; i < n; ++i)
            aus << satz("01.01.2020 " + std::to_string(i));
        aus.close();
        m_groesse = fs::file_size(datei());
    }
    ~Log() { fs::remove_all(m_ordner); }
    fs::path datei() const { return m_ordner / "ffa.ini"; }
    // Back to the records it was made with.
    void zuruecksetzen() const { fs::resize_file(datei(), m_groesse); }

private:
    fs::path m_ordner;
    std::uintmax_t m_groesse = 0;
};

void spitzenspeicher(benchmark::State& state) {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    state.counters["peak_MB"] = static_cast<double>(r.ru_maxrss) / 1024.0;
}

void BM_Anhaengen(benchmark::State& state) {
    const Log log(state.range(0));
    std::int64_t i = 0;
    for (auto _ : state) {
        if (!log_schreiben(log.datei(), "06.12.2026 14:05:" + std::to_string(i++), "10", "0,1",
                           "10", "2,82"))
            state.SkipWithError("log_schreiben failed");
        state.PauseTiming();
        log.zuruecksetzen();
        state.ResumeTiming();
    }
    spitzenspeicher(state);
}

void BM_EinmalLesen(benchmark::State& state) {
    const Log log(state.range(0));
    for (auto _ : state) {
        // A key that is nowhere: the reader goes through the whole file.
        benchmark::DoNotOptimize(profil_text_lesen(log.datei(), "fehlt", "fehlt", "", 25));
    }
    spitzenspeicher(state);
}

void BM_GanzNeuSchreiben(benchmark::State& state) {
    const Log log(state.range(0));
    std::int64_t i = 0;
    for (auto _ : state) {
        if (!profil_schreiben(log.datei(), "06.12.2026 14:05:" + std::to_string(i++),
                              {{"Einwaage ", " 10"},
                               {"Normalität ", " 0,1"},
                               {"Titriermenge ", " 10"},
                               {"Ergebnis ", " 2,82"}}))
            state.SkipWithError("profil_schreiben failed");
        state.PauseTiming();
        log.zuruecksetzen();
        state.ResumeTiming();
    }
    spitzenspeicher(state);
}

#define KARVOLEN_GROESSEN ->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)
BENCHMARK(BM_Anhaengen) KARVOLEN_GROESSEN->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EinmalLesen) KARVOLEN_GROESSEN->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GanzNeuSchreiben) KARVOLEN_GROESSEN->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

// Opening the history window on a log of 100,000 records: reading, table, chart, and the first
// full drawing of the window, as the user sees it appear.
//   QT_QPA_PLATFORM=offscreen build/bench/verlauf_fenster_benchmark
// (or under a real X server, with DISPLAY set).
#include "bench/Grosses_log.h"
#include "journal/Verlaufsfenster.h"
#include "tests/support/TestUmgebung.h"

#include <QCoreApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

void VerlaufsfensterOeffnen(benchmark::State& state) {
    static const Grosses_log log;
    TestUmgebung u;
    u.speicherBelegen();
    u.umgebung.ablage = ablage_tragbar(log.ordner());
    for (auto _ : state) {
        auto* fenster = new Verlaufsfenster(u.umgebung);
        fenster->show();
        QCoreApplication::processEvents();
        // Draws every part of the window once, the chart of all records included.
        const QPixmap bild = fenster->grab();
        benchmark::DoNotOptimize(bild.cacheKey());
        state.PauseTiming();
        const auto* seite = fenster->findChild<QWidget*>(QStringLiteral("ffa"));
        const auto* tabelle =
            seite ? seite->findChild<QTableView*>(QStringLiteral("tabelle")) : nullptr;
        if (!tabelle || tabelle->model()->rowCount() != Grosses_log::satzzahl)
            state.SkipWithError("Verlauf nicht vollständig geöffnet");
        delete fenster;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Grosses_log::satzzahl);
}
BENCHMARK(VerlaufsfensterOeffnen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

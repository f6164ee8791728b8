// The history window on logs of no, 100,000 and 1,000,000 records (ffa.ini and kat.ini alike):
// - Oeffnen: from making the window to its first full picture, table and chart included, as
//   the user sees it appear after the key v;
// - Gelesen: from making the window until both logs are read whole and the window drawn again;
// - what the user does with a long history, each with its repaint: the range of days changed,
//   the page switched between FFA and catalyst, the table sorted by a column;
// - Exportieren: every record of a page written as CSV, with the memory the export adds and the
//   longest time the window's thread does not answer during it.
// Wall time and processor time of the whole process (every thread); the peak memory of the
// process as a counter, so run one size per process to compare it (bench/verlauf does).
//   QT_QPA_PLATFORM=offscreen build-bench/bench/verlauf_fenster_benchmark
// (or under a real X server, with DISPLAY set).
#include "bench/Grosses_log.h"
#include "journal/Verlaufsfenster.h"
#include "tests/support/TestUmgebung.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <time.h>

namespace {

namespace fs = std::filesystem;

// A folder with an FFA and a catalyst log of the same number of records.
struct Logs {
    explicit Logs(int saetze)
        : ffa("ffa.ini", saetze) {
        fs::copy_file(ffa.datei(), ffa.ordner() / "kat.ini");
    }
    Grosses_log ffa;
};

const Logs& logs(int saetze) {
    static std::map<int, std::unique_ptr<Logs>> schon;
    auto& l = schon[saetze];
    if (!l)
        l = std::make_unique<Logs>(saetze);
    return *l;
}

struct Umgebung_ {
    explicit Umgebung_(int saetze) {
        u.speicherBelegen();
        u.umgebung.ablage = ablage_tragbar(logs(saetze).ffa.ordner());
    }
    TestUmgebung u;
};

QTableView* tabelle(QWidget* fenster, const char* seite) {
    auto* s = fenster->findChild<QWidget*>(QString::fromUtf8(seite));
    return s ? s->findChild<QTableView*>(QStringLiteral("tabelle")) : nullptr;
}

// True once both pages hold the whole log.
bool ganz_gelesen(QWidget* fenster, int saetze) {
    for (const char* seite : {"ffa", "kat"}) {
        const QTableView* t = tabelle(fenster, seite);
        if (!t || t->model()->rowCount() != saetze)
            return false;
    }
    return true;
}

// Processor time of the calling thread (the window's), in milliseconds.
double faden_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void spitze_melden(benchmark::State& state) {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    state.counters["peak_MB"] = static_cast<double>(r.ru_maxrss) / 1024.0;
}

void schliessen(Verlaufsfenster* fenster) {
    delete fenster;
    QCoreApplication::processEvents();
}

void VerlaufsfensterOeffnen(benchmark::State& state) {
    const int saetze = static_cast<int>(state.range(0));
    Umgebung_ x(saetze);
    // The window's own thread apart: the process's time also counts the reading threads.
    double fenster_ms = 0;
    for (auto _ : state) {
        const double vorher = faden_ms();
        auto* fenster = new Verlaufsfenster(x.u.umgebung);
        fenster->show();
        QCoreApplication::processEvents();
        // Every part of the window drawn once, the chart included.
        const QPixmap bild = fenster->grab();
        benchmark::DoNotOptimize(bild.cacheKey());
        fenster_ms += faden_ms() - vorher;
        state.PauseTiming();
        // The rest of the reading before the next round.
        while (!ganz_gelesen(fenster, saetze))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        schliessen(fenster);
        state.ResumeTiming();
    }
    state.counters["window_thread_ms"] = fenster_ms / static_cast<double>(state.iterations());
    spitze_melden(state);
}
BENCHMARK(VerlaufsfensterOeffnen)
    ->Arg(0)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);
// Each round waits seconds (not counted) for the rest to be read: a fixed number of rounds.
BENCHMARK(VerlaufsfensterOeffnen)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(8);

void VerlaufsfensterGelesen(benchmark::State& state) {
    const int saetze = static_cast<int>(state.range(0));
    Umgebung_ x(saetze);
    for (auto _ : state) {
        auto* fenster = new Verlaufsfenster(x.u.umgebung);
        fenster->show();
        QCoreApplication::processEvents();
        while (!ganz_gelesen(fenster, saetze))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const QPixmap bild = fenster->grab();
        benchmark::DoNotOptimize(bild.cacheKey());
        state.PauseTiming();
        schliessen(fenster);
        state.ResumeTiming();
    }
    spitze_melden(state);
}
BENCHMARK(VerlaufsfensterGelesen)
    ->Arg(0)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);

// A window whose logs are read whole, for what a user does with it.
struct Offen {
    explicit Offen(int saetze)
        : x(saetze)
        , fenster(new Verlaufsfenster(x.u.umgebung)) {
        fenster->show();
        while (!ganz_gelesen(fenster, saetze))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        fenster->repaint();
    }
    ~Offen() { schliessen(fenster); }
    // The change handed to the window, then the repaint it causes.
    void zeichnen() {
        QCoreApplication::processEvents();
        fenster->repaint();
    }
    Umgebung_ x;
    Verlaufsfenster* fenster;
};

// The last year of the log, then the whole log again.
void VerlaufZeitraumAendern(benchmark::State& state) {
    Offen o(static_cast<int>(state.range(0)));
    auto* von = o.fenster->findChild<QWidget*>(QStringLiteral("ffa"))
                    ->findChild<QDateEdit*>(QStringLiteral("von"));
    auto* bis = o.fenster->findChild<QWidget*>(QStringLiteral("ffa"))
                    ->findChild<QDateEdit*>(QStringLiteral("bis"));
    const QDate erster = von->date();
    const QDate jahr_davor = bis->date().addYears(-1);
    bool ganz = false;
    for (auto _ : state) {
        von->setDate(ganz ? erster : jahr_davor);
        o.zeichnen();
        ganz = !ganz;
    }
    spitze_melden(state);
}
BENCHMARK(VerlaufZeitraumAendern)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// FFA, catalyst, FFA, ...
void VerlaufSeiteWechseln(benchmark::State& state) {
    Offen o(static_cast<int>(state.range(0)));
    auto* seiten = o.fenster->findChild<QTabWidget*>(QStringLiteral("seiten"));
    int seite = 0;
    for (auto _ : state) {
        seite = 1 - seite;
        seiten->setCurrentIndex(seite);
        o.zeichnen();
    }
    spitze_melden(state);
}
BENCHMARK(VerlaufSeiteWechseln)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Each column in turn, as a click on its header sorts it (the second click on the same column
// turns the order round).
void VerlaufSortieren(benchmark::State& state) {
    Offen o(static_cast<int>(state.range(0)));
    QTableView* t = tabelle(o.fenster, "ffa");
    int klick = 0;
    for (auto _ : state) {
        const int spalte = klick / 2 % t->model()->columnCount();
        t->sortByColumn(spalte, klick % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
        o.zeichnen();
        ++klick;
    }
    spitze_melden(state);
}
BENCHMARK(VerlaufSortieren)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The process's resident memory now and its high-water mark, in MB (Linux: /proc/self/status).
struct Speicherstand {
    double jetzt = 0;
    double spitze = 0;
};

Speicherstand speicherstand() {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    Speicherstand s;
    while (std::getline(status, zeile)) {
        if (zeile.rfind("VmRSS:", 0) == 0)
            s.jetzt = std::stod(zeile.substr(6)) / 1024.0;
        else if (zeile.rfind("VmHWM:", 0) == 0)
            s.spitze = std::stod(zeile.substr(6)) / 1024.0;
    }
    return s;
}

// Starts the high-water mark anew from the resident memory of now (Linux 4.0 and later).
void spitze_zuruecksetzen() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// "Exportieren …" on the FFA page of a window whose log is read whole, every record shown, until
// the file is committed (QSaveFile: written, synced, renamed). Beside the time: the process's
// resident memory before the export and its peak during it (the export holds a piece of 20,000
// lines at a time beside the records, so the difference stays small whatever the length), the
// highest peak of the process before (the reading of the logs), and the longest time the
// window's thread went without a turn of its event loop, counted by a timer of no interval that
// runs at every turn (the export turns it after each piece, through its progress dialog), with
// the stretches before the first turn and after the last (the file committed) apart.
void VerlaufExportieren(benchmark::State& state) {
    const int saetze = static_cast<int>(state.range(0));
    Offen o(saetze);
    const fs::path ziel = logs(saetze).ffa.ordner() / "export.csv";
    auto* exportieren = o.fenster->findChild<QPushButton*>(QStringLiteral("exportieren"));
    auto* meldung = o.fenster->findChild<QLabel*>(QStringLiteral("meldung"));
    if (!exportieren || !meldung || !exportieren->isEnabled()) {
        state.SkipWithError("kein Export möglich");
        return;
    }
    QElapsedTimer uhr;
    qint64 letzte_runde = 0;
    qint64 laengste_pause = 0;
    qint64 erste_runde = -1;
    QTimer runden;
    runden.setInterval(0);
    QObject::connect(&runden, &QTimer::timeout, [&] {
        const qint64 jetzt = uhr.nsecsElapsed();
        laengste_pause = std::max(laengste_pause, jetzt - letzte_runde);
        letzte_runde = jetzt;
        if (erste_runde < 0)
            erste_runde = jetzt;
    });
    const double spitze_davor = speicherstand().spitze;
    double davor_mb = 0, waehrend_mb = 0, zuwachs_mb = 0, datei_mb = 0;
    double pause_ms = 0, erste_runde_ms = 0, schluss_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        o.x.u.dialoge.dateien.push_back(QString::fromStdString(ziel.string()));
        meldung->clear();
        QCoreApplication::processEvents();
        const Speicherstand vorher = speicherstand();
        spitze_zuruecksetzen();
        uhr.start();
        letzte_runde = 0;
        laengste_pause = 0;
        erste_runde = -1;
        runden.start();
        state.ResumeTiming();
        exportieren->click();
        state.PauseTiming();
        // The stretch from the last turn to the export's end (the file committed) counts as
        // well.
        const qint64 ende = uhr.nsecsElapsed();
        laengste_pause = std::max(laengste_pause, ende - letzte_runde);
        runden.stop();
        const Speicherstand nachher = speicherstand();
        if (davor_mb == 0)
            davor_mb = vorher.jetzt;
        waehrend_mb = std::max(waehrend_mb, nachher.spitze);
        zuwachs_mb = std::max(zuwachs_mb, nachher.spitze - vorher.jetzt);
        pause_ms = std::max(pause_ms, static_cast<double>(laengste_pause) / 1e6);
        erste_runde_ms = std::max(erste_runde_ms, static_cast<double>(erste_runde) / 1e6);
        schluss_ms = std::max(schluss_ms, static_cast<double>(ende - letzte_runde) / 1e6);
        if (!meldung->text().startsWith(QString::number(saetze) + QStringLiteral(" Einträge "
                                                                                 "exportiert")))
            state.SkipWithError(qPrintable(QStringLiteral("nicht exportiert: ") + meldung->text()));
        std::error_code fehler;
        datei_mb = static_cast<double>(fs::file_size(ziel, fehler)) / (1024.0 * 1024.0);
        fs::remove(ziel, fehler);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = datei_mb;
    state.counters["peak_before_MB"] = spitze_davor;
    state.counters["rss_before_MB"] = davor_mb;
    state.counters["peak_during_MB"] = waehrend_mb;
    state.counters["added_MB"] = zuwachs_mb;
    state.counters["longest_gap_ms"] = pause_ms;
    state.counters["first_turn_ms"] = erste_runde_ms;
    state.counters["last_turn_to_end_ms"] = schluss_ms;
}
BENCHMARK(VerlaufExportieren)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

} // namespace

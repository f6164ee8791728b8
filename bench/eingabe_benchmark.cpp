// Enter in the last field of the FFA window to the result on screen: the calculation, the record
// appended to the log beside the program, and the window drawn with the result, on an empty log
// and on one of 100,000 records. The window is the program's own, on the program's own dialogs;
// only the clock steps one second per record, so that every record is a new one (two records in
// the same second replace each other, which rewrites the log).
//   build-bench/bench/eingabe_benchmark             (under X, with DISPLAY set)
//   QT_QPA_PLATFORM=offscreen build-bench/bench/eingabe_benchmark
// The logs lie in $TMPDIR (bench/messen puts them on the project's disk).
#include "app/QtUmgebung.h"
#include "bench/Grosses_log.h"
#include "calc/protokoll.h"
#include "numbers/Eingabefeld.h"
#include "windows/Titrationsfenster.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

// The program's dialogs, but a message (a failed write) is counted instead of shown: it would
// wait for a click.
class Zaehldialoge : public QtDialoge {
public:
    void meldung(QWidget*, const QString&, const QString&, Symbol) override { ++meldungen; }
    int meldungen = 0;
};

// One second later at every record; the date is today's.
class Schrittuhr : public Systemuhr {
public:
    QString zeit() const override {
        const int s = m_sekunde++ % 86400;
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600, 2, 10, QLatin1Char('0'))
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    }

private:
    mutable int m_sekunde = 0;
};

// A folder holding an empty log, or one of 100,000 records.
class Logordner {
public:
    explicit Logordner(bool gross) {
        if (gross) {
            m_gross.emplace();
            m_ordner = m_gross->ordner();
        } else {
            std::string vorlage = (fs::temp_directory_path() / "karvolen-bench-XXXXXX").string();
            if (!::mkdtemp(vorlage.data()))
                std::abort();
            m_ordner = vorlage;
            std::ofstream leer(datei());
        }
        m_groesse = groesse();
    }
    ~Logordner() {
        if (!m_gross)
            fs::remove_all(m_ordner);
    }
    const fs::path& ordner() const { return m_ordner; }
    fs::path datei() const { return m_ordner / ffa_logdatei; }
    std::uintmax_t groesse() const {
        std::error_code fehler;
        const auto n = fs::file_size(datei(), fehler);
        return fehler ? 0 : n;
    }
    std::uintmax_t anfangsgroesse() const { return m_groesse; }
    // Back to the records it started with.
    void zuruecksetzen() const { fs::resize_file(datei(), m_groesse); }

private:
    std::optional<Grosses_log> m_gross;
    fs::path m_ordner;
    std::uintmax_t m_groesse = 0;
};

void FfaEnterBisErgebnis(benchmark::State& state) {
    const Logordner log(state.range(0) > 0);
    Zaehldialoge dialoge;
    QtShell shell;
    Schrittuhr uhr;
    Speicher speicher;
    speicher.oben = "2040";
    speicher.links = "1920";
    speicher.gesamtmasse = "40000";
    speicher.glycerindichte = "1,26";
    Umgebung umgebung{dialoge, shell, uhr, speicher, ablage_tragbar(log.ordner())};

    const auto fenster = std::make_unique<Titrationsfenster>(Titrationsfenster::Art::ffa, umgebung);
    fenster->show();
    QApplication::setActiveWindow(fenster.get());
    if (!QTest::qWaitForWindowExposed(fenster.get())) {
        state.SkipWithError("Fenster nicht sichtbar");
        return;
    }
    auto* einwaage = fenster->findChild<Eingabefeld*>(QStringLiteral("einwaage"));
    auto* norm = fenster->findChild<Eingabefeld*>(QStringLiteral("norm"));
    auto* menge = fenster->findChild<Eingabefeld*>(QStringLiteral("menge"));
    auto* ergebnis = fenster->findChild<QLabel*>(QStringLiteral("ergebnis"));
    if (!einwaage || !norm || !menge || !ergebnis) {
        state.SkipWithError("Eingabefelder fehlen");
        return;
    }

    for (auto _ : state) {
        state.PauseTiming();
        // As the user starts the next sample: a click into the first field, two values with
        // Enter, the volume typed.
        QTest::mouseClick(einwaage, Qt::LeftButton);
        QTest::keyClicks(einwaage, QStringLiteral("10"));
        QTest::keyClick(einwaage, Qt::Key_Return);
        QTest::keyClicks(norm, QStringLiteral("0,1"));
        QTest::keyClick(norm, Qt::Key_Return);
        QTest::keyClicks(menge, QStringLiteral("10"));
        QApplication::processEvents();
        state.ResumeTiming();

        QTest::keyClick(menge, Qt::Key_Return);
        // The result is drawn and handed to the screen.
        QApplication::processEvents();

        state.PauseTiming();
        if (ergebnis->text() != QStringLiteral("2,82") || dialoge.meldungen != 0 ||
            log.groesse() <= log.anfangsgroesse()) {
            state.SkipWithError("kein Ergebnis oder kein Protokollsatz");
            break;
        }
        log.zuruecksetzen();
        state.ResumeTiming();
    }
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    state.counters["peak_MB"] = static_cast<double>(r.ru_maxrss) / 1024.0;
}
BENCHMARK(FfaEnterBisErgebnis)
    ->Arg(0)
    ->Arg(Grosses_log::satzzahl)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

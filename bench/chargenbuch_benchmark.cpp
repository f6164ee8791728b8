// The batch journal with years of batches: the batch window opened on an empty journal and on one
// of 10,000 batches (30,000 titrations), until its list holds every batch, a key typed into its
// search field, a batch saved (the store alone, and "Speichern" in the window with the list brought
// up to date), and the store's own queries. The journals are made by the store itself at the start
// (a few seconds).
//   QT_QPA_PLATFORM=offscreen build-bench/bench/chargenbuch_benchmark
//   build-bench/bench/chargenbuch_benchmark --plaene     (the query plans, then nothing else)
// (or under a real X server, with DISPLAY set). bench/chargenbuch runs it and writes the figures
// into docs/performance.md.
#include "journal/Chargenbuch.h"
#include "journal/Chargenfenster.h"
#include "journal/Chargenliste.h"
#include "journal/Chargenmodell.h"
#include "journal/Lagerbuch.h"
#include "settings/ablage.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/beispielcharge.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Processor time of this thread in milliseconds: beside the wall clock, what the machine's other
// work does not stretch.
double prozessorzeit_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The sources a producer buys from, some of them with umlauts.
const char* const quellen[] = {
    "Ölmühle Weber",     "Hof Meier",        "Gaststätte Linde",  "Raps Nord eG",
    "Frittenbude Süd",   "Imbiss am Markt",  "Kantine Werk 2",    "Hof Brügge",
    "Sonnenblume GmbH",  "Altöl Sammlung",   "Restaurant Krone",  "Hof Schäfer",
    "Pommes-Eck",        "Mühle Oberdorf",   "Landgasthof Adler", "Biohof Grünfeld",
    "Schnellimbiss Ost", "Kloster Küche",    "Hof Petersen",      "Raiffeisen Markt",
    "Fischbude Hafen",   "Döner-Haus",       "Mensa Campus",      "Hof Lindemann",
    "Brauhaus Keller",   "Grillhütte Wald",  "Hotel Seeblick",    "Hof Weidenau",
    "Ölpresse Thal",     "Gasthaus Sternen",
};

// Batch i of a journal of many: ten years of batches, a thousand a year, each with its date
// in that year, an oil source, the sample's values, two FFA titrations and one of the catalyst.
Charge erzeugte_charge(int i) {
    Charge c = beispielcharge();
    const int jahr = 2016 + i / 1000;
    const int im_jahr = i % 1000;
    char nummer[32];
    std::snprintf(nummer, sizeof nummer, "%d-%03d", jahr, im_jahr + 1);
    char datum[16];
    std::snprintf(datum, sizeof datum, "%d-%02d-%02d", jahr, 1 + im_jahr * 12 / 1000,
                  1 + im_jahr % 28);
    c.nummer = nummer;
    c.datum = datum;
    c.oelquelle = quellen[(i * 7) % std::size(quellen)];
    c.zustand = static_cast<Zustand>(i % 4);
    c.ffa.resize(2);
    c.kat.resize(1);
    c.ffa[1].menge = 10 + (i % 50) / 10.0;
    c.erste = beispiel_erste_stufe;
    c.zweite = beispiel_zweite_stufe;
    return c;
}

// A journal of n batches in a temporary folder of its own, made once per size and process,
// removed at the end.
class Grosses_chargenbuch {
public:
    explicit Grosses_chargenbuch(int anzahl) {
        std::string vorlage = (fs::temp_directory_path() / "karvolen-chargen-XXXXXX").string();
        if (!::mkdtemp(vorlage.data()))
            std::abort();
        m_ordner = vorlage;
        Chargenbuch buch(m_ordner);
        if (!buch.schreibbar()) {
            std::fprintf(stderr, "%s\n", qPrintable(buch.zustandsmeldung()));
            std::abort();
        }
        // Made as the program makes them, one batch after the other, without waiting for the
        // disk after each.
        QSqlQuery(QSqlDatabase::database(buch.verbindungsname(), false))
            .exec(QStringLiteral("PRAGMA synchronous=OFF"));
        for (int i = 0; i < anzahl; ++i) {
            Charge c = erzeugte_charge(i);
            if (!buch.speichern(c)) {
                std::fprintf(stderr, "%s\n", qPrintable(buch.fehler()));
                std::abort();
            }
        }
    }
    ~Grosses_chargenbuch() { fs::remove_all(m_ordner); }
    Grosses_chargenbuch(const Grosses_chargenbuch&) = delete;
    Grosses_chargenbuch& operator=(const Grosses_chargenbuch&) = delete;

    const fs::path& ordner() const { return m_ordner; }

    static const Grosses_chargenbuch& mit(int anzahl) {
        static std::map<int, std::unique_ptr<Grosses_chargenbuch>> buecher;
        auto& buch = buecher[anzahl];
        if (!buch)
            buch = std::make_unique<Grosses_chargenbuch>(anzahl);
        return *buch;
    }

private:
    fs::path m_ordner;
};

// A connection of the benchmark's own to a journal, to take back what an iteration stored.
class Nebenverbindung {
public:
    explicit Nebenverbindung(const fs::path& ordner) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromStdString((ordner / Chargenbuch::dateiname).string()));
        db.open();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    }
    ~Nebenverbindung() {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    void ausfuehren(const QString& sql) const {
        QSqlQuery(QSqlDatabase::database(name, false)).exec(sql);
    }

private:
    static constexpr const char* name = "bench-neben";
};

// The window on a journal, as the main window opens it.
struct Fensterumgebung {
    explicit Fensterumgebung(const fs::path& ordner) {
        u.speicherBelegen();
        u.umgebung.ablage = ablage_tragbar(ordner);
    }
    TestUmgebung u;
};

void zeitzaehler(benchmark::State& state, const std::vector<double>& wand,
                 const std::vector<double>& prozessor) {
    if (wand.empty())
        return;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["median_ms"] = median(wand);
    state.counters["max_ms"] = *std::max_element(wand.begin(), wand.end());
    state.counters["cpu_median_ms"] = median(prozessor);
    state.counters["cpu_max_ms"] = *std::max_element(prozessor.begin(), prozessor.end());
}

// ---- the window ------------------------------------------------------------------------------

// Key c to the window drawn: the journal opened, the list, the form with the next number, the
// oil sources offered, the first full drawing.
void FensterOeffnen(benchmark::State& state) {
    const Grosses_chargenbuch& buch = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Fensterumgebung f(buch.ordner());
    std::vector<double> wand, prozessor;
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = prozessorzeit_ms();
        auto* fenster = new Chargenfenster(f.u.umgebung);
        fenster->show();
        QCoreApplication::processEvents();
        const QPixmap bild = fenster->grab();
        benchmark::DoNotOptimize(bild.cacheKey());
        wand.push_back(static_cast<double>(uhr.nsecsElapsed()) / 1e6);
        prozessor.push_back(prozessorzeit_ms() - cpu);
        state.PauseTiming();
        const auto* liste = fenster->findChild<QTableView*>(QStringLiteral("liste"));
        if (!liste || (state.range(0) > 0) != (liste->model()->rowCount() > 0))
            state.SkipWithError("Liste nicht gefüllt");
        delete fenster;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    zeitzaehler(state, wand, prozessor);
}
BENCHMARK(FensterOeffnen)
    ->Arg(0)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Key c until the list holds every batch: the window drawn with the newest page, then the rest
// read a page per turn of the event loop.
void ListeGanzGelesen(benchmark::State& state) {
    const Grosses_chargenbuch& buch = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Fensterumgebung f(buch.ordner());
    std::vector<double> wand, prozessor;
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = prozessorzeit_ms();
        auto* fenster = new Chargenfenster(f.u.umgebung);
        fenster->show();
        const auto* liste = fenster->findChild<Chargenliste*>();
        while (liste && !liste->ganzGelesen())
            QCoreApplication::processEvents();
        const QPixmap bild = fenster->grab();
        benchmark::DoNotOptimize(bild.cacheKey());
        wand.push_back(static_cast<double>(uhr.nsecsElapsed()) / 1e6);
        prozessor.push_back(prozessorzeit_ms() - cpu);
        state.PauseTiming();
        if (!liste || liste->modell().anzahl() != state.range(0))
            state.SkipWithError("Liste nicht ganz gelesen");
        delete fenster;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    zeitzaehler(state, wand, prozessor);
}
BENCHMARK(ListeGanzGelesen)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One key typed into the search field until the list is drawn again: a number, an oil source
// with an umlaut, one that no batch has, each typed letter by letter and taken back.
void SuchfeldTippen(benchmark::State& state) {
    const Grosses_chargenbuch& buch = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Fensterumgebung f(buch.ordner());
    const auto fenster = std::make_unique<Chargenfenster>(f.u.umgebung);
    fenster->show();
    QCoreApplication::processEvents();
    auto* suche = fenster->findChild<QLineEdit*>(QStringLiteral("suche"));
    auto* liste = fenster->findChild<QTableView*>(QStringLiteral("liste"));
    const auto* chargenliste = fenster->findChild<Chargenliste*>();
    if (!suche || !liste || !chargenliste) {
        state.SkipWithError("Suchfeld fehlt");
        return;
    }
    // Searched in every batch: the list read to its end first.
    while (!chargenliste->ganzGelesen())
        QCoreApplication::processEvents();
    // Each step: a letter, or a backspace (QChar 0).
    std::vector<QChar> schritte;
    for (const QString& wort : {QStringLiteral("2019-05"), QStringLiteral("mühle"),
                                QStringLiteral("meier"), QStringLiteral("xyz")}) {
        for (QChar z : wort)
            schritte.push_back(z);
        schritte.insert(schritte.end(), static_cast<std::size_t>(wort.size()), QChar());
    }
    std::size_t schritt = 0;
    std::vector<double> wand, prozessor;
    for (auto _ : state) {
        const QChar z = schritte[schritt++ % schritte.size()];
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = prozessorzeit_ms();
        if (z.isNull()) {
            QTest::keyClick(suche, Qt::Key_Backspace);
        } else {
            QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(z));
            QApplication::sendEvent(suche, &druck);
        }
        QCoreApplication::processEvents();
        const QPixmap bild = liste->viewport()->grab();
        benchmark::DoNotOptimize(bild.cacheKey());
        wand.push_back(static_cast<double>(uhr.nsecsElapsed()) / 1e6);
        prozessor.push_back(prozessorzeit_ms() - cpu);
    }
    zeitzaehler(state, wand, prozessor);
}
BENCHMARK(SuchfeldTippen)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// "Speichern" of a new batch in the window until the window shows it saved: the store, the list
// with the batch chosen, the oil sources, the status line. The batch is removed again between
// iterations (not timed), so the journal keeps its size.
void FensterSpeichern(benchmark::State& state) {
    const Grosses_chargenbuch& buch = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Fensterumgebung f(buch.ordner());
    const auto fenster = std::make_unique<Chargenfenster>(f.u.umgebung);
    fenster->show();
    QCoreApplication::processEvents();
    // Saved into a list read to its end.
    if (const auto* liste = fenster->findChild<Chargenliste*>())
        while (!liste->ganzGelesen())
            QCoreApplication::processEvents();
    const Nebenverbindung neben(buch.ordner());
    auto* speichern = fenster->findChild<QPushButton*>(QStringLiteral("speichern"));
    auto* nummer = fenster->findChild<QLineEdit*>(QStringLiteral("nummer"));
    if (!speichern || !nummer) {
        state.SkipWithError("Knopf fehlt");
        return;
    }
    std::vector<double> wand, prozessor;
    for (auto _ : state) {
        state.PauseTiming();
        fenster->neueCharge();
        nummer->setText(QStringLiteral("2030-001"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = prozessorzeit_ms();
        speichern->click();
        QCoreApplication::processEvents();
        wand.push_back(static_cast<double>(uhr.nsecsElapsed()) / 1e6);
        prozessor.push_back(prozessorzeit_ms() - cpu);
        state.PauseTiming();
        if (fenster->geaendert() || !f.u.dialoge.nur(TestDialoge::Art::meldung).empty())
            state.SkipWithError("nicht gespeichert");
        neben.ausfuehren(QStringLiteral("DELETE FROM charge WHERE nummer = '2030-001'"));
        state.ResumeTiming();
    }
    zeitzaehler(state, wand, prozessor);
}
BENCHMARK(FensterSpeichern)
    ->Arg(0)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// ---- the store alone -------------------------------------------------------------------------

// A new batch stored: one transaction (number checked, batch and titrations written, committed
// and synced in the WAL).
void Speichern(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Chargenbuch buch(gross.ordner());
    const Nebenverbindung neben(gross.ordner());
    std::vector<double> wand, prozessor;
    for (auto _ : state) {
        Charge c = erzeugte_charge(0);
        c.nummer = "2030-001";
        c.datum = "2030-01-02";
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = prozessorzeit_ms();
        const bool gut = buch.speichern(c);
        wand.push_back(static_cast<double>(uhr.nsecsElapsed()) / 1e6);
        prozessor.push_back(prozessorzeit_ms() - cpu);
        state.PauseTiming();
        if (!gut)
            state.SkipWithError(qPrintable(buch.fehler()));
        neben.ausfuehren(QStringLiteral("DELETE FROM charge WHERE nummer = '2030-001'"));
        state.ResumeTiming();
    }
    zeitzaehler(state, wand, prozessor);
}
BENCHMARK(Speichern)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The journal opened, as the window does first: its header, id, version and tables looked at,
// read through a read-only connection until its pages are checked.
void Oeffnen(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Chargenbuch buch(gross.ordner());
        if (!buch.offen())
            state.SkipWithError("nicht offen");
    }
}
BENCHMARK(Oeffnen)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Every page of an opened journal checked and the journal opened again for writing, as the
// window has it done once it is drawn (or the first save before it writes).
void Pruefen(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto buch = std::make_unique<Chargenbuch>(gross.ordner());
        state.ResumeTiming();
        if (!buch->pruefungAbschliessen() || !buch->schreibbar())
            state.SkipWithError("nicht heil");
        state.PauseTiming();
        buch.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(Pruefen)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void Liste(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Chargenbuch buch(gross.ordner());
    for (auto _ : state)
        benchmark::DoNotOptimize(buch.liste());
}
BENCHMARK(Liste)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The newest page of the list, as the window reads it first, and a page from the middle.
void Seite(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Chargenbuch buch(gross.ordner());
    for (auto _ : state)
        benchmark::DoNotOptimize(buch.seite(std::nullopt, Chargenliste::erste_seite));
}
BENCHMARK(Seite)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void SeiteMitten(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Chargenbuch buch(gross.ordner());
    const Listenstelle mitte{"2021-01-01", 5000};
    for (auto _ : state)
        benchmark::DoNotOptimize(buch.seite(mitte, Chargenliste::weitere_seite));
}
BENCHMARK(SeiteMitten)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void NaechsteNummer(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Chargenbuch buch(gross.ordner());
    for (auto _ : state)
        benchmark::DoNotOptimize(buch.naechsteNummer(2025));
}
BENCHMARK(NaechsteNummer)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void Oelquellen(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Chargenbuch buch(gross.ordner());
    for (auto _ : state)
        benchmark::DoNotOptimize(buch.oelquellen());
}
BENCHMARK(Oelquellen)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// What the stock's dialogs read of every batch, one query each: its use ("Vorrat"), its
// glycerin ("Glycerinabholungen"), its FFA results with the supplier statistics made from them
// ("Lieferanten").
void LagerVerbrauch(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Chargenbuch buch(gross.ordner());
    Lagerbuch lager(buch);
    for (auto _ : state)
        benchmark::DoNotOptimize(lager.verbraeuche());
}
BENCHMARK(LagerVerbrauch)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void LagerGlycerin(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Chargenbuch buch(gross.ordner());
    Lagerbuch lager(buch);
    for (auto _ : state)
        benchmark::DoNotOptimize(lager.abgelassen());
}
BENCHMARK(LagerGlycerin)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void Lieferanten(benchmark::State& state) {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(static_cast<int>(state.range(0)));
    Chargenbuch buch(gross.ordner());
    Lagerbuch lager(buch);
    for (auto _ : state) {
        const std::optional<std::vector<Oelprobe>> proben = lager.oelproben();
        if (!proben)
            state.SkipWithError("nicht gelesen");
        else
            benchmark::DoNotOptimize(lieferanten_auswerten(*proben));
    }
}
BENCHMARK(Lieferanten)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The query plans of the store's list, oil-source and number queries on the journal of 10,000
// batches, one line each: "name: step; step; ...".
int plaene_zeigen() {
    const Grosses_chargenbuch& gross = Grosses_chargenbuch::mit(10000);
    Chargenbuch buch(gross.ordner());
    if (!buch.offen()) {
        std::fprintf(stderr, "%s\n", qPrintable(buch.zustandsmeldung()));
        return 1;
    }
    for (const Chargenbuch::Anfrage& a : Chargenbuch::anfragen()) {
        QSqlQuery q(QSqlDatabase::database(buch.verbindungsname(), false));
        if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + a.sql)) {
            std::fprintf(stderr, "%s: %s\n", a.name, qPrintable(q.lastError().text()));
            return 1;
        }
        QStringList schritte;
        while (q.next())
            schritte << q.value(3).toString();
        std::printf("%s: %s\n", a.name, qPrintable(schritte.join(QStringLiteral("; "))));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--plaene") == 0)
        return plaene_zeigen();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

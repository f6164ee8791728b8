/*
 * Exercises the history window of titration results end to end: each fixture test writes FFA or
 * catalyst logs (ffa.ini, kat.ini) as text records, opens the window and reads back what its
 * table, status line, chart, date fields and buttons show. The plain tests drive Messreihe,
 * Verlaufsdiagramm and the axis functions zeitmarken and wertmarken directly with Titration
 * values. File dialogs are answered from the queue u.dialoge.dateien, where std::nullopt plays a
 * cancelled dialog, and the calls are read back with u.dialoge.nur. Local time is forced to German
 * time at program start, and one test reruns this very program on a simulated laptop screen.
 */
#include "journal/Verlaufsfenster.h"

#include "journal/Messreihe.h"
#include "journal/Verlaufsdiagramm.h"
#include "journal/Verlaufsmodell.h"
#include "journal/diagrammachsen.h"

#include "calc/protokoll.h"
#include "calc/verlauf.h"
#include "tests/support/Logsatz.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/Testordner.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>

namespace {

// The cases run in German local time with its summer time, whatever zone the machine is set to:
// set before the application reads the zone. (Windows takes its zone from the system alone.)
#ifndef _WIN32
[[maybe_unused]] const bool deutsche_zeit = [] {
    // Runs during static initialisation, before main and so before any Qt object exists. The bool
    // itself is never read; the variable only exists to run the lambda, and [[maybe_unused]] keeps
    // the compiler quiet about it. The final argument 1 replaces any TZ the environment already
    // has.
    setenv("TZ", "Europe/Berlin", 1);
    // tzset makes the C library reread TZ now, so every local-time conversion made from here on
    // uses the new zone.
    tzset();
    return true;
}();
#endif

// Whether local time is German time: an hour ahead of UTC in winter, two in summer.
bool deutsche_ortszeit() {
    // Offsets are in seconds: 3600 in mid-January and 7200 in mid-July. Where TZ could not take
    // effect (on Windows, or without that zone on the machine) this is false, and the summer-time
    // checks below are skipped rather than failed.
    return QDateTime(QDate(2024, 1, 15), QTime(12, 0)).offsetFromUtc() == 3600 &&
           QDateTime(QDate(2024, 7, 15), QTime(12, 0)).offsetFromUtc() == 7200;
}

// A local date and time as the chart's time scale has it: milliseconds since 1970 (UTC).
double ms(const char* abschnitt) {
    // The string is read as local time and the result counted in UTC, so under German time
    // "06.12.2026 00:00:00" gives the instant 05.12.2026 23:00 UTC. The format must match exactly,
    // seconds included, as every caller's strings do.
    return static_cast<double>(
        QDateTime::fromString(QString::fromUtf8(abschnitt), QStringLiteral("dd.MM.yyyy HH:mm:ss"))
            .toMSecsSinceEpoch());
}

// One log record in the text form the log holds: the section name is the date and time as
// "dd.MM.yyyy HH:mm:ss", the four values use a decimal comma, and the fields follow the parameter
// order of log_schreiben.
struct Eintrag {
    const char* abschnitt;
    const char* einwaage;
    const char* norm;
    const char* menge;
    const char* ergebnis;
};

// A small FFA log, written as the titration window writes it. Not in the order of time (the
// clock was set back once), and with values whose order as text differs from their order as
// numbers, and days whose order as text differs from their order in time.
const Eintrag ffa_eintraege[] = {
    {"10.12.2025 09:00:00", "9", "0,1", "10", "3,13"},
    {"09.01.2026 10:30:00", "10,5", "0,1", "1,5", "0,4"},
    {"15.01.2026 08:15:00", "100", "0,25", "12", "0,85"},
    {"02.01.2026 23:59:59", "20", "0,1", "40", "5,64"},
    {"09.01.2026 07:45:00", "12,5", "0,05", "8", "0,9"},
};

// Fixture for the window tests: it writes logs, opens the window and finds its widgets by object
// name. Widgets of the two pages share names such as "tabelle", "anzahl" and "diagramm", so the
// lookups take the page name "ffa" or "kat" first; the buttons at the bottom are looked up in the
// whole window.
class Verlaufsfenster_ : public testing::Test {
protected:
    // Runs before each test body, so before any log is written or any window opened.
    void SetUp() override { u.speicherBelegen(); }

    // Writes the records into the named log in the order given, which need not be the order of
    // time. An ASSERT in a helper returning void ends only this helper on failure; the test itself
    // goes on.
    void log(const char* datei, std::initializer_list<Eintrag> eintraege) {
        for (const Eintrag& e : eintraege)
            ASSERT_TRUE(
                log_schreiben(u.pfad(datei), e.abschnitt, e.einwaage, e.norm, e.menge, e.ergebnis));
    }
    // Writes the five ffa_eintraege into ffa.ini in array order, so the file starts with the
    // record of 10.12.2025 and is out of time order.
    void ffa_log() {
        for (const Eintrag& e : ffa_eintraege)
            ASSERT_TRUE(log_schreiben(u.pfad("ffa.ini"), e.abschnitt, e.einwaage, e.norm, e.menge,
                                      e.ergebnis));
    }

    // Keeps the opened window in fenster. The fixture never deletes it; the tests that open a
    // window several times in a loop delete each one before the next opening.
    void oeffnen() {
        fenster = p.oeffnen<Verlaufsfenster>();
        ASSERT_TRUE(p.aktiv);
    }
    // A damaged section "Notizen", then `saetze` records, one every hour from 01.01.2020 00:00
    // on (28-day months keep the sum simple), the last with the result 4,5, the others 2,82.
    void langes_log(int saetze) {
        // "Notizen" is no date with a time, so this section is the one damaged record every long
        // log carries, counted in the status line as "1 beschädigter Eintrag".
        std::string bytes = logsatz("Notizen", "1", "0,1", "1", "1");
        for (int i = 0; i < saetze; ++i) {
            // Worked example for i = 29999, the last of 30000: hour 29999 % 24 = 23, day 1249 % 28
            // + 1 = 18, month 44 % 12 + 1 = 9, year 2020 + 3, giving 18.09.2023 23:00:00, the last
            // day the long-log test expects. Days run only to 28, so no name is an impossible
            // date.
            const int stunde = i % 24, tag = i / 24 % 28 + 1, monat = i / (24 * 28) % 12 + 1,
                      jahr = 2020 + i / (24 * 28 * 12);
            char name[32];
            // The formatted name is 19 characters, well inside the buffer.
            std::snprintf(name, sizeof name, "%02d.%02d.%04d %02d:00:00", tag, monat, jahr, stunde);
            // Only the last record, the newest, has 4,5, so a table cell holding 4,5 shows which
            // record is on top.
            bytes += logsatz(name, "10", "0,1", "10", i == saetze - 1 ? "4,5" : "2,82");
        }
        // The whole log is built in memory and written in one call.
        datei_schreiben(u.pfad("ffa.ini"), bytes);
    }
    // Until the older records of a long log are read (another thread reads them).
    void bis_gelesen(const char* seite = "ffa") {
        // Polls at most 1000 times 10 ms, some ten seconds, while the status line still contains
        // "gelesen" from "ältere Einträge werden gelesen". qWait runs the event loop, which lets
        // the results of the reading thread reach the window. If the line never says it reads, the
        // loop ends at once.
        for (int i = 0; i < 1000 && anzahl(seite)->text().contains(QStringLiteral("gelesen")); ++i)
            QTest::qWait(10);
        // Fails when the reading has not finished within that time.
        ASSERT_FALSE(anzahl(seite)->text().contains(QStringLiteral("gelesen")));
    }

    // Finds the page by its object name anywhere under the window (findChild searches
    // recursively), then the widget by name within that page only. Yields nullptr if either is
    // missing, so callers that dereference the result need both to exist.
    template <typename T> T* in(const char* seite, const char* name) const {
        QWidget* s = fenster->findChild<QWidget*>(QString::fromUtf8(seite));
        return s ? s->findChild<T*>(QString::fromUtf8(name)) : nullptr;
    }
    QTableView* tabelle(const char* seite = "ffa") const {
        return in<QTableView>(seite, "tabelle");
    }
    Verlaufsdiagramm* diagramm(const char* seite = "ffa") const {
        return in<Verlaufsdiagramm>(seite, "diagramm");
    }
    QLabel* anzahl(const char* seite = "ffa") const { return in<QLabel>(seite, "anzahl"); }
    // Searches the whole window, since the buttons below the pages serve whichever page is in
    // front.
    QPushButton* knopf(const char* name) const {
        return fenster->findChild<QPushButton*>(QString::fromUtf8(name));
    }

    // The table as the user sees it, row by row.
    std::vector<std::vector<QString>> zeilen(const char* seite = "ffa") const {
        // Reads the view's model with data() in its display role, row by row, so the rows come as
        // text in the order the model holds after sorting and the chosen range.
        std::vector<std::vector<QString>> z;
        const QAbstractItemModel* m = tabelle(seite)->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            std::vector<QString> zeile;
            for (int c = 0; c < m->columnCount(); ++c)
                zeile.push_back(m->index(r, c).data().toString());
            z.push_back(zeile);
        }
        return z;
    }
    // The section names of the rows, in the order shown.
    std::vector<std::string> reihenfolge(const char* seite = "ffa") const {
        std::vector<std::string> namen;
        // Joins the first two columns, Datum and Uhrzeit, with one space, which gives back the
        // log's section name for comparison.
        for (const auto& z : zeilen(seite))
            namen.push_back((z[0] + QLatin1Char(' ') + z[1]).toStdString());
        return namen;
    }

    // Each test gets its own Fensterprobe. u is declared after p and bound to p.t, so p is built
    // first; swapping the two members would bind u to an object not yet constructed.
    Fensterprobe p;
    TestUmgebung& u = p.t;
    Verlaufsfenster* fenster = nullptr;
};

TEST_F(Verlaufsfenster_, TabelleZeigtJedenSatzNeuesterZuerst) {
    ffa_log();
    log("kat.ini", {{"06.12.2026 14:05:09", "1", "0,1", "10", "5,61"}});
    oeffnen();

    auto* seiten = fenster->findChild<QTabWidget*>(QStringLiteral("seiten"));
    ASSERT_TRUE(seiten);
    // Both pages exist whether their logs exist or not, as the test without logs checks; the FFA
    // page comes first.
    ASSERT_EQ(seiten->count(), 2);
    EXPECT_EQ(seiten->tabText(0), QStringLiteral("FFA"));
    EXPECT_EQ(seiten->tabText(1), QStringLiteral("Katalysator"));
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Verlauf"));

    const QAbstractItemModel* m = tabelle()->model();
    const QStringList titel = {"Datum",      "Uhrzeit",      "Einwaage",
                               "Normalität", "Titriermenge", "Ergebnis"};
    ASSERT_EQ(m->columnCount(), titel.size());
    for (int c = 0; c < titel.size(); ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), titel[c]);

    using Z = std::vector<QString>;
    // The file order was 10.12., 09.01. 10:30, 15.01., 02.01., 09.01. 07:45; shown newest first,
    // the two records of 09.01.2026 are also ordered by their time, 10:30 above 07:45.
    const std::vector<Z> erwartet = {
        Z{"15.01.2026", "08:15:00", "100", "0,25", "12", "0,85"},
        Z{"09.01.2026", "10:30:00", "10,5", "0,1", "1,5", "0,4"},
        Z{"09.01.2026", "07:45:00", "12,5", "0,05", "8", "0,9"},
        Z{"02.01.2026", "23:59:59", "20", "0,1", "40", "5,64"},
        Z{"10.12.2025", "09:00:00", "9", "0,1", "10", "3,13"},
    };
    EXPECT_EQ(zeilen(), erwartet);
    EXPECT_EQ(anzahl()->text(), QStringLiteral("5 von 5 Einträgen angezeigt"));

    EXPECT_EQ(zeilen("kat"),
              (std::vector<Z>{Z{"06.12.2026", "14:05:09", "1", "0,1", "10", "5,61"}}));
    // One record takes the singular "Eintrag", more take "Einträgen".
    EXPECT_EQ(anzahl("kat")->text(), QStringLiteral("1 von 1 Eintrag angezeigt"));
}

TEST_F(Verlaufsfenster_, SortiertJedeSpalteNachIhremWert) {
    ffa_log();
    oeffnen();
    struct Fall {
        int spalte;
        Qt::SortOrder ordnung;
        std::vector<std::string> erwartet;
    };
    const std::string a = "10.12.2025 09:00:00", b = "09.01.2026 10:30:00",
                      c = "15.01.2026 08:15:00", d = "02.01.2026 23:59:59",
                      e = "09.01.2026 07:45:00";
    // Each case expects the order of the values as numbers, not as text: by Einwaage the values 9,
    // 10,5, 12,5, 20, 100 give a, b, e, d, c, whereas as strings "10,5" < "100" < "12,5" < "20" <
    // "9". By Datum the order is of time, a of 2025 first, though as text its "10.12." would
    // follow "02.01." and "09.01.". Equal values keep the order of time: by Normalität a, d and b
    // all hold 0,1 and follow one another oldest first.
    const Fall faelle[] = {
        {Verlaufsmodell::datum, Qt::AscendingOrder, {a, d, e, b, c}},
        {Verlaufsmodell::datum, Qt::DescendingOrder, {c, b, e, d, a}},
        {Verlaufsmodell::uhrzeit, Qt::AscendingOrder, {e, c, a, b, d}},
        {Verlaufsmodell::einwaage, Qt::AscendingOrder, {a, b, e, d, c}},
        {Verlaufsmodell::einwaage, Qt::DescendingOrder, {c, d, e, b, a}},
        {Verlaufsmodell::normalitaet, Qt::AscendingOrder, {e, a, d, b, c}},
        {Verlaufsmodell::titriermenge, Qt::AscendingOrder, {b, e, a, c, d}},
        {Verlaufsmodell::ergebnis, Qt::AscendingOrder, {b, c, e, a, d}},
        {Verlaufsmodell::ergebnis, Qt::DescendingOrder, {d, a, e, c, b}},
    };
    QHeaderView* kopf = tabelle()->horizontalHeader();
    for (const Fall& f : faelle) {
        // sortByColumn sorts as a header click would and sets the header's sort indicator, which
        // the next check reads.
        tabelle()->sortByColumn(f.spalte, f.ordnung);
        EXPECT_EQ(reihenfolge(), f.erwartet) << f.spalte << " " << f.ordnung;
        EXPECT_EQ(kopf->sortIndicatorSection(), f.spalte);
    }
    // A click on a column header sorts by it, as the user does it.
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                      QPoint(kopf->sectionViewportPosition(Verlaufsmodell::einwaage) + 5, 5));
    EXPECT_EQ(kopf->sortIndicatorSection(), Verlaufsmodell::einwaage);
    const auto nach_klick = reihenfolge();
    // Either direction is accepted: which order a click on a section not sorted by before takes is
    // the header's own choice; the test only needs the sort to happen by Einwaage.
    EXPECT_TRUE(nach_klick == faelle[3].erwartet || nach_klick == faelle[4].erwartet);
}

TEST_F(Verlaufsfenster_, BeschaedigteSaetzeWerdenGezaehltUndGenannt) {
    ffa_log();
    std::string bytes = datei_bytes(u.pfad("ffa.ini"));
    // Appends two damaged sections: one whose name is no date, and one dated properly whose
    // Einwaage "zehn" is no number.
    bytes += "[Notizen]\r\nEinwaage = 1\r\n";
    bytes += "[20.01.2026 10:00:00]\r\nEinwaage = zehn\r\nNormalit\xE4t = 0,1\r\n"
             "Titriermenge = 1\r\nErgebnis = 1\r\n";
    datei_schreiben(u.pfad("ffa.ini"), bytes);
    oeffnen();
    // The damaged sections add no rows, and the counts "5 von 5" leave them out.
    EXPECT_EQ(zeilen().size(), 5u);
    EXPECT_EQ(anzahl()->text(),
              QStringLiteral("5 von 5 Einträgen angezeigt, 2 beschädigte Einträge übersprungen"));
    EXPECT_EQ(anzahl()->toolTip(),
              QStringLiteral("Zeile 31 [Notizen]: Abschnittsname ist kein Datum mit Uhrzeit\n"
                             "Zeile 33 [20.01.2026 10:00:00]: Wert ist keine Zahl"));
}

// The tooltip names the first twenty damaged sections and says with "…" that there are more.
TEST_F(Verlaufsfenster_, SchadenslisteNenntZwanzigUndDanachAuslassung) {
    // Worked cases: up to 20 damaged sections each get a line; 21 give 20 names and "…", 21 lines;
    // 45 give the same 21 lines, since the list stops at twenty.
    struct Fall {
        int schaeden;
        int zeilen;      // of the tooltip
        bool auslassung; // its last line is "…"
    };
    const Fall faelle[] = {{1, 1, false}, {20, 20, false}, {21, 21, true}, {45, 21, true}};
    for (const Fall& f : faelle) {
        std::string bytes;
        for (int i = 0; i < f.schaeden; ++i)
            bytes += logsatz("Notiz " + std::to_string(i + 1), "1", "0,1", "1", "1");
        // One sound record follows so the log shows a row as well as the damage.
        bytes += logsatz("07.12.2026 09:30:00", "1", "0,1", "1", "1");
        datei_schreiben(u.pfad("ffa.ini"), bytes);
        oeffnen();
        const QStringList liste = anzahl()->toolTip().split(QLatin1Char('\n'));
        EXPECT_EQ(liste.size(), f.zeilen) << f.schaeden;
        EXPECT_EQ(liste.last() == QStringLiteral("…"), f.auslassung) << f.schaeden;
        EXPECT_EQ(liste.first(),
                  QStringLiteral("Zeile 1 [Notiz 1]: Abschnittsname ist kein Datum mit Uhrzeit"));
        // The screen reader gets the same list as the tooltip.
        EXPECT_EQ(anzahl()->accessibleDescription(), anzahl()->toolTip());
        // Deleted before the next case opens a new window into fenster, so at most one window is
        // open at a time.
        delete fenster;
    }
}

// A section name of a megabyte (a damaged log) costs the tooltip and the screen reader a few
// dozen characters, also when the pointer rests on the status line.
TEST_F(Verlaufsfenster_, RiesigerAbschnittsnameWirdImTooltipGekuerzt) {
    // 1 << 20 is 1048576 'x' characters in one section name. The expected tooltip keeps the first
    // 40 of them and ends the name with "…".
    datei_schreiben(u.pfad("ffa.ini"), logsatz(std::string(1 << 20, 'x'), "1", "0,1", "1", "1") +
                                           logsatz("07.12.2026 09:30:00", "1", "0,1", "1", "1"));
    oeffnen();
    // A file this size may be read partly on the other thread; the tooltip is checked only once
    // reading is over.
    bis_gelesen();
    const QString erwartet = QStringLiteral("Zeile 1 [") + QString(40, QLatin1Char('x')) +
                             QStringLiteral("…]: Abschnittsname ist kein Datum mit Uhrzeit");
    EXPECT_EQ(anzahl()->toolTip(), erwartet);
    EXPECT_EQ(anzahl()->accessibleDescription(), erwartet);
    // The window is shown so the label can raise a real tooltip.
    fenster->show();
    QLabel* zeile = anzahl();
    const QPoint mitte = zeile->rect().center();
    // A help event of type ToolTip at the label's centre, in local and screen coordinates, as Qt
    // sends when the pointer rests. sendEvent delivers it at once, so QToolTip::text() already
    // holds what the label chose to show.
    QHelpEvent frage(QEvent::ToolTip, mitte, zeile->mapToGlobal(mitte));
    QCoreApplication::sendEvent(zeile, &frage);
    // Only the length is compared: what is shown is the shortened text, not the megabyte.
    EXPECT_EQ(QToolTip::text().size(), erwartet.size());
    // QToolTip is one for the whole application; hiding it keeps it from carrying into later
    // tests.
    QToolTip::hideText();
}

// A log of nothing but damaged sections is no empty log: the line counts them.
TEST_F(Verlaufsfenster_, NurBeschaedigteSaetzeSindKeinLeeresLog) {
    // Both sections are damaged, one by its name, one by its value "eins"; with no sound record
    // the line still says "0 von 0" and counts the damage instead of saying the log has no
    // entries.
    datei_schreiben(u.pfad("ffa.ini"), logsatz("Notizen", "1", "0,1", "1", "1") +
                                           logsatz("06.12.2026 14:05:09", "eins", "0,1", "1", "1"));
    oeffnen();
    EXPECT_EQ(anzahl()->text(),
              QStringLiteral("0 von 0 Einträgen angezeigt, 2 beschädigte Einträge übersprungen"));
}

// By the time of day; records of the same time by their day, in both directions.
TEST_F(Verlaufsfenster_, UhrzeitSortiertGleicheZeitenNachDemTag) {
    // Three records share 10:00 on different days and one is at 09:00; the results 1 to 4 only
    // tell them apart. Ascending, the equal times go by day oldest first; descending reverses that
    // too, so the day breaks ties in the direction sorted.
    log("ffa.ini", {{"03.01.2026 10:00:00", "1", "0,1", "1", "1"},
                    {"01.01.2026 10:00:00", "1", "0,1", "1", "2"},
                    {"05.01.2026 09:00:00", "1", "0,1", "1", "3"},
                    {"02.01.2026 10:00:00", "1", "0,1", "1", "4"}});
    oeffnen();
    tabelle()->sortByColumn(Verlaufsmodell::uhrzeit, Qt::AscendingOrder);
    EXPECT_EQ(reihenfolge(),
              (std::vector<std::string>{"05.01.2026 09:00:00", "01.01.2026 10:00:00",
                                        "02.01.2026 10:00:00", "03.01.2026 10:00:00"}));
    tabelle()->sortByColumn(Verlaufsmodell::uhrzeit, Qt::DescendingOrder);
    EXPECT_EQ(reihenfolge(),
              (std::vector<std::string>{"03.01.2026 10:00:00", "02.01.2026 10:00:00",
                                        "01.01.2026 10:00:00", "05.01.2026 09:00:00"}));
}

// A long log shows its newest records at once and the older ones when they are read; the
// window says meanwhile that it reads, and exports only the whole log.
TEST_F(Verlaufsfenster_, LangesLogZeigtDieNeuestenZuerstUndDannAlle) {
    constexpr int saetze = 30'000; // some 5 MB
    langes_log(saetze);
    // Made without an event loop running, so the rest (read in a blink) cannot come in before
    // the first look.
    auto fenster_ = std::unique_ptr<Verlaufsfenster>(new Verlaufsfenster(u.umgebung));
    fenster = fenster_.get();
    // The first look: some rows, the newest, but fewer than the whole log.
    const int zuerst = tabelle()->model()->rowCount();
    EXPECT_GT(zuerst, 0);
    EXPECT_LT(zuerst, saetze);
    EXPECT_TRUE(anzahl()->text().contains(QStringLiteral("ältere Einträge werden gelesen")))
        << anzahl()->text().toStdString();
    EXPECT_FALSE(knopf("exportieren")->isEnabled());
    // The newest record on top.
    EXPECT_EQ(zeilen()[0][5], QStringLiteral("4,5"));

    // Waits up to some ten seconds for all 30000 rows; qWait runs the event loop so the records
    // read on the other thread reach the model.
    for (int i = 0; i < 1000 && tabelle()->model()->rowCount() < saetze; ++i)
        QTest::qWait(10);
    ASSERT_EQ(tabelle()->model()->rowCount(), saetze);
    EXPECT_EQ(zeilen()[0][5], QStringLiteral("4,5"));
    // The whole range, from the first day of the log on.
    EXPECT_EQ(in<QDateEdit>("ffa", "von")->date(), QDate(2020, 1, 1));
    // By the langes_log formula the last record, i = 29999, falls on 18.09.2023 and the first on
    // 01.01.2020; the range spans them both.
    EXPECT_EQ(in<QDateEdit>("ffa", "bis")->date(), QDate(2023, 9, 18));
    // Every record read, and the one damaged section "Notizen" counted.
    EXPECT_EQ(anzahl()->text(), QStringLiteral("30000 von 30000 Einträgen angezeigt, "
                                               "1 beschädigter Eintrag übersprungen"));
    EXPECT_EQ(anzahl()->toolTip(),
              QStringLiteral("Zeile 1 [Notizen]: Abschnittsname ist kein Datum mit Uhrzeit"));
    EXPECT_TRUE(knopf("exportieren")->isEnabled());
}

// A record dated far in the future or with an impossible result is shown marked, stays out of
// the range the page opens with and out of the chart, and the status line says so.
TEST_F(Verlaufsfenster_, ZweifelhafteSaetzeWerdenMarkiertUndNichtGezeichnet) {
    // The test environment's clock stands at 06.12.2026, as the comment below says. One sound
    // record on 01.12., one dated 31.12.9999, one with −1,5, one with 120, then one sound on
    // 07.12.: three of the five are doubtful.
    log("ffa.ini", {{"01.12.2026 08:00:00", "10", "0,1", "10", "2,82"},
                    {"31.12.9999 23:59:59", "10", "0,1", "10", "3"},
                    {"03.12.2026 08:00:00", "10", "0,1", "10", "-1,5"},
                    {"04.12.2026 08:00:00", "10", "0,1", "10", "120"},
                    // Tomorrow (the clock says 06.12.2026) is no future yet.
                    {"07.12.2026 23:59:59", "10", "0,1", "10", "1,5"}});
    oeffnen();
    // The range opens from the first record to the last one not in the future, 07.12.2026: the
    // 9999 record does not stretch it.
    EXPECT_EQ(in<QDateEdit>("ffa", "von")->date(), QDate(2026, 12, 1));
    EXPECT_EQ(in<QDateEdit>("ffa", "bis")->date(), QDate(2026, 12, 7));
    EXPECT_EQ(reihenfolge(),
              (std::vector<std::string>{"07.12.2026 23:59:59", "04.12.2026 08:00:00",
                                        "03.12.2026 08:00:00", "01.12.2026 08:00:00"}));
    // Four rows shown of five, the future one out of range; all three doubtful ones are counted
    // though only two are shown.
    EXPECT_EQ(anzahl()->text(),
              QStringLiteral("4 von 5 Einträgen angezeigt, 3 zweifelhafte Einträge markiert "
                             "(Datum in der Zukunft oder Ergebnis unmöglich; nicht im Diagramm)"));
    const QAbstractItemModel* m = tabelle()->model();
    struct Fall {
        int zeile;
        QString hilfe;
    };
    // Rows newest first: 0 is 07.12. (sound), 1 is 04.12. with 120, 2 is 03.12. with −1,5, 3 is
    // 01.12. (sound). Each is checked in column 0 (Datum) and 5 (Ergebnis); a marked row has a
    // foreground colour and the reason as tooltip and description, a sound one neither.
    const Fall faelle[] = {{0, QString()},
                           {1, QStringLiteral("Zweifelhaft: Ergebnis über 100 %")},
                           {2, QStringLiteral("Zweifelhaft: Ergebnis unter 0 %")},
                           {3, QString()}};
    for (const Fall& f : faelle) {
        for (int spalte : {0, 5}) {
            const QModelIndex i = m->index(f.zeile, spalte);
            EXPECT_EQ(i.data(Qt::ToolTipRole).toString(), f.hilfe) << f.zeile;
            EXPECT_EQ(i.data(Qt::AccessibleDescriptionRole).toString(), f.hilfe) << f.zeile;
            EXPECT_EQ(i.data(Qt::ForegroundRole).isValid(), !f.hilfe.isEmpty()) << f.zeile;
        }
    }
    // The chart: the two sound records, on a scale from 0.
    std::vector<double> werte;
    for (const Messreihe::Punkt& punkt : diagramm()->imBild())
        werte.push_back(punkt.wert);
    EXPECT_EQ(werte, (std::vector<double>{2.82, 1.5}));
    // The scale starts at 0 and stays below 10 though −1,5 and 120 are in the log: doubtful values
    // neither enter the chart nor stretch its scale.
    EXPECT_EQ(diagramm()->gesamt().unten, 0);
    EXPECT_LT(diagramm()->gesamt().oben, 10);

    // Reached by the range, the future record shows, marked.
    in<QDateEdit>("ffa", "bis")->setDate(QDate(9999, 12, 31));
    EXPECT_EQ(zeilen()[0][0], QStringLiteral("31.12.9999"));
    EXPECT_EQ(m->index(0, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Zweifelhaft: Datum liegt in der Zukunft"));
}

// The logs "Logdateien löschen" put into the archive are offered beside the current ones,
// the newest archive first, and shown on both pages when chosen.
TEST_F(Verlaufsfenster_, ZeigtArchivierteProtokolle) {
    // Archive folders are named by date and time as "yyyy-MM-dd HH-mm-ss" and offered as "Archiv
    // vom dd.MM.yyyy HH:mm:ss", newest first. Each holds only one of the two logs, so the other
    // page of that archive is empty.
    log("ffa.ini", {{"10.12.2026 09:00:00", "10", "0,1", "10", "2,82"},
                    {"11.12.2026 09:00:00", "10", "0,1", "10", "3,1"}});
    // The folder "Archiv" inside the test folder.
    const auto archiv = u.ordner / "Archiv";
    for (const char* name : {"2026-06-01 08-00-00", "2026-12-01 10-00-00"}) {
        std::filesystem::create_directories(archiv / name);
    }
    datei_schreiben(archiv / "2026-06-01 08-00-00" / "kat.ini",
                    logsatz("01.05.2026 07:00:00", "1", "0,1", "10", "5,61"));
    datei_schreiben(archiv / "2026-12-01 10-00-00" / "ffa.ini",
                    logsatz("20.11.2026 12:00:00", "9", "0,1", "10", "1,5"));
    oeffnen();
    auto* quelle = fenster->findChild<QComboBox*>(QStringLiteral("quelle"));
    ASSERT_NE(quelle, nullptr);
    QStringList eintraege;
    for (int i = 0; i < quelle->count(); ++i)
        eintraege << quelle->itemText(i);
    EXPECT_EQ(eintraege, (QStringList{QStringLiteral("Aktuelle Protokolle"),
                                      QStringLiteral("Archiv vom 01.12.2026 10:00:00"),
                                      QStringLiteral("Archiv vom 01.06.2026 08:00:00")}));
    EXPECT_EQ(reihenfolge().size(), 2u);

    // Index 1 is the newest archive, of 01.12.2026, which holds only ffa.ini; the catalyst page
    // says its log has no entries.
    quelle->setCurrentIndex(1);
    EXPECT_EQ(reihenfolge(), (std::vector<std::string>{"20.11.2026 12:00:00"}));
    EXPECT_EQ(anzahl("kat")->text(), QStringLiteral("Noch keine Einträge in 'kat.ini'"));
    quelle->setCurrentIndex(2);
    EXPECT_TRUE(reihenfolge().empty());
    EXPECT_EQ(reihenfolge("kat"), (std::vector<std::string>{"01.05.2026 07:00:00"}));
    // Back to the current logs: their rows and the enabled export button return.
    quelle->setCurrentIndex(0);
    EXPECT_EQ(reihenfolge(),
              (std::vector<std::string>{"11.12.2026 09:00:00", "10.12.2026 09:00:00"}));
    EXPECT_TRUE(knopf("exportieren")->isEnabled());
}

TEST_F(Verlaufsfenster_, OhneArchivKeineAuswahl) {
    ffa_log();
    oeffnen();
    // Without an Archiv folder no choice is offered at all: the combo box does not exist, rather
    // than being empty.
    EXPECT_EQ(fenster->findChild<QComboBox*>(QStringLiteral("quelle")), nullptr);
}

TEST_F(Verlaufsfenster_, OhneLogsLeereSeitenUndNichtsZuExportieren) {
    oeffnen();
    for (const char* seite : {"ffa", "kat"}) {
        EXPECT_TRUE(zeilen(seite).empty());
        EXPECT_TRUE(diagramm(seite)->imBild().empty());
        EXPECT_TRUE(diagramm(seite)->gezeichnet().empty());
        // With no records there is no day to choose from, so the fields are disabled.
        EXPECT_FALSE(in<QDateEdit>(seite, "von")->isEnabled());
        // Today (the clock's day) instead of a day of long ago, in the fields and the chart.
        EXPECT_EQ(in<QDateEdit>(seite, "von")->date(), QDate(2026, 12, 6));
        EXPECT_EQ(in<QDateEdit>(seite, "bis")->date(), QDate(2026, 12, 6));
        // The chart spans that whole local day, from its midnight to the next.
        EXPECT_EQ(diagramm(seite)->gesamt().links, ms("06.12.2026 00:00:00"));
        EXPECT_EQ(diagramm(seite)->gesamt().rechts, ms("07.12.2026 00:00:00"));
        // The axis drawn names that day, from its first hour to its end (the page in front, so
        // that it has its size).
        auto* seiten = fenster->findChild<QTabWidget*>(QStringLiteral("seiten"));
        seiten->setCurrentWidget(fenster->findChild<QWidget*>(QString::fromUtf8(seite)));
        // Delivers the events the page change posted, its resizes among them, without running the
        // event loop, so the marks are worked out at the page's real width.
        QCoreApplication::sendPostedEvents();
        const std::vector<Achsenmarke> marken = diagramm(seite)->zeitmarken();
        // At least the mark at the day's start and one more; the last lies at or before the day's
        // end.
        ASSERT_GE(marken.size(), 2u) << seite;
        EXPECT_EQ(marken.front().wert, ms("06.12.2026 00:00:00"));
        EXPECT_EQ(marken.front().text, QStringLiteral("00:00"));
        EXPECT_EQ(marken.front().zusatz, QStringLiteral("06.12.2026"));
        EXPECT_LE(marken.back().wert, ms("07.12.2026 00:00:00"));
        // The visible hint speaks of entries, the screen-reader description of results.
        EXPECT_EQ(diagramm(seite)->hinweis(),
                  QStringLiteral("Keine Einträge im gewählten Zeitraum"));
        EXPECT_EQ(diagramm(seite)->accessibleDescription(),
                  QStringLiteral("Keine Ergebnisse im gewählten Zeitraum"));
    }
    // Values from 0: up to above the top band's limit with bands, to 1 without.
    EXPECT_EQ(diagramm("ffa")->gesamt().unten, 0);
    // Worked number: the top band's lower limit 5 times 1,4 is 7, and 5 % more gives 7,35. The
    // catalyst page has no bands, so its scale reaches 1 and 5 % more, 1,05.
    EXPECT_DOUBLE_EQ(diagramm("ffa")->gesamt().oben, 7.35);
    EXPECT_DOUBLE_EQ(diagramm("kat")->gesamt().oben, 1.05);
    EXPECT_EQ(anzahl("ffa")->text(), QStringLiteral("Noch keine Einträge in 'ffa.ini'"));
    EXPECT_EQ(anzahl("kat")->text(), QStringLiteral("Noch keine Einträge in 'kat.ini'"));
    EXPECT_FALSE(knopf("exportieren")->isEnabled());
    // Nothing to export or save with no records.
    EXPECT_FALSE(knopf("diagramm_speichern")->isEnabled());
}

TEST_F(Verlaufsfenster_, UnlesbaresLogWirdGemeldet) {
    // A directory in place of ffa.ini: the name exists but cannot be read as a file. The check
    // uses startsWith, as the message may go on after its first sentence.
    std::filesystem::create_directory(u.pfad("ffa.ini"));
    oeffnen();
    EXPECT_TRUE(anzahl()->text().startsWith(
        QStringLiteral("Die Logdatei 'ffa.ini' konnte nicht vollständig gelesen werden !")))
        << anzahl()->text().toStdString();
}

// --- The chart ---------------------------------------------------------------------------------

Titration satz(const char* abschnitt, double wert) {
    // Builds a record with only its time and result set. The result of zeitpunkt_lesen is
    // dereferenced at once, so the string must be one that function accepts, as every caller's
    // "dd.MM.yyyy HH:mm:ss" is.
    Titration t;
    t.zeitpunkt = *zeitpunkt_lesen(abschnitt);
    t.ergebnis_wert = wert;
    return t;
}

// Reduces points to (time, value) pairs so that whole series compare with ==.
std::vector<std::pair<double, double>> paare(const std::vector<Messreihe::Punkt>& punkte) {
    std::vector<std::pair<double, double>> p;
    for (const Messreihe::Punkt& x : punkte)
        p.emplace_back(x.zeit, x.wert);
    return p;
}

// The colour drawn at a time and value of the chart.
QColor farbe_bei(const Verlaufsdiagramm& d, const QImage& bild, double zeit, double wert) {
    // position gives the point in the widget's logical coordinates; grab() yields devicePixelRatio
    // image pixels per logical one, so the point is scaled before the pixel is read, and rounded
    // by toPoint.
    const QPointF p = d.position(zeit, wert) * bild.devicePixelRatio();
    return bild.pixelColor(p.toPoint());
}

// Accepts a difference of up to 2 in each of red, green and blue, so antialiasing and the rounding
// of blended colours do not fail a check; alpha is not compared. On failure it names both colours.
testing::AssertionResult nahe(const QColor& ist, const QColor& soll) {
    if (std::abs(ist.red() - soll.red()) <= 2 && std::abs(ist.green() - soll.green()) <= 2 &&
        std::abs(ist.blue() - soll.blue()) <= 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << ist.name().toStdString() << " statt " << soll.name().toStdString();
}

// The colour the chart's record points are expected in.
const QColor punktblau(0, 70, 160);

TEST_F(Verlaufsfenster_, DiagrammZeigtDieErgebnisseZeitlichUeberDenFfaBaendern) {
    ffa_log();
    log("kat.ini", {{"06.12.2026 14:05:09", "1", "0,1", "10", "5,61"},
                    {"07.12.2026 14:05:09", "0,5", "0,1", "8", "8,98"}});
    oeffnen();

    // Oldest first, the order of time, unlike the table.
    const std::vector<std::pair<double, double>> erwartet = {{ms("10.12.2025 09:00:00"), 3.13},
                                                             {ms("02.01.2026 23:59:59"), 5.64},
                                                             {ms("09.01.2026 07:45:00"), 0.9},
                                                             {ms("09.01.2026 10:30:00"), 0.4},
                                                             {ms("15.01.2026 08:15:00"), 0.85}};
    EXPECT_EQ(paare(diagramm()->imBild()), erwartet);
    // So few records are each drawn as a point of their own.
    EXPECT_EQ(paare(diagramm()->gezeichnet()), erwartet);

    // The chosen days whole; the values from 0 over the top band's lower limit with room to see
    // it (5 · 1,4 = 7) and 5 % more.
    const Verlaufsdiagramm::Bereich gesamt = diagramm()->gesamt();
    // The axis takes whole days: from the first record's midnight to the midnight after the last
    // record's day, 15.01. giving 16.01.2026 00:00.
    EXPECT_EQ(gesamt.links, ms("10.12.2025 00:00:00"));
    EXPECT_EQ(gesamt.rechts, ms("16.01.2026 00:00:00"));
    EXPECT_EQ(gesamt.unten, 0);
    EXPECT_DOUBLE_EQ(gesamt.oben, 7.35);
    // Before any zoom the view is the whole range.
    EXPECT_EQ(diagramm()->ansicht(), gesamt);

    struct Band {
        QString name;
        double von;
        double bis;
        QColor gemalt; // over white
    };
    const Band baender[] = {
        {QStringLiteral("bis 2 %: einstufiges Verfahren"), 0, 2, QColor(207, 234, 207)},
        {QStringLiteral("2 bis 5 %: zweistufiges Verfahren"), 2, 5, QColor(250, 235, 175)},
        {QStringLiteral("über 5 %: erst saure Vorbehandlung"), 5,
         std::numeric_limits<double>::infinity(), QColor(247, 207, 204)},
    };
    const auto& gegeben = diagramm()->baender();
    ASSERT_EQ(gegeben.size(), std::size(baender));
    const QImage bild = diagramm()->grab().toImage();
    // A spot with no record and no grid line near, where the pixel shows only the band.
    const double mittag = ms("20.12.2025 12:00:00"); // no record, no grid line near
    for (std::size_t i = 0; i < gegeben.size(); ++i) {
        const Band& b = baender[i];
        EXPECT_EQ(gegeben[i].text, b.name);
        EXPECT_EQ(gegeben[i].von, b.von);
        EXPECT_EQ(gegeben[i].bis, b.bis);
        // Shaded from its lower limit to its upper one (the top band to the top of the chart).
        const double oben = std::min(b.bis, gesamt.oben);
        EXPECT_TRUE(nahe(farbe_bei(*diagramm(), bild, mittag, b.von + 0.1), b.gemalt)) << i;
        EXPECT_TRUE(nahe(farbe_bei(*diagramm(), bild, mittag, oben - 0.1), b.gemalt)) << i;
    }
    // Every record a point over the bands.
    for (const auto& [zeit, wert] : erwartet)
        EXPECT_TRUE(nahe(farbe_bei(*diagramm(), bild, zeit, wert), punktblau)) << wert;
    EXPECT_EQ(diagramm()->einheit(), QStringLiteral("% FFA"));

    // The catalyst log has its results and no bands.
    EXPECT_TRUE(diagramm("kat")->baender().empty());
    EXPECT_EQ(paare(diagramm("kat")->imBild()),
              (std::vector<std::pair<double, double>>{{ms("06.12.2026 14:05:09"), 5.61},
                                                      {ms("07.12.2026 14:05:09"), 8.98}}));
    EXPECT_EQ(diagramm("kat")->einheit(), QStringLiteral("% KOH"));
    // Without bands the scale reaches the largest value, 8,98, and 5 % more.
    EXPECT_DOUBLE_EQ(diagramm("kat")->gesamt().oben, 8.98 * 1.05);
}

// The records of a pixel column are found without visiting each: a column shows its lowest and
// its highest record (the earliest of equal ones), and how many it holds.
TEST(Messreihe_, VerdichtetJedeSpalteZuIhremTiefstenUndHoechstenSatz) {
    // An hour from 08:00 in six columns of ten minutes.
    const std::vector<Titration> saetze = {
        satz("01.03.2015 08:00:00", 1),   satz("01.03.2015 08:03:00", 5),
        satz("01.03.2015 08:09:59", 0.5), satz("01.03.2015 08:10:00", 2),
        satz("01.03.2015 08:25:00", 7),   satz("01.03.2015 08:26:00", 7),
        satz("01.03.2015 08:27:00", 1),   satz("01.03.2015 08:59:59", 3),
    };
    Messreihe reihe;
    reihe.setzen(saetze);
    ASSERT_EQ(reihe.size(), 8u);
    const double links = ms("01.03.2015 08:00:00");
    const double rechts = ms("01.03.2015 09:00:00");
    using S = Messreihe::Spalte;
    struct Fall {
        const char* name;
        std::size_t a, b;
        int spalten;
        std::vector<S> erwartet; // spalte, erster, anzahl, tief, hoch
    };
    // Six columns over the hour make ten minutes each. Column 0 holds records 0 to 2 (08:00,
    // 08:03, 08:09:59): erster 0, anzahl 3, tief 2 (0,5), hoch 1 (5). Column 2 holds 4 to 6, whose
    // values 7, 7, 1 give tief 6 and hoch 4, the earlier of the two 7s. Columns 3 and 4 hold
    // nothing and are left out. a and b bound the records as a half-open range, so 1 to 7 drops
    // records 0 and 7.
    const Fall faelle[] = {
        {"AlleSechsSpalten",
         0,
         8,
         6,
         {S{0, 0, 3, 2, 1}, S{1, 3, 1, 3, 3}, S{2, 4, 3, 6, 4}, S{5, 7, 1, 7, 7}}},
        {"NurDieSaetzeAbisB", 1, 7, 6, {S{0, 1, 2, 2, 1}, S{1, 3, 1, 3, 3}, S{2, 4, 3, 6, 4}}},
        {"EineSpalte", 0, 8, 1, {S{0, 0, 8, 2, 4}}},
        {"KeineSpalten", 0, 8, 0, {}},
        {"KeineSaetze", 3, 3, 6, {}},
    };
    for (const Fall& f : faelle) {
        // tief and hoch are indices into the series, not values; zero columns or an empty range
        // give no columns.
        const auto spalten = reihe.verdichten(f.a, f.b, links, rechts, f.spalten);
        ASSERT_EQ(spalten.size(), f.erwartet.size()) << f.name;
        for (std::size_t i = 0; i < spalten.size(); ++i) {
            const S& s = spalten[i];
            const S& e = f.erwartet[i];
            EXPECT_EQ(std::tie(s.spalte, s.erster, s.anzahl, s.tief, s.hoch),
                      std::tie(e.spalte, e.erster, e.anzahl, e.tief, e.hoch))
                << f.name << " " << i;
        }
    }
}

TEST(Messreihe_, TiefsterUndHoechsterUeberBloeckeHinweg) {
    std::vector<Titration> saetze;
    QDateTime zeit(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = 0; i < 1000; ++i) {
        const QDate d = zeit.date();
        const QTime t = zeit.time();
        Titration s;
        s.zeitpunkt = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
        s.ergebnis_wert = 10 + i % 7; // 16 at 6, 13, 20, ...
        saetze.push_back(s);
        // Records ten minutes apart, so the 1000 span about a week.
        zeit = zeit.addSecs(600);
    }
    saetze[333].ergebnis_wert = 1;
    saetze[800].ergebnis_wert = 1;
    saetze[130].ergebnis_wert = 50;
    saetze[900].ergebnis_wert = 50;
    Messreihe reihe;
    reihe.setzen(saetze);
    struct Fall {
        std::size_t a, b, tief, hoch;
    };
    // Ranges are half-open [a, b) and ties go to the earliest index. Worked: over all records the
    // 1 at 333 and the 50 at 130 win over their twins at 800 and 900; from 131 to 899 no 50
    // remains, so the highest is the first 16, at 132 = 18 · 7 + 6. From 64 to 128 the lowest is
    // the first 10, at 70, and the highest the first 16, at 69.
    const Fall faelle[] = {
        {0, 1000, 333, 130}, {334, 1000, 800, 900}, {131, 899, 333, 132},
        {5, 6, 5, 5},        {128, 135, 133, 130},  {64, 128, 70, 69},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(reihe.extreme(f.a, f.b), std::make_pair(f.tief, f.hoch)) << f.a << " " << f.b;
    }
}

TEST(Messreihe_, TageUndZeitenInDerReihenfolgeDerZeit) {
    // Out of the order of time, as after a clock set back; the same time twice keeps its order.
    const std::vector<Titration> saetze = {
        satz("02.01.2026 10:00:00", 2), satz("01.01.2026 23:59:59", 1),
        satz("03.01.2026 00:00:00", 3), satz("02.01.2026 10:00:00", 4),
        satz("31.12.2025 08:00:00", 0),
    };
    Messreihe reihe;
    reihe.setzen(saetze);
    std::vector<double> werte;
    for (std::size_t i = 0; i < reihe.size(); ++i)
        werte.push_back(reihe[i].wert);
    // Sorted by time, the two records of 02.01.2026 10:00:00 keep their given order, 2 before 4;
    // the others go by time.
    EXPECT_EQ(werte, (std::vector<double>{0, 1, 2, 4, 3}));
    EXPECT_EQ(reihe[2].zeit, ms("02.01.2026 10:00:00"));
    // schluessel decodes back to the same date and time it was made from.
    EXPECT_EQ(Messreihe::zeitpunkt(reihe[1].schluessel), (Zeitpunkt{2026, 1, 1, 23, 59, 59}));

    using Z = std::pair<std::size_t, std::size_t>;
    struct Fall {
        QDate von, bis;
        Z erwartet;
    };
    // tage gives a half-open index range of the records on the days von to bis, both whole.
    // Worked: 01.01. to 02.01. covers index 1 (01.01.) and 2 and 3 (the two of 02.01.), so {1, 4}.
    // Days after the last record give {5, 5}; a reversed range is empty, at the place where von
    // would begin, 4.
    const Fall faelle[] = {
        {QDate(2026, 1, 1), QDate(2026, 1, 2), Z{1, 4}},
        {QDate(2026, 1, 2), QDate(2026, 1, 2), Z{2, 4}},
        {QDate(2025, 1, 1), QDate(2027, 1, 1), Z{0, 5}},
        {QDate(2026, 1, 4), QDate(2026, 1, 9), Z{5, 5}},
        {QDate(2026, 1, 3), QDate(2026, 1, 1), Z{4, 4}}, // reversed: none
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(reihe.tage(f.von, f.bis), f.erwartet) << f.von.toString().toStdString();
    // ab gives the first index whose time is not earlier than the one given: the two equal records
    // start at 2, and a second later only index 4 remains.
    EXPECT_EQ(reihe.ab(ms("02.01.2026 10:00:00")), 2u);
    EXPECT_EQ(reihe.ab(ms("02.01.2026 10:00:01")), 4u);
}

// Local times become points in time as the time zone says, each of them, also around the
// changes of summer time, where the offset from UTC is taken for a stretch at a time.
TEST(Messreihe_, JedeOrtszeitWieDieZeitzoneSieNennt) {
    // Steps of 30 minutes through 2024 counted in UTC, whose date and time fields are then used as
    // local times: every half hour of the wall clock once, 02:00 and 02:30 of 31.03. too, though
    // German clocks skip them.
    std::vector<Titration> saetze;
    for (QDateTime t(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC); t.date().year() == 2024;
         t = t.addSecs(1800)) {
        Titration s;
        s.zeitpunkt = {t.date().year(), t.date().month(),  t.date().day(),
                       t.time().hour(), t.time().minute(), t.time().second()};
        saetze.push_back(s);
    }
    Messreihe reihe;
    reihe.setzen(saetze);
    // 2024 is a leap year: 366 days of 48 half hours, 17568 records.
    ASSERT_EQ(reihe.size(), 366u * 48);
    int uebersprungen = 0;
    for (std::size_t i = 0; i < reihe.size(); ++i) {
        const Zeitpunkt z = Messreihe::zeitpunkt(reihe[i].schluessel);
        const QDateTime lokal(QDate(z.jahr, z.monat, z.tag), QTime(z.stunde, z.minute));
        // Qt makes a skipped local time invalid or moves it off the time asked for; either way it
        // is counted and left to the check below.
        if (!lokal.isValid() || lokal.time() != QTime(z.stunde, z.minute)) {
            ++uebersprungen; // a time the change to summer time skips: checked below
            continue;
        }
        // Every other record must lie at the instant Qt gives for the same local time.
        ASSERT_EQ(reihe[i].zeit, static_cast<double>(lokal.toMSecsSinceEpoch()))
            << datum_text(z) << " " << uhrzeit_text(z);
    }
    if (deutsche_ortszeit()) {
        EXPECT_EQ(uebersprungen, 2); // 02:00 and 02:30 on 31.03.2024, at the change
        // Days before 31.03.2024: 31 + 29 + 30 = 90, times 48, plus 4 half hours reaches 02:00 of
        // that day; the next two are 02:30 and 03:00, and all three lie at one instant.
        const std::size_t zwei_uhr = (31 + 29 + 30) * 48 + 4;
        EXPECT_EQ(reihe[zwei_uhr].zeit, 1711846800000.0);
        EXPECT_EQ(reihe[zwei_uhr + 1].zeit, 1711846800000.0);
        EXPECT_EQ(reihe[zwei_uhr + 2].zeit, 1711846800000.0); // 03:00 CEST
    }
}

// A long history is cut into pixel columns for drawing; its peaks, dips and ends stay.
TEST(Verlaufsdiagramm_, LangerVerlaufBehaeltSpitzenTaelerUndEnden) {
    // Lengths of 4000 and 4001 and far more; the million records are 300 to 359 seconds apart, the
    // others 3600 to 8599.
    for (const int anzahl : {4000, 4001, 25000, 1'000'000}) {
        std::vector<Titration> saetze(static_cast<std::size_t>(anzahl));
        QDateTime zeit(QDate(2015, 3, 1), QTime(8, 0));
        for (int i = 0; i < anzahl; ++i) {
            const QDate d = zeit.date();
            const QTime t = zeit.time();
            saetze[i].zeitpunkt = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
            // i * 7919 would pass the range of a 32-bit int for the million records, hence the
            // long long factor. The results lie from 1,00 to 3,99.
            saetze[i].ergebnis_wert = 1 + (i * 7919LL % 300) / 100.0; // 1 to 3.99
            zeit = zeit.addSecs(anzahl > 100'000 ? 300 + i % 60 : 3600 + i % 5000);
        }
        // Each peak at i, of 9 to 15, is followed by a dip at i + 1, of 0 to 0,04, both far
        // outside the others' range. anzahl − 2 makes the last dip the last record.
        const int spitzen[] = {1, anzahl / 3, anzahl / 2 + 17, anzahl - 2};
        for (int i : spitzen) {
            saetze[i].ergebnis_wert = 9 + i % 7;
            saetze[i + 1].ergebnis_wert = 0.01 * (i % 5);
        }

        Verlaufsdiagramm d(QStringLiteral("% FFA"), ffa_baender());
        d.resize(700, 300);
        d.datenSetzen(saetze);
        // The range runs from the first record's day to the last one's, so every record is in the
        // picture.
        d.zeitraumSetzen(datum_von(saetze.front().zeitpunkt), datum_von(saetze.back().zeitpunkt));
        ASSERT_EQ(d.imBild().size(), saetze.size());
        const std::vector<Messreihe::Punkt> punkte = d.gezeichnet();
        // A few points a pixel column at most, not every record.
        EXPECT_LE(punkte.size(), 6 * d.zeichenflaeche().width()) << anzahl;

        // Every point drawn is a record, in the order of time.
        std::map<long long, double> echt;
        for (const Titration& t : saetze)
            echt[t.zeitpunkt.schluessel()] = t.ergebnis_wert;
        for (std::size_t i = 0; i < punkte.size(); ++i) {
            ASSERT_EQ(echt.count(punkte[i].schluessel), 1u) << i;
            EXPECT_EQ(echt[punkte[i].schluessel], punkte[i].wert) << i;
            if (i > 0) {
                EXPECT_LT(punkte[i - 1].zeit, punkte[i].zeit) << i;
            }
        }
        auto gezeichnet = [&](int i) {
            return std::any_of(punkte.begin(), punkte.end(), [&](const Messreihe::Punkt& p) {
                return p.schluessel == saetze[i].zeitpunkt.schluessel() &&
                       p.wert == saetze[i].ergebnis_wert;
            });
        };
        for (int i : spitzen) {
            EXPECT_TRUE(gezeichnet(i)) << anzahl << " Spitze " << i;
            EXPECT_TRUE(gezeichnet(i + 1)) << anzahl << " Tal " << i + 1;
        }
        EXPECT_TRUE(gezeichnet(0)) << anzahl;
        EXPECT_TRUE(gezeichnet(anzahl - 1)) << anzahl;
    }
}

// --- The axes ---------------------------------------------------------------------------------

std::vector<std::string> texte(const std::vector<Achsenmarke>& marken) {
    // A mark's second line, if any, follows its text after a '/', as the expected lists write it.
    std::vector<std::string> t;
    for (const Achsenmarke& m : marken)
        t.push_back(
            (m.zusatz.isEmpty() ? m.text : m.text + QLatin1Char('/') + m.zusatz).toStdString());
    return t;
}

TEST(Diagrammachsen_, ZeitmarkenAnRundenZeitenMitTagUndJahrWoSieWechseln) {
    // The marks are spaced by how wide their labels are in this font, so the application's font
    // counts for how many fit.
    const QFontMetricsF schrift(QApplication::font());
    struct Fall {
        const char* name;
        const char* von;
        const char* bis;
        double breite;
        std::vector<std::string> erwartet; // text/second line
    };
    // At 2400 pixels a day gets a mark every hour, the date as second line on the marks at
    // midnight. At 700 pixels five weeks get marks seven days apart, the year added where it
    // changes; a year gets months with German abbreviations, ten years get years.
    const Fall faelle[] = {
        {"StundenEinesTages",
         "15.01.2026 00:00:00",
         "16.01.2026 00:00:00",
         2400,
         {"00:00/15.01.2026",
          "01:00",
          "02:00",
          "03:00",
          "04:00",
          "05:00",
          "06:00",
          "07:00",
          "08:00",
          "09:00",
          "10:00",
          "11:00",
          "12:00",
          "13:00",
          "14:00",
          "15:00",
          "16:00",
          "17:00",
          "18:00",
          "19:00",
          "20:00",
          "21:00",
          "22:00",
          "23:00",
          "00:00/16.01.2026"}},
        {"MontageUeberDenJahreswechsel",
         "10.12.2025 00:00:00",
         "16.01.2026 00:00:00",
         700,
         {"15.12./2025", "22.12.", "29.12.", "05.01./2026", "12.01."}},
        {"Monate",
         "01.01.2025 00:00:00",
         "01.01.2026 00:00:00",
         700,
         {"Jan/2025", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez",
          "Jan/2026"}},
        {"Jahre",
         "01.01.2016 00:00:00",
         "01.01.2026 00:00:00",
         700,
         {"2016", "2017", "2018", "2019", "2020", "2021", "2022", "2023", "2024", "2025", "2026"}},
    };
    for (const Fall& f : faelle) {
        const auto marken = zeitmarken(ms(f.von), ms(f.bis), f.breite, schrift);
        EXPECT_EQ(texte(marken), f.erwartet) << f.name;
        // Each mark at the local time it names.
        for (const Achsenmarke& m : marken) {
            // fromMSecsSinceEpoch gives local time, so each mark stands on a full local hour, and
            // hour marks read as their own local HH:mm.
            const QDateTime lokal = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m.wert));
            EXPECT_EQ(lokal.time().minute(), 0) << f.name;
            if (m.text.contains(QLatin1Char(':'))) {
                EXPECT_EQ(lokal.toString(QStringLiteral("HH:mm")), m.text) << f.name;
            }
        }
    }
    // A span of no length yields no marks.
    EXPECT_TRUE(zeitmarken(ms(faelle[0].von), ms(faelle[0].von), 700, schrift).empty());
}

TEST(Diagrammachsen_, WertmarkenInRundenSchrittenMitKomma) {
    struct Fall {
        double unten, oben, hoehe, abstand;
        std::vector<std::string> erwartet;
    };
    // The cases fit a step that is the smallest of 1, 2, 2,5 and 5 times a power of ten not below
    // the span times the last number over the height: 7,35 · 30 / 300 = 0,735 gives 1, at 100
    // pixels 2,205 gives 2,5, and 3,68 · 25 / 250 = 0,368 gives 0,5. Only multiples of the step
    // inside the span are marked, so −3 to 12 starts at 0, and all labels take the step's
    // decimals, 0 as "0,0".
    const Fall faelle[] = {
        {0, 7.35, 300, 30, {"0", "1", "2", "3", "4", "5", "6", "7"}},
        {0, 7.35, 100, 30, {"0,0", "2,5", "5,0"}},
        {0, 0.1, 200, 40, {"0,00", "0,02", "0,04", "0,06", "0,08", "0,10"}},
        {-3, 12, 150, 30, {"0", "5", "10"}},
        {0,
         44415,
         300,
         30,
         {"0", "5000", "10000", "15000", "20000", "25000", "30000", "35000", "40000"}},
        {1.83, 5.51, 250, 25, {"2,0", "2,5", "3,0", "3,5", "4,0", "4,5", "5,0", "5,5"}},
        {2, 2, 300, 30, {}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(texte(wertmarken(f.unten, f.oben, f.hoehe, f.abstand)), f.erwartet)
            << f.unten << " " << f.oben;
}

// On the days summer time ends and begins the points and the marks of the time axis stand at
// the real time: 01:30 and 03:30 on 27.10.2024 are three hours apart (02:00 to 03:00 came
// twice), and 02:30 on 31.03.2024 never was on a German clock (it lies at the change).
TEST(Verlaufsdiagramm_, SommerzeitVerschiebtNichts) {
    // The expected instants are German ones, so elsewhere the test is skipped.
    if (!deutsche_ortszeit())
        GTEST_SKIP() << "local time is not German time here";
    Verlaufsdiagramm d(QStringLiteral("% FFA"), ffa_baender());
    d.resize(700, 300);
    d.datenSetzen(
        std::vector<Titration>{satz("27.10.2024 01:30:00", 1), satz("27.10.2024 03:30:00", 3),
                               satz("31.03.2024 02:30:00", 4), satz("31.03.2024 03:10:00", 5)});

    // One day, the day summer time ends.
    d.zeitraumSetzen(QDate(2024, 10, 27), QDate(2024, 10, 27));
    // 27.10.2024 00:00 CEST to 28.10.2024 00:00 CET: 25 hours.
    EXPECT_EQ(d.gesamt().links, 1729980000000.0);  // 26.10.2024 22:00 UTC
    EXPECT_EQ(d.gesamt().rechts, 1730070000000.0); // 27.10.2024 23:00 UTC
    EXPECT_EQ(paare(d.imBild()), (std::vector<std::pair<double, double>>{
                                     {1729985400000.0, 1},    // 26.10.2024 23:30 UTC
                                     {1729996200000.0, 3}})); // 27.10.2024 02:30 UTC
    const QPointF frueh = d.position(1729985400000.0, 1);
    const QPointF spaet = d.position(1729996200000.0, 3);
    // The x axis is linear in real time: three hours of a 25-hour day are 3/25 of the drawing
    // area's width.
    EXPECT_NEAR((spaet.x() - frueh.x()) / d.zeichenflaeche().width(), 3.0 / 25, 1e-9);
    // The tooltip names the record's local time, not one worked back from its instant.
    EXPECT_EQ(d.tooltipText(spaet.toPoint()),
              QStringLiteral("27.10.2024, 03:30:00 Uhr\nErgebnis: 3 % FFA"));
    EXPECT_EQ(d.tooltipText(frueh.toPoint()),
              QStringLiteral("27.10.2024, 01:30:00 Uhr\nErgebnis: 1 % FFA"));

    // The marks of that day, an hour apart in local time: 02:00 once, then 03:00 two real
    // hours later.
    const auto marken =
        zeitmarken(d.gesamt().links, d.gesamt().rechts, 2500, QFontMetricsF(QApplication::font()));
    EXPECT_EQ(texte(marken), (std::vector<std::string>{"00:00/27.10.2024",
                                                       "01:00",
                                                       "02:00",
                                                       "03:00",
                                                       "04:00",
                                                       "05:00",
                                                       "06:00",
                                                       "07:00",
                                                       "08:00",
                                                       "09:00",
                                                       "10:00",
                                                       "11:00",
                                                       "12:00",
                                                       "13:00",
                                                       "14:00",
                                                       "15:00",
                                                       "16:00",
                                                       "17:00",
                                                       "18:00",
                                                       "19:00",
                                                       "20:00",
                                                       "21:00",
                                                       "22:00",
                                                       "23:00",
                                                       "00:00/28.10.2024"}));
    // Hours 00 to 23 plus the next midnight make 25 marks over 25 real hours, one gap being two
    // hours long.
    ASSERT_EQ(marken.size(), 25u);
    EXPECT_EQ(marken[0].wert, 1729980000000.0);
    EXPECT_EQ(marken[3].wert, 1729994400000.0); // 03:00 CET = 02:00 UTC
    EXPECT_EQ(marken[24].wert, 1730070000000.0);

    // The day summer time begins: 23 hours, and 02:30 does not exist, so that record lands at the
    // change itself.
    d.zeitraumSetzen(QDate(2024, 3, 31), QDate(2024, 3, 31));
    EXPECT_EQ(d.gesamt().links, 1711839600000.0);  // 30.03.2024 23:00 UTC
    EXPECT_EQ(d.gesamt().rechts, 1711922400000.0); // 31.03.2024 22:00 UTC: 23 hours
    EXPECT_EQ(paare(d.imBild()), (std::vector<std::pair<double, double>>{
                                     {1711846800000.0, 4},    // the change, 01:00 UTC
                                     {1711847400000.0, 5}})); // 03:10 CEST = 01:10 UTC
}

// --- Zoom, move, tooltip --------------------------------------------------------------------

TEST_F(Verlaufsfenster_, TastenZoomenUndVerschiebenInnerhalbDesZeitraums) {
    ffa_log();
    oeffnen();
    Verlaufsdiagramm* d = diagramm();
    d->setFocus();
    ASSERT_TRUE(d->hasFocus());
    const double l = ms("10.12.2025 00:00:00");
    const double r = ms("16.01.2026 00:00:00");
    // 37 days; + halves them around the middle, an arrow moves by a quarter of what is shown.
    struct Fall {
        const char* name;
        Qt::Key taste;
        Qt::KeyboardModifiers mit;
        double links, rechts, unten, oben;
    };
    // The cases run one after another, each from the view the last one left. Worked: 10.12.2025 to
    // 16.01.2026 is 37 days around 28.12. 12:00; + keeps 18,5 days, 9 days 6 hours either side. An
    // arrow moves 4 days 15 hours, a quarter of that; the second right arrow meets the end at
    // 16.01. and the third stays. Ctrl with + halves the values, 0 to 7,35 becoming 1,8375 to
    // 5,5125, and arrow up moves them by 0,91875 until they meet the top.
    const Fall faelle[] = {
        {"Plus", Qt::Key_Plus, {}, ms("19.12.2025 06:00:00"), ms("06.01.2026 18:00:00"), 0, 7.35},
        {"Rechts",
         Qt::Key_Right,
         {},
         ms("23.12.2025 21:00:00"),
         ms("11.01.2026 09:00:00"),
         0,
         7.35},
        {"RechtsBisZumEnde", Qt::Key_Right, {}, ms("28.12.2025 12:00:00"), r, 0, 7.35},
        {"RechtsNichtWeiter", Qt::Key_Right, {}, ms("28.12.2025 12:00:00"), r, 0, 7.35},
        {"Links", Qt::Key_Left, {}, ms("23.12.2025 21:00:00"), ms("11.01.2026 09:00:00"), 0, 7.35},
        {"StrgPlusDieWerte", Qt::Key_Plus, Qt::ControlModifier, ms("23.12.2025 21:00:00"),
         ms("11.01.2026 09:00:00"), 1.8375, 5.5125},
        {"Hoch",
         Qt::Key_Up,
         {},
         ms("23.12.2025 21:00:00"),
         ms("11.01.2026 09:00:00"),
         2.75625,
         6.43125},
        {"HochNichtWeiter",
         Qt::Key_Up,
         {},
         ms("23.12.2025 21:00:00"),
         ms("11.01.2026 09:00:00"),
         3.675,
         7.35},
        {"Minus", Qt::Key_Minus, {}, l, r, 3.675, 7.35},
        {"Pos1", Qt::Key_Home, {}, l, r, 0, 7.35},
        {"MinusNichtWeiterAlsAlles", Qt::Key_Minus, {}, l, r, 0, 7.35},
    };
    for (const Fall& f : faelle) {
        // keyClick sends press and release to the chart, which needs the focus given above.
        QTest::keyClick(d, f.taste, f.mit);
        const Verlaufsdiagramm::Bereich a = d->ansicht();
        EXPECT_EQ(a.links, f.links) << f.name;
        EXPECT_EQ(a.rechts, f.rechts) << f.name;
        EXPECT_NEAR(a.unten, f.unten, 1e-12) << f.name;
        EXPECT_NEAR(a.oben, f.oben, 1e-12) << f.name;
    }

    // What is shown is described: after + only the record of 02.01.2026.
    QTest::keyClick(d, Qt::Key_Plus);
    EXPECT_EQ(paare(d->imBild()),
              (std::vector<std::pair<double, double>>{{ms("02.01.2026 23:59:59"), 5.64}}));
    EXPECT_EQ(d->accessibleDescription(), QStringLiteral("1 Ergebnis am 02.01.2026: 5,64 % FFA"));
    // Zoomed in far, between two records: the chart says why it is empty.
    for (int i = 0; i < 14; ++i)
        QTest::keyClick(d, Qt::Key_Plus);
    EXPECT_EQ(d->ansicht().rechts - d->ansicht().links, 5 * 60'000.0); // five minutes at least
    EXPECT_TRUE(d->imBild().empty());
    EXPECT_EQ(
        d->hinweis(),
        QStringLiteral("Keine Einträge in diesem Ausschnitt (Pos1 zeigt den ganzen Zeitraum)"));
    QTest::keyClick(d, Qt::Key_Home);
    EXPECT_EQ(d->imBild().size(), 5u);

    // Escape is not the chart's: it goes on to the window, whose way back it is.
    QSignalSpy zurueck(fenster, &Kindfenster::zurueckgekehrt);
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_EQ(zurueck.count(), 1);
}

TEST_F(Verlaufsfenster_, MausradZoomtUmDenZeigerZiehenVerschiebt) {
    ffa_log();
    oeffnen();
    Verlaufsdiagramm* d = diagramm();
    const QRectF f = d->zeichenflaeche();
    const double l = ms("10.12.2025 00:00:00");
    const double r = ms("16.01.2026 00:00:00");
    const double tag = 86'400'000;

    // One notch up at a quarter of the width: 80 % of the time shown, and the time under the
    // pointer stays under it.
    const QPointF zeiger(f.left() + f.width() / 4, f.center().y());
    const double unter_dem_zeiger = l + (r - l) / 4;
    // An angle delta of 120 is one notch of a usual wheel, positive y turning it up; no pixel
    // delta, no buttons or modifiers, no scroll phase.
    QWheelEvent rad(zeiger, d->mapToGlobal(zeiger), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(d, &rad);
    Verlaufsdiagramm::Bereich a = d->ansicht();
    // One notch keeps 80 % of the 37 days shown.
    EXPECT_NEAR(a.rechts - a.links, 0.8 * 37 * tag, 1);
    EXPECT_NEAR(a.links + (a.rechts - a.links) / 4, unter_dem_zeiger, 1);
    EXPECT_EQ(a.unten, 0);

    // Dragging 100 pixels to the left shows what lay 100 pixels to the right.
    const Verlaufsdiagramm::Bereich vorher = d->ansicht();
    // Milliseconds per pixel of the drawing area, in the view before the drag.
    const double je_pixel = (vorher.rechts - vorher.links) / f.width();
    const QPointF start = f.center();
    const QPointF ziel = start - QPointF(100, 0);
    QMouseEvent druecken(QEvent::MouseButtonPress, start, d->mapToGlobal(start), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
    // The move carries no button of its own but holds the left one down, as a drag reports it.
    QMouseEvent ziehen(QEvent::MouseMove, ziel, d->mapToGlobal(ziel), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QMouseEvent loslassen(QEvent::MouseButtonRelease, ziel, d->mapToGlobal(ziel), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d, &druecken);
    QCoreApplication::sendEvent(d, &ziehen);
    QCoreApplication::sendEvent(d, &loslassen);
    a = d->ansicht();
    EXPECT_NEAR(a.links, vorher.links + 100 * je_pixel, 1);
    EXPECT_NEAR(a.rechts, vorher.rechts + 100 * je_pixel, 1);

    // A double click shows everything again.
    QTest::mouseDClick(d, Qt::LeftButton, {}, f.center().toPoint());
    EXPECT_EQ(d->ansicht(), d->gesamt());
}

TEST_F(Verlaufsfenster_, TooltipNenntDenSatzUnterDemZeiger) {
    ffa_log();
    oeffnen();
    Verlaufsdiagramm* d = diagramm();
    struct Fall {
        const char* abschnitt;
        double wert;
        QString text;
    };
    const Fall faelle[] = {
        {"09.01.2026 10:30:00", 0.4,
         QStringLiteral("09.01.2026, 10:30:00 Uhr\nErgebnis: 0,4 % FFA")},
        {"09.01.2026 07:45:00", 0.9,
         QStringLiteral("09.01.2026, 07:45:00 Uhr\nErgebnis: 0,9 % FFA")},
        {"02.01.2026 23:59:59", 5.64,
         QStringLiteral("02.01.2026, 23:59:59 Uhr\nErgebnis: 5,64 % FFA")},
    };
    for (const Fall& f : faelle) {
        // The records of 09.01. lie close in time but apart in value, 0,4 and 0,9, so each spot
        // must name its own record.
        const QPoint stelle = d->position(ms(f.abschnitt), f.wert).toPoint();
        EXPECT_EQ(d->tooltipText(stelle), f.text) << f.abschnitt;
        // A few pixels off still names the record.
        EXPECT_EQ(d->tooltipText(stelle + QPoint(3, -3)), f.text) << f.abschnitt;
    }
    // Nothing near: no tooltip.
    EXPECT_EQ(d->tooltipText(d->position(ms("20.12.2025 12:00:00"), 6.5).toPoint()), QString());

    // As the pointer rests there.
    const QPoint stelle = d->position(ms("02.01.2026 23:59:59"), 5.64).toPoint();
    // The real tooltip path: a help event as the pointer rests, then QToolTip::text() is read and
    // the tooltip hidden again.
    QHelpEvent frage(QEvent::ToolTip, stelle, d->mapToGlobal(stelle));
    QCoreApplication::sendEvent(d, &frage);
    EXPECT_EQ(QToolTip::text(), faelle[2].text);
    QToolTip::hideText();
}

TEST(Verlaufsdiagramm_, TooltipEinerVollenSpalteNenntIhreSpanne) {
    // Twenty records of the same second: one pixel column.
    std::vector<Titration> saetze;
    for (int i = 0; i < 20; ++i)
        saetze.push_back(satz("15.01.2026 12:00:00", i == 7 ? 0.5 : (i == 12 ? 3 : 1.5)));
    Verlaufsdiagramm d(QStringLiteral("% FFA"), ffa_baender());
    d.resize(700, 300);
    d.datenSetzen(saetze);
    d.zeitraumSetzen(QDate(2026, 1, 15), QDate(2026, 1, 15));
    // Its lowest and its highest are drawn, and as it holds the first and the last record of
    // the view, those too (the newest result is always seen).
    const double mittag = ms("15.01.2026 12:00:00");
    // Four points in index order: the first (1,5), the lowest, the highest and the last (1,5).
    EXPECT_EQ(paare(d.gezeichnet()),
              (std::vector<std::pair<double, double>>{
                  {mittag, 1.5}, {mittag, 0.5}, {mittag, 3}, {mittag, 1.5}}));
    // Either point's tooltip names its own record and then the whole column: 20 records from 0,5
    // to 3.
    EXPECT_EQ(d.tooltipText(d.position(mittag, 3).toPoint()),
              QStringLiteral("15.01.2026, 12:00:00 Uhr\nErgebnis: 3 % FFA\n"
                             "20 Einträge an dieser Stelle, von 0,5 bis 3 % FFA"));
    EXPECT_EQ(d.tooltipText(d.position(mittag, 0.5).toPoint()),
              QStringLiteral("15.01.2026, 12:00:00 Uhr\nErgebnis: 0,5 % FFA\n"
                             "20 Einträge an dieser Stelle, von 0,5 bis 3 % FFA"));
}

// A day's titrations are of different oils: the chart draws them as points and joins none of
// them by a line, also where they share a pixel column of a long range.
TEST(Verlaufsdiagramm_, VolleSpalteOhneLinieZwischenDenPunkten) {
    // Twenty records one minute apart on one day of two years: one pixel column.
    std::vector<Titration> saetze;
    for (int i = 0; i < 20; ++i) {
        char zeit[32];
        std::snprintf(zeit, sizeof zeit, "15.06.2025 10:%02d:00", i);
        // The first record, 1,0, is also the lowest and the last, 4,4, also the highest, so the
        // column draws just those two.
        saetze.push_back(satz(zeit, i == 0 ? 1.0 : (i == 19 ? 4.4 : 2.6)));
    }
    Verlaufsdiagramm d(QStringLiteral("% FFA"), ffa_baender());
    d.resize(700, 300);
    d.datenSetzen(saetze);
    d.zeitraumSetzen(QDate(2024, 1, 1), QDate(2025, 12, 31));
    const double erster = ms("15.06.2025 10:00:00");
    const double letzter = ms("15.06.2025 10:19:00");
    EXPECT_EQ(paare(d.gezeichnet()),
              (std::vector<std::pair<double, double>>{{erster, 1.0}, {letzter, 4.4}}));

    const QImage bild = d.grab().toImage();
    EXPECT_TRUE(nahe(farbe_bei(d, bild, erster, 1.0), punktblau));
    EXPECT_TRUE(nahe(farbe_bei(d, bild, letzter, 4.4), punktblau));
    // Between the two points only the bands and the grid: nothing blue, no stroke.
    const double dpr = bild.devicePixelRatio();
    const QPointF oben = d.position(letzter, 4.4) * dpr;
    const QPointF unten = d.position(erster, 1.0) * dpr;
    int blau = 0;
    int geprueft = 0;
    // Scans the strip between the two points, from 6 device pixels below the upper point to 6
    // above the lower one to leave out the point marks, and 3 pixels either side. A pixel counts
    // as blue when its blue exceeds its red by more than 40; a line joining the points would give
    // such pixels.
    for (int y = static_cast<int>(oben.y() + 6 * dpr); y < static_cast<int>(unten.y() - 6 * dpr);
         ++y) {
        for (int x = static_cast<int>(oben.x() - 3 * dpr);
             x <= static_cast<int>(oben.x() + 3 * dpr); ++x) {
            const QColor c = bild.pixelColor(x, y);
            ++geprueft;
            if (c.blue() > c.red() + 40)
                ++blau;
        }
    }
    // More than 100 pixels checked, so the strip is not empty.
    EXPECT_GT(geprueft, 100);
    EXPECT_EQ(blau, 0);
}

// --- Saving the chart -------------------------------------------------------------------------

QByteArray anfang(const std::filesystem::path& datei, int n) {
    // The file's first n bytes; substr gives fewer when the file is shorter.
    const std::string bytes = datei_bytes(datei);
    return QByteArray::fromStdString(bytes.substr(0, static_cast<std::size_t>(n)));
}

TEST_F(Verlaufsfenster_, DiagrammAlsPngUndPdfSpeichern) {
    ffa_log();
    oeffnen();
    const QString png = QString::fromStdString((u.ordner / "diagramm.png").string());
    const QString pdf = QString::fromStdString((u.ordner / "diagramm.PDF").string());
    // The queued path answers the next file dialog.
    u.dialoge.dateien.push_back(png);
    knopf("diagramm_speichern")->click();
    const auto fragen = u.dialoge.nur(TestDialoge::Art::datei);
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].titel, QStringLiteral("Diagramm speichern"));
    // The dialog's recorded text is the suggested file name, made from the page's name.
    EXPECT_EQ(fragen[0].text, QStringLiteral("FFA-Verlauf.png"));
    EXPECT_EQ(fenster->findChild<QLabel*>(QStringLiteral("meldung"))->text(),
              QStringLiteral("Diagramm gespeichert als '%1'").arg(png));

    // A PNG of the chart as shown, at twice its pixels: its points where the chart has them.
    EXPECT_EQ(anfang(u.ordner / "diagramm.png", 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    const QImage bild(png);
    ASSERT_FALSE(bild.isNull());
    // Twice the widget's size in pixels.
    EXPECT_EQ(bild.size(), diagramm()->size() * 2);
    const QPointF punkt = diagramm()->position(ms("02.01.2026 23:59:59"), 5.64) * 2;
    EXPECT_TRUE(nahe(bild.pixelColor(punkt.toPoint()), punktblau));

    // The same from the chart's context menu, as a PDF by the name's ending.
    u.dialoge.dateien.push_back(pdf);
    auto* aktion = diagramm()->findChild<QAction*>(QStringLiteral("diagramm_speichern"));
    ASSERT_TRUE(aktion);
    // The action is among the chart's own actions, the ones its context menu offers.
    EXPECT_TRUE(diagramm()->actions().contains(aktion));
    aktion->trigger();
    EXPECT_EQ(u.dialoge.nur(TestDialoge::Art::datei).size(), 2u);
    EXPECT_EQ(anfang(u.ordner / "diagramm.PDF", 5), QByteArray("%PDF-"));
    QProcess pdftotext;
    // Runs the pdftotext program, which must be installed, to print the PDF's text to standard
    // output; the check fails if it does not finish within 30 seconds. The words searched show
    // that labels and axis went into the PDF as text.
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString inhalt = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* text :
         {"% FFA", "2 bis 5 %", "über 5 %: erst saure Vorbehandlung", "05.01.", "2026"})
        EXPECT_TRUE(inhalt.contains(QString::fromUtf8(text))) << text << "\n"
                                                              << inhalt.toStdString();
    // No message dialog on success.
    EXPECT_TRUE(u.dialoge.nur(TestDialoge::Art::meldung).empty());
}

TEST_F(Verlaufsfenster_, DiagrammSpeichernAbgebrochenOderFehlgeschlagen) {
    ffa_log();
    oeffnen();
    // std::nullopt answers the dialog as cancelled.
    u.dialoge.dateien.push_back(std::nullopt);
    knopf("diagramm_speichern")->click();
    EXPECT_EQ(u.dialoge.nur(TestDialoge::Art::datei).size(), 1u);
    // The folder still holds one entry only: nothing was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(u.ordner.pfad()), {}), 1);

    // A folder that does not exist, so writing must fail.
    const QString ziel = QString::fromStdString((u.ordner / "fehlt" / "diagramm.png").string());
    u.dialoge.dateien.push_back(ziel);
    knopf("diagramm_speichern")->click();
    const auto meldungen = u.dialoge.nur(TestDialoge::Art::meldung);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].titel, QStringLiteral("Fehler !"));
    EXPECT_EQ(meldungen[0].text,
              QStringLiteral("Das Diagramm konnte nicht in die Datei '%1' geschrieben werden. "
                             "Bitte prüfen Sie, ob der Ordner beschreibbar ist und der "
                             "Datenträger noch Platz hat !")
                  .arg(ziel));
    // Saving does not create the missing folder, and the status message stays empty.
    EXPECT_FALSE(std::filesystem::exists(u.ordner / "fehlt"));
    EXPECT_TRUE(fenster->findChild<QLabel*>(QStringLiteral("meldung"))->text().isEmpty());
}

// --- The range of days ------------------------------------------------------------------------

TEST_F(Verlaufsfenster_, ZeitraumEngtTabelleUndDiagrammEin) {
    ffa_log();
    oeffnen();
    auto* von = in<QDateEdit>("ffa", "von");
    auto* bis = in<QDateEdit>("ffa", "bis");
    EXPECT_EQ(von->date(), QDate(2025, 12, 10));
    EXPECT_EQ(bis->date(), QDate(2026, 1, 15));

    struct Fall {
        QDate von, bis;
        std::vector<std::string> zeilen; // newest first
        const char* links;               // the chart's time axis
        const char* rechts;
        QString hinweis; // after "0 von 5 Einträgen angezeigt", over the chart
        QString diagrammhinweis;
    };
    // Worked: 02.01. to 09.01. takes both days whole, so the axis ends at 10.01. 00:00. With von
    // after bis, 10.01. and 09.01., the axis covers both days, 09.01. 00:00 to 11.01. 00:00, and
    // nothing is shown. A range without records keeps its axis and gives the reason, wording one
    // day with "am" and several with "vom … bis".
    const Fall faelle[] = {
        // Both days included, the whole of each.
        {QDate(2026, 1, 2),
         QDate(2026, 1, 9),
         {"09.01.2026 10:30:00", "09.01.2026 07:45:00", "02.01.2026 23:59:59"},
         "02.01.2026 00:00:00",
         "10.01.2026 00:00:00",
         {},
         {}},
        {QDate(2026, 1, 9),
         QDate(2026, 1, 9),
         {"09.01.2026 10:30:00", "09.01.2026 07:45:00"},
         "09.01.2026 00:00:00",
         "10.01.2026 00:00:00",
         {},
         {}},
        // Nothing in the range: the range all the same, and why nothing shows.
        {QDate(2026, 1, 3),
         QDate(2026, 1, 8),
         {},
         "03.01.2026 00:00:00",
         "09.01.2026 00:00:00",
         QStringLiteral(": keine Einträge vom 03.01.2026 bis 08.01.2026"),
         QStringLiteral("Keine Einträge im gewählten Zeitraum")},
        {QDate(2026, 1, 4),
         QDate(2026, 1, 4),
         {},
         "04.01.2026 00:00:00",
         "05.01.2026 00:00:00",
         QStringLiteral(": keine Einträge am 04.01.2026"),
         QStringLiteral("Keine Einträge im gewählten Zeitraum")},
        // "von" after "bis": nothing, over the days between, and said so.
        {QDate(2026, 1, 10),
         QDate(2026, 1, 9),
         {},
         "09.01.2026 00:00:00",
         "11.01.2026 00:00:00",
         QStringLiteral(": „von“ liegt nach „bis“"),
         QStringLiteral("Keine Einträge: „von“ liegt nach „bis“")},
        {QDate(2020, 1, 1),
         QDate(2025, 12, 10),
         {"10.12.2025 09:00:00"},
         "01.01.2020 00:00:00",
         "11.12.2025 00:00:00",
         {},
         {}},
    };
    for (const Fall& f : faelle) {
        // von is set before bis in each case; only the state after both is checked.
        von->setDate(f.von);
        bis->setDate(f.bis);
        const std::string name = f.von.toString().toStdString();
        EXPECT_EQ(reihenfolge(), f.zeilen) << name;
        // The chart shows the same records, oldest first.
        std::vector<double> zeiten;
        for (auto it = f.zeilen.rbegin(); it != f.zeilen.rend(); ++it)
            zeiten.push_back(ms(it->c_str()));
        std::vector<double> gezeigt;
        for (const Messreihe::Punkt& p : diagramm()->imBild())
            gezeigt.push_back(p.zeit);
        EXPECT_EQ(gezeigt, zeiten) << name;
        EXPECT_EQ(diagramm()->gesamt().links, ms(f.links)) << name;
        EXPECT_EQ(diagramm()->gesamt().rechts, ms(f.rechts)) << name;
        EXPECT_EQ(diagramm()->hinweis(), f.diagrammhinweis) << name;
        EXPECT_EQ(anzahl()->text(),
                  QStringLiteral("%1 von 5 Einträgen angezeigt").arg(f.zeilen.size()) + f.hinweis)
            << name;
        // Both buttons are enabled exactly when rows are shown.
        EXPECT_EQ(knopf("exportieren")->isEnabled(), !f.zeilen.empty());
        EXPECT_EQ(knopf("diagramm_speichern")->isEnabled(), !f.zeilen.empty());
    }

    // Typed as a user types a day: the field takes the digits section by section.
    bis->setDate(QDate(2026, 1, 9));
    von->setFocus(Qt::TabFocusReason);
    // Eight digits typed: two for the day, two for the month, four for the year.
    QTest::keyClicks(von, QStringLiteral("09012026"));
    EXPECT_EQ(von->date(), QDate(2026, 1, 9));
    EXPECT_EQ(reihenfolge().size(), 2u);

    // "alles" sets the fields back to the first and last day of the log.
    in<QPushButton>("ffa", "alles")->click();
    EXPECT_EQ(von->date(), QDate(2025, 12, 10));
    EXPECT_EQ(bis->date(), QDate(2026, 1, 15));
    EXPECT_EQ(reihenfolge().size(), 5u);
    EXPECT_EQ(diagramm()->imBild().size(), 5u);
}

// --- Export -----------------------------------------------------------------------------------

TEST_F(Verlaufsfenster_, ExportSchreibtDieGezeigtenSaetzeInIhrerReihenfolge) {
    ffa_log();
    oeffnen();
    in<QDateEdit>("ffa", "von")->setDate(QDate(2026, 1, 2));
    in<QDateEdit>("ffa", "bis")->setDate(QDate(2026, 1, 9));
    // Within that range sorted by result, the three rows are 0,4, 0,9 and 5,64.
    tabelle()->sortByColumn(Verlaufsmodell::ergebnis, Qt::AscendingOrder);

    const QString ziel = QString::fromStdString((u.ordner / "export.csv").string());
    u.dialoge.dateien.push_back(ziel);
    knopf("exportieren")->click();

    const auto fragen = u.dialoge.nur(TestDialoge::Art::datei);
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].titel, QStringLiteral("Verlauf exportieren"));
    EXPECT_EQ(fragen[0].text, QStringLiteral("FFA-Verlauf.csv"));
    EXPECT_TRUE(u.dialoge.nur(TestDialoge::Art::meldung).empty());
    // The file starts with the UTF-8 byte order mark; the header names each column with its unit,
    // fields are parted by semicolons with decimal commas, and lines end in CR LF. The rows follow
    // the table's sort, not the order of time.
    EXPECT_EQ(datei_bytes(u.ordner / "export.csv"),
              "\xEF\xBB\xBF"
              "Datum;Uhrzeit;Einwaage (g);Normalit\xC3\xA4t (mol/l);Titriermenge (ml);"
              "Ergebnis (% FFA)\r\n"
              "09.01.2026;10:30:00;10,5;0,1;1,5;0,4\r\n"
              "09.01.2026;07:45:00;12,5;0,05;8;0,9\r\n"
              "02.01.2026;23:59:59;20;0,1;40;5,64\r\n");
    EXPECT_EQ(fenster->findChild<QLabel*>(QStringLiteral("meldung"))->text(),
              QStringLiteral("3 Einträge exportiert nach '%1'").arg(ziel));
}

// A long export is written in pieces: every line once, in the order shown, across the pieces'
// seams.
TEST_F(Verlaufsfenster_, LangerExportSchreibtJedeZeileEinmal) {
    // 45000 records plus the damaged "Notizen" section.
    langes_log(45'000);
    oeffnen();
    bis_gelesen();
    tabelle()->sortByColumn(Verlaufsmodell::datum, Qt::AscendingOrder);
    const QString ziel = QString::fromStdString((u.ordner / "lang.csv").string());
    u.dialoge.dateien.push_back(ziel);
    knopf("exportieren")->click();
    const std::string csv = datei_bytes(u.ordner / "lang.csv");
    // One header line plus 45000 record lines; the damaged section is not exported.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 45'001);
    // Skips n line ends from the start and returns line n with its CR LF.
    const auto zeile = [&csv](std::size_t n) { // counted from 0, the header line being 0
        std::size_t anfang = 0;
        for (std::size_t i = 0; i < n; ++i)
            anfang = csv.find('\n', anfang) + 1;
        return csv.substr(anfang, csv.find('\n', anfang) + 1 - anfang);
    };
    EXPECT_EQ(zeile(1), "01.01.2020;00:00:00;10;0,1;10;2,82\r\n");
    // Records 20,000 and 20,001 (counted from 1): 19,999 and 20,000 hours after the first.
    EXPECT_EQ(zeile(20'000), "22.06.2022;07:00:00;10;0,1;10;2,82\r\n");
    EXPECT_EQ(zeile(20'001), "22.06.2022;08:00:00;10;0,1;10;2,82\r\n");
    // The last record, i = 44999, on 27.07.2025 at 23:00, with its result 4,5.
    EXPECT_EQ(zeile(45'000), "27.07.2025;23:00:00;10;0,1;10;4,5\r\n");
    EXPECT_EQ(fenster->findChild<QLabel*>(QStringLiteral("meldung"))->text(),
              QStringLiteral("45000 Einträge exportiert nach '%1'").arg(ziel));
}

TEST_F(Verlaufsfenster_, ExportDerKatalysatorSeite) {
    log("kat.ini", {{"06.12.2026 14:05:09", "1", "0,1", "10", "5,61"}});
    oeffnen();
    // The catalyst page in front: the one export button serves it.
    fenster->findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(1);
    u.dialoge.dateien.push_back(QString::fromStdString((u.ordner / "kat.csv").string()));
    knopf("exportieren")->click();
    ASSERT_EQ(u.dialoge.nur(TestDialoge::Art::datei).size(), 1u);
    EXPECT_EQ(u.dialoge.nur(TestDialoge::Art::datei)[0].text,
              QStringLiteral("Katalysator-Verlauf.csv"));
    // The same layout as the FFA export, the unit in the last header being % KOH.
    EXPECT_EQ(datei_bytes(u.ordner / "kat.csv"),
              "\xEF\xBB\xBF"
              "Datum;Uhrzeit;Einwaage (g);Normalit\xC3\xA4t (mol/l);Titriermenge (ml);"
              "Ergebnis (% KOH)\r\n"
              "06.12.2026;14:05:09;1;0,1;10;5,61\r\n");
}

TEST_F(Verlaufsfenster_, AbgebrochenerExportSchreibtNichts) {
    ffa_log();
    oeffnen();
    u.dialoge.dateien.push_back(std::nullopt);
    knopf("exportieren")->click();
    EXPECT_EQ(u.dialoge.nur(TestDialoge::Art::datei).size(), 1u);
    EXPECT_TRUE(u.dialoge.nur(TestDialoge::Art::meldung).empty());
    // Cancelled: no file, no message.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(u.ordner.pfad()), {}), 1);
}

TEST_F(Verlaufsfenster_, FehlgeschlagenerExportWirdGemeldetUndLaesstDieDateiStehen) {
    ffa_log();
    oeffnen();
    struct Fall {
        const char* name;
        std::filesystem::path ziel;
    };
    // A folder named like a CSV file, so writing to that path must fail.
    std::filesystem::create_directory(u.ordner / "ordner.csv");
    const Fall faelle[] = {
        {"OrdnerFehlt", u.ordner / "fehlt" / "export.csv"},
        {"ZielIstEinOrdner", u.ordner / "ordner.csv"},
    };
    for (const Fall& f : faelle) {
        // Clears the recorded calls so each case counts only its own dialogs.
        u.dialoge.aufrufe.clear();
        const QString ziel = QString::fromStdString(f.ziel.string());
        u.dialoge.dateien.push_back(ziel);
        knopf("exportieren")->click();
        const auto meldungen = u.dialoge.nur(TestDialoge::Art::meldung);
        ASSERT_EQ(meldungen.size(), 1u) << f.name;
        EXPECT_EQ(meldungen[0].titel, QStringLiteral("Fehler !"));
        EXPECT_EQ(meldungen[0].text,
                  QStringLiteral("Der Verlauf konnte nicht in die Datei '%1' geschrieben werden. "
                                 "Bitte prüfen Sie, ob der Ordner beschreibbar ist und der "
                                 "Datenträger noch Platz hat !")
                      .arg(ziel));
        EXPECT_TRUE(fenster->findChild<QLabel*>(QStringLiteral("meldung"))->text().isEmpty());
    }
    EXPECT_FALSE(std::filesystem::exists(u.ordner / "fehlt"));
    // The folder in the way stays a folder: the failed export does not replace it.
    EXPECT_TRUE(std::filesystem::is_directory(u.ordner / "ordner.csv"));
}

// --- Keyboard, screen reader, colours -----------------------------------------------------------

TEST_F(Verlaufsfenster_, TabFuehrtDurchAlleBedienelemente) {
    ffa_log();
    oeffnen();
    std::vector<QString> folge;
    QWidget* start = QApplication::focusWidget();
    ASSERT_TRUE(start);
    // Fourteen Tab presses from the first focus, each sent to whatever has the focus then; only
    // that each named control is reached at least once is checked, not the order.
    for (int i = 0; i < 14; ++i) {
        QWidget* w = QApplication::focusWidget();
        folge.push_back(w->objectName());
        QTest::keyClick(w, Qt::Key_Tab);
    }
    for (const char* name : {"von", "bis", "alles", "tabelle", "diagramm", "exportieren",
                             "diagramm_speichern", "zurück"})
        EXPECT_NE(std::find(folge.begin(), folge.end(), QString::fromUtf8(name)), folge.end())
            << name;
}

TEST_F(Verlaufsfenster_, StrgTabWechseltDieSeite) {
    ffa_log();
    oeffnen();
    auto* seiten = fenster->findChild<QTabWidget*>(QStringLiteral("seiten"));
    tabelle()->setFocus();
    // Ctrl+Tab moves to the next page; from the last it goes back to the first.
    QTest::keyClick(tabelle(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(seiten->currentIndex(), 1);
    // Sent to whatever has the focus after the page change.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(seiten->currentIndex(), 0);
}

TEST_F(Verlaufsfenster_, ReturnAufExportierenExportiert) {
    ffa_log();
    oeffnen();
    u.dialoge.dateien.push_back(std::nullopt);
    knopf("exportieren")->setFocus();
    // Return on a focused button presses it; the queued nullopt cancels the dialog it opens.
    QTest::keyClick(knopf("exportieren"), Qt::Key_Return);
    EXPECT_EQ(u.dialoge.nur(TestDialoge::Art::datei).size(), 1u);
}

// Alt and the underlined letter press the bottom buttons, as on every button of the window.
TEST_F(Verlaufsfenster_, AltBuchstabeDrueckenDieKnoepfeUnten) {
    struct Fall {
        Qt::Key taste;
        const char* frage;
    };
    const Fall faelle[] = {{Qt::Key_D, "Diagramm speichern"}, {Qt::Key_E, "Verlauf exportieren"}};
    ffa_log();
    // Counts dialogs over both cases, as the recorded calls are not cleared between them.
    std::size_t gefragt = 0;
    for (const Fall& f : faelle) {
        oeffnen();
        u.dialoge.dateien.push_back(std::nullopt);
        // Sent to the window's native window handle, as a real key press comes in.
        QTest::keyClick(fenster->windowHandle(), f.taste, Qt::AltModifier);
        // A mnemonic presses its button as a click seen on the screen, a moment later.
        QTest::qWaitFor([&] { return u.dialoge.nur(TestDialoge::Art::datei).size() > gefragt; },
                        2000);
        const auto fragen = u.dialoge.nur(TestDialoge::Art::datei);
        ASSERT_EQ(fragen.size(), ++gefragt) << f.frage;
        EXPECT_EQ(fragen.back().titel, QString::fromUtf8(f.frage));
        delete fenster;
    }
}

// Run by the test below in a program of its own on a screen it chose; skipped otherwise.
TEST_F(Verlaufsfenster_, LiegtImFreienBereichDiesesBildschirms) {
    // Set only by the test that starts this program as a subprocess; a normal run skips.
    if (qEnvironmentVariableIsEmpty("KARVOLEN_BILDSCHIRMPROBE"))
        GTEST_SKIP() << "nur im Bildschirmtest";
    ffa_log();
    oeffnen();
    // The screen's available geometry leaves out panels and task bars; the frame geometry includes
    // the window frame.
    const QRect frei = fenster->screen()->availableGeometry();
    EXPECT_TRUE(frei.contains(fenster->frameGeometry()))
        << fenster->frameGeometry().bottom() << " " << frei.bottom();
    for (const char* name : {"exportieren", "diagramm_speichern", "zurück"}) {
        QPushButton* k = knopf(name);
        ASSERT_NE(k, nullptr) << name;
        EXPECT_TRUE(frei.contains(QRect(k->mapToGlobal(QPoint(0, 0)), k->size()))) << name;
    }
}

// On a laptop's 1366 x 768 screen the window, at its usual place, lies wholly inside the
// screen's free area, its bottom buttons included, where its usual size would reach below.
TEST(VerlaufsfensterBildschirm, LiegtAufEinemLaptopGanzImFreienBereich) {
    // Writes a screen description for Qt's offscreen platform, one 1366 by 768 screen at 96 dpi
    // with window frames, and starts this same program on it with only the probe test selected.
    Testordner ordner;
    const auto konfiguration = ordner / "bildschirm.json";
    datei_schreiben(konfiguration,
                    "{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"laptop\", "
                    "\"x\": 0, \"y\": 0, \"width\": 1366, \"height\": 768, "
                    "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    QProcess probe;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"),
                    QStringLiteral("offscreen:configfile=") +
                        QString::fromStdString(konfiguration.string()));
    // Lets the probe test run rather than skip.
    umgebung.insert(QStringLiteral("KARVOLEN_BILDSCHIRMPROBE"), QStringLiteral("1"));
    probe.setProcessEnvironment(umgebung);
    // Error output is merged in, so a failure shows all the probe printed.
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=Verlaufsfenster_.LiegtImFreienBereichDiesesBildschirms")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(probe.readAll());
    EXPECT_EQ(probe.exitCode(), 0) << ausgabe.toStdString();
    // A skipped probe would also exit with 0; only a passed test prints this line, so it proves
    // the probe ran.
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("[  PASSED  ] 1 test"))) << ausgabe.toStdString();
}

TEST_F(Verlaufsfenster_, BedienelementeHabenNamenFuerDenBildschirmleser) {
    ffa_log();
    oeffnen();
    EXPECT_EQ(tabelle()->accessibleName(), QStringLiteral("Einträge der FFA-Titrationen"));
    EXPECT_EQ(tabelle("kat")->accessibleName(),
              QStringLiteral("Einträge der Katalysator-Titrationen"));
    EXPECT_EQ(in<QDateEdit>("ffa", "von")->accessibleName(), QStringLiteral("FFA Zeitraum von"));
    EXPECT_EQ(in<QDateEdit>("ffa", "bis")->accessibleName(), QStringLiteral("FFA Zeitraum bis"));
    EXPECT_EQ(diagramm()->accessibleName(),
              QStringLiteral("Diagramm der Ergebnisse über die Zeit"));
    // The chart's description sums up what it shows: the count, first and last day, and the least
    // and greatest result.
    EXPECT_EQ(diagramm()->accessibleDescription(),
              QStringLiteral("5 Ergebnisse vom 10.12.2025 bis 15.01.2026, kleinstes 0,4 % FFA, "
                             "größtes 5,64 % FFA"));
    // The status line is read out as it is shown.
    EXPECT_EQ(anzahl()->accessibleName(), anzahl()->text());
    // The chart takes the focus for its keys, by Tab and by a click.
    EXPECT_EQ(diagramm()->focusPolicy(), Qt::StrongFocus);
    // The & makes Alt+D press the button; the "…" says a dialog follows.
    EXPECT_EQ(knopf("diagramm_speichern")->text(), QStringLiteral("&Diagramm speichern …"));
}

// A screen reader names the row of tabs and each tab by what it holds, whichever page is in
// front: the row is not called after the page shown.
TEST_F(Verlaufsfenster_, SeitenreiterHabenIhreEigenenNamen) {
    ffa_log();
    oeffnen();
    auto* seiten = fenster->findChild<QTabWidget*>(QStringLiteral("seiten"));
    for (const int vorne : {0, 1, 0}) {
        seiten->setCurrentIndex(vorne);
        // The tab bar's accessible interface, asked again after each page change.
        QAccessibleInterface* reihe = QAccessible::queryAccessibleInterface(seiten->tabBar());
        ASSERT_NE(reihe, nullptr);
        EXPECT_EQ(reihe->role(), QAccessible::PageTabList);
        EXPECT_EQ(reihe->text(QAccessible::Name), QStringLiteral("Seiten: FFA und Katalysator"))
            << vorne;
        const QString reiter[] = {QStringLiteral("FFA-Titrationen"),
                                  QStringLiteral("Katalysator-Titrationen")};
        for (int i = 0; i < 2; ++i) {
            QAccessibleInterface* r = reihe->child(i);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->role(), QAccessible::PageTab);
            EXPECT_EQ(r->text(QAccessible::Name), reiter[i]) << vorne << " " << i;
            // Only the tab in front is selected.
            EXPECT_EQ(r->state().selected, i == vorne) << vorne << " " << i;
            EXPECT_EQ(r->parent(), reihe);
            EXPECT_EQ(reihe->indexOfChild(r), i);
            // The page behind each tab is named the same.
            EXPECT_EQ(seiten->widget(i)->accessibleName(), reiter[i]);
        }
        // What a sighted user reads on the tabs stays.
        EXPECT_EQ(seiten->tabText(0), QStringLiteral("FFA"));
        EXPECT_EQ(seiten->tabText(1), QStringLiteral("Katalysator"));
    }
    // A screen reader's press on a tab brings its page to the front.
    QAccessibleInterface* reihe = QAccessible::queryAccessibleInterface(seiten->tabBar());
    QAccessibleActionInterface* druecken = reihe->child(1)->actionInterface();
    ASSERT_NE(druecken, nullptr);
    // The press action as a screen reader would use it.
    druecken->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(seiten->currentIndex(), 1);
    EXPECT_TRUE(reihe->child(1)->state().selected);
    EXPECT_FALSE(reihe->child(0)->state().selected);
}

TEST_F(Verlaufsfenster_, SchwarzeSchriftAufGrauAuchUnterDunklemSchema) {
    ffa_log();
    const QPalette vorher = QApplication::palette();
    QPalette dunkel = vorher;
    for (auto rolle : {QPalette::Window, QPalette::Base, QPalette::Button})
        dunkel.setColor(rolle, QColor(40, 40, 40));
    for (auto rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dunkel.setColor(rolle, QColor(230, 230, 230));
    // A dark scheme applied to the whole application before the window opens.
    QApplication::setPalette(dunkel);
    oeffnen();
    const QColor schwarz(0, 0, 0);
    // Each of these keeps black text in all three roles, whatever the application palette.
    for (QWidget* w : std::initializer_list<QWidget*>{fenster, tabelle(), anzahl(), knopf("zurück"),
                                                      in<QDateEdit>("ffa", "von")}) {
        EXPECT_EQ(w->palette().color(QPalette::WindowText), schwarz)
            << w->objectName().toStdString();
        EXPECT_EQ(w->palette().color(QPalette::Text), schwarz) << w->objectName().toStdString();
        EXPECT_EQ(w->palette().color(QPalette::ButtonText), schwarz)
            << w->objectName().toStdString();
    }
    // Its own fixed colours: grey window, white table base.
    EXPECT_EQ(fenster->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(tabelle()->palette().color(QPalette::Base), QColor(Qt::white));
    // The chart draws its own fixed colours: light grey around a white area, black axes.
    auto* seiten = fenster->findChild<QTabWidget*>(QStringLiteral("seiten"));
    for (const char* seite : {"ffa", "kat"}) {
        seiten->setCurrentWidget(fenster->findChild<QWidget*>(QString::fromUtf8(seite)));
        Verlaufsdiagramm* d = diagramm(seite);
        const QImage bild = d->grab().toImage();
        const QRectF f = d->zeichenflaeche();
        // Pixel (2, 2) lies in the light grey margin; the drawing area's left edge at mid-height
        // is the black axis.
        EXPECT_TRUE(nahe(bild.pixelColor(2, 2), QColor(236, 236, 236))) << seite;
        EXPECT_TRUE(nahe(
            bild.pixelColor(QPoint(static_cast<int>(f.left()), static_cast<int>(f.center().y()))),
            QColor(0, 0, 0)))
            << seite;
    }
    const QImage kat = diagramm("kat")->grab().toImage();
    // The catalyst chart, without bands, is white where no record is.
    EXPECT_TRUE(nahe(farbe_bei(*diagramm("kat"), kat, ms("06.12.2026 19:30:00"), 0.5),
                     QColor(255, 255, 255)));
    // Only non-fatal checks and helper calls lie between setting and restoring the palette, so it
    // is always put back before later tests run.
    QApplication::setPalette(vorher);
}

} // namespace

/*
 * Tests the backup object Sicherung against a batch journal (Chargenbuch) kept as the SQLite file
 * chargen.db in write-ahead-log mode. Each fixture test gets its own temporary folder, a journal
 * in "daten" and a Sicherung on that same folder. It saves batches through the journal, then calls
 * anlegen, taeglich, zuruecklegen or pruefen. Results are checked on disk and through separate
 * connections (Andere) opened on the copies. Backup folders are named from date and minute. A
 * second one in the same minute gets "-2". How many are kept and where they go come from the
 * choice written by sicherungswahl_schreiben.
 */
#include "journal/Sicherung.h"

#include "journal/Chargenbuch.h"
#include "tests/support/Testordner.h"
#include "tests/support/beispielcharge.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Starts from the sample batch and changes only its number, so each batch a test saves is told
// apart by that number.
Charge charge_mit(const std::string& nummer) {
    Charge c = beispielcharge();
    c.nummer = nummer;
    return c;
}

// A connection of the test's own, as another program would have one.
class Andere {
public:
    // The static counter gives each connection its own name ("andere-1", "andere-2", ...), so
    // several can be open at once, as in the test that opens three. The options are passed
    // through, so a copy can be opened with QSQLITE_OPEN_READONLY and is not written to while it
    // is checked.
    explicit Andere(const fs::path& datei, const QString& optionen = {}) {
        static int zaehler = 0;
        m_name = QStringLiteral("andere-%1").arg(++zaehler);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QString::fromStdString(datei.string()));
        db.setConnectOptions(optionen);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    // The inner block destroys the QSqlDatabase handle before removeDatabase, because Qt warns and
    // leaves the connection in place while a handle to it still exists.
    ~Andere() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // A failing statement is recorded together with the driver's error text, and the test goes on;
    // the caller may check the returned flag.
    bool ausfuehren(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        const bool ok = q.exec(sql);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }
    // Returns column 0 of the first row. If the query fails or yields no row, the invalid value
    // converts to 0, so the comparison that follows fails as well.
    long long zahl(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return q.value(0).toLongLong();
    }

private:
    QString m_name;
};

// Members are initialised in declaration order, so t exists before daten is derived from it, and
// daten before the journal and the backup use it. The journal sits in a unique_ptr so a test can
// close it with reset() before restoring.
class Sichern : public testing::Test {
protected:
    Testordner t;
    fs::path daten = t / "daten";
    std::unique_ptr<Chargenbuch> buch = std::make_unique<Chargenbuch>(daten);
    Sicherung sicherung{daten};

    // The assertion returns only from this helper; the calling test carries on after a failed
    // save.
    void speichern(const std::string& nummer) {
        Charge c = charge_mit(nummer);
        ASSERT_TRUE(buch->speichern(c)) << buch->fehler().toStdString();
    }
};

// Two batches and a log file with CRLF line ends are backed up at 07:12:45.
TEST_F(Sichern, KopieEnthaeltWasNurImVorschreibprotokollSteht) {
    speichern("2026-001");
    speichern("2026-002");
    datei_schreiben(daten / "ffa.ini", "[06.12.2026 14:05:09]\r\nEinwaage=2\r\n");
    // The batches are in the WAL so far, not in chargen.db itself.
    ASSERT_TRUE(fs::exists(daten / "chargen.db-wal"));

    // "13.12.2026" and "07:12:45" become the folder "2026-12-13_0712": the date is reordered to
    // year-month-day and the seconds are dropped.
    const std::optional<fs::path> ordner = sicherung.anlegen(*buch, "13.12.2026", "07:12:45");

    ASSERT_TRUE(ordner) << sicherung.fehler().toStdString();
    EXPECT_TRUE(sicherung.fehler().isEmpty());
    EXPECT_EQ(*ordner, daten / "Sicherungen" / "2026-12-13_0712");
    // pruefen yields no value for a copy that passes, and a message for one that does not (see the
    // last test of this group).
    EXPECT_EQ(Sicherung::pruefen(*ordner / "chargen.db"), std::nullopt);
    EXPECT_FALSE(fs::exists(*ordner / "chargen.db.neu"));
    EXPECT_EQ(datei_bytes(*ordner / "ffa.ini"), "[06.12.2026 14:05:09]\r\nEinwaage=2\r\n");
    // Nothing beside the copy: it was checked without a lock or log file.
    EXPECT_FALSE(fs::exists(*ordner / "chargen.db-wal"));
    EXPECT_FALSE(fs::exists(*ordner / "chargen.db-shm"));
    {
        Andere kopie(*ordner / "chargen.db", QStringLiteral("QSQLITE_OPEN_READONLY"));
        // Both rows are found in the copy although they were only in the WAL of the original, and
        // the copy keeps the journal's application_id.
        EXPECT_EQ(kopie.zahl(QStringLiteral("SELECT count(*) FROM charge")), 2);
        EXPECT_EQ(kopie.zahl(QStringLiteral("PRAGMA application_id")),
                  Chargenbuch::anwendungskennung);
    }
    // The journal goes on as before.
    speichern("2026-003");
}

// The other connection takes the write lock with BEGIN IMMEDIATE and leaves one insert and one
// update uncommitted while the first backup is made.
TEST_F(Sichern, WaehrendEinAnderesProgrammSchreibtGiltDerStandVorSeinerTransaktion) {
    speichern("2026-001");
    Andere andere(daten / "chargen.db");
    andere.ausfuehren(QStringLiteral("BEGIN IMMEDIATE"));
    andere.ausfuehren(QStringLiteral("INSERT INTO charge (nummer, datum) VALUES ('fremd', "
                                     "'2026-12-13')"));
    andere.ausfuehren(QStringLiteral("UPDATE charge SET oelquelle = 'halb' WHERE nummer = "
                                     "'2026-001'"));

    // The backup succeeds while the foreign write transaction is still open.
    const std::optional<fs::path> vorher = sicherung.anlegen(*buch, "13.12.2026", "07:12:00");
    andere.ausfuehren(QStringLiteral("COMMIT"));
    // 07:12:00 and 07:12:30 fall in the same minute, so the second folder is "2026-12-13_0712-2".
    const std::optional<fs::path> nachher = sicherung.anlegen(*buch, "13.12.2026", "07:12:30");

    ASSERT_TRUE(vorher) << sicherung.fehler().toStdString();
    ASSERT_TRUE(nachher) << sicherung.fehler().toStdString();
    EXPECT_EQ(nachher->filename(), "2026-12-13_0712-2");
    Andere alt(*vorher / "chargen.db", QStringLiteral("QSQLITE_OPEN_READONLY"));
    // The earlier copy has the one committed row and no 'halb'; the later one has the foreign row
    // and the update as well.
    EXPECT_EQ(alt.zahl(QStringLiteral("SELECT count(*) FROM charge")), 1);
    EXPECT_EQ(alt.zahl(QStringLiteral("SELECT count(*) FROM charge WHERE oelquelle = 'halb'")), 0);
    Andere neu(*nachher / "chargen.db", QStringLiteral("QSQLITE_OPEN_READONLY"));
    EXPECT_EQ(neu.zahl(QStringLiteral("SELECT count(*) FROM charge")), 2);
    EXPECT_EQ(neu.zahl(QStringLiteral("SELECT count(*) FROM charge WHERE oelquelle = 'halb'")), 1);
}

// An empty folder in the choice means the default folder daten/Sicherungen, and 2 is the number of
// backups to keep.
TEST_F(Sichern, DieAeltestenUeberDerGewaehltenAnzahlGehen) {
    speichern("2026-001");
    ASSERT_TRUE(sicherungswahl_schreiben(daten, {{}, 2}));
    for (const char* zeit : {"07:10:00", "07:11:00", "07:12:00"})
        ASSERT_TRUE(sicherung.anlegen(*buch, "13.12.2026", zeit));
    // The list is newest first; after the third backup the oldest, 0710, is removed, so only two
    // remain.
    EXPECT_EQ(sicherungen(daten / "Sicherungen"),
              (std::vector<std::string>{"2026-12-13_0712", "2026-12-13_0711"}));
}

TEST_F(Sichern, InDenGewaehltenOrdner) {
    speichern("2026-001");
    ASSERT_TRUE(sicherungswahl_schreiben(daten, {t / "stick" / "Chargenbuch", 10}));
    const std::optional<fs::path> ordner = sicherung.anlegen(*buch, "13.12.2026", "07:12:45");
    ASSERT_TRUE(ordner);
    // With a chosen folder the backup goes there and the default folder is not even created.
    EXPECT_EQ(*ordner, t / "stick" / "Chargenbuch" / "2026-12-13_0712");
    EXPECT_FALSE(fs::exists(daten / "Sicherungen"));
}

TEST_F(Sichern, OrdnerNichtAnlegbarIstEinFehlschlag) {
    speichern("2026-001");
    // A stick that is not there: a file stands where its folder would be.
    datei_schreiben(t / "Datei", "x");
    // Creating the folder fails because a file occupies one of its parent paths.
    ASSERT_TRUE(sicherungswahl_schreiben(daten, {t / "Datei" / "Sicherungen", 10}));

    EXPECT_EQ(sicherung.anlegen(*buch, "13.12.2026", "07:12:45"), std::nullopt);
    EXPECT_TRUE(sicherung.fehler().startsWith(QStringLiteral("Die Sicherung in den Ordner")))
        << sicherung.fehler().toStdString();
    // The file in the way is left exactly as it was.
    EXPECT_EQ(datei_bytes(t / "Datei"), "x");
}

TEST_F(Sichern, EinmalAmTagVorDerErstenAenderung) {
    QString datum = QStringLiteral("13.12.2026");
    int aufrufe = 0;
    // The journal calls this before each change, so it runs once per save (aufrufe becomes 2),
    // while taeglich makes only one backup for the day.
    buch->vorAenderung([&] {
        ++aufrufe;
        sicherung.taeglich(*buch, datum, QStringLiteral("07:12:45"));
    });
    speichern("2026-001");
    speichern("2026-002");
    EXPECT_EQ(aufrufe, 2);
    // The first backup of the day holds the journal as it was before the day's first change:
    // a new journal without a batch.
    ASSERT_EQ(sicherungen(daten / "Sicherungen"), std::vector<std::string>{"2026-12-13_0712"});
    {
        Andere kopie(daten / "Sicherungen/2026-12-13_0712/chargen.db",
                     QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The copy is empty because the callback ran before the first save took place.
        EXPECT_EQ(kopie.zahl(QStringLiteral("SELECT count(*) FROM charge")), 0);
    }
    // The lambda captures datum by reference, so the next change, here a delete, runs the daily
    // backup for the 14th.
    datum = QStringLiteral("14.12.2026");
    ASSERT_TRUE(buch->loeschen(buch->liste()->front().id));
    EXPECT_EQ(sicherungen(daten / "Sicherungen"),
              (std::vector<std::string>{"2026-12-14_0712", "2026-12-13_0712"}));
    // A program started again on a day that has its backup makes no second one.
    Sicherung neu_gestartet(daten);
    // A fresh object with no memory of earlier calls still finds the day's backup and reports
    // success; otherwise a folder "2026-12-14_1800" would have appeared.
    EXPECT_TRUE(neu_gestartet.taeglich(*buch, datum, QStringLiteral("18:00:00")));
    EXPECT_EQ(sicherungen(daten / "Sicherungen").size(), 2u);
}

TEST_F(Sichern, FehlgeschlageneTaeglicheSicherungWirdAmSelbenTagNichtWiederholt) {
    speichern("2026-001");
    datei_schreiben(t / "Datei", "x");
    ASSERT_TRUE(sicherungswahl_schreiben(daten, {t / "Datei" / "Sicherungen", 10}));
    // The folder cannot be created, so the daily backup reports failure and leaves a message.
    EXPECT_FALSE(
        sicherung.taeglich(*buch, QStringLiteral("13.12.2026"), QStringLiteral("07:12:45")));
    EXPECT_FALSE(sicherung.fehler().isEmpty());
    // A later call on the same day returns true without another attempt.
    EXPECT_TRUE(
        sicherung.taeglich(*buch, QStringLiteral("13.12.2026"), QStringLiteral("07:30:00")));
    // The next day it is tried again.
    ASSERT_TRUE(sicherungswahl_schreiben(daten, {{}, 10}));
    EXPECT_TRUE(
        sicherung.taeglich(*buch, QStringLiteral("14.12.2026"), QStringLiteral("07:00:00")));
    // Only the 14th's backup is in the default folder, since the 13th's went to the failed path.
    EXPECT_EQ(sicherungen(daten / "Sicherungen"), std::vector<std::string>{"2026-12-14_0700"});
}

TEST_F(Sichern, ZuruecklegenBringtDenGesichertenStand) {
    speichern("2026-001");
    datei_schreiben(daten / "ffa.ini", "ffa alt");
    const std::optional<fs::path> ordner = sicherung.anlegen(*buch, "13.12.2026", "07:12:45");
    ASSERT_TRUE(ordner);
    speichern("2026-002");
    datei_schreiben(daten / "ffa.ini", "ffa neu");

    // The journal's own object closes the file for the exchange and opens the copy.
    ASSERT_TRUE(buch->geschlossen([&] {
        // The arguments are the backup folder's name, whether to restore the log files too, and
        // the stamp used to name the file the current journal is moved to.
        return sicherung.zuruecklegen("2026-12-13_0712", false, "2026-12-13_0800");
    })) << sicherung.fehler().toStdString();
    // With the logs flag false, ffa.ini keeps its newer text.
    EXPECT_EQ(datei_bytes(daten / "ffa.ini"), "ffa neu");
    // The journal as it stood before the restore is kept as chargen-vorher-<stamp>.db and still
    // holds both batches.
    EXPECT_EQ(sicherung.beiseite(), daten / "chargen-vorher-2026-12-13_0800.db");
    {
        Andere vorher(sicherung.beiseite(), QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_EQ(vorher.zahl(QStringLiteral("SELECT count(*) FROM charge")), 2);
    }
    // After the exchange the journal is open again on the restored copy and accepts writes.
    ASSERT_TRUE(buch->schreibbar()) << buch->zustandsmeldung().toStdString();
    const std::optional<std::vector<Chargenzeile>> zeilen = buch->liste();
    ASSERT_TRUE(zeilen);
    std::vector<std::string> liste;
    for (const Chargenzeile& z : *zeilen)
        liste.push_back(z.nummer);
    EXPECT_EQ(liste, std::vector<std::string>{"2026-001"});
    speichern("2026-003");

    // Closing the journal here lets the second restore run outside geschlossen.
    buch.reset();
    ASSERT_TRUE(sicherung.zuruecklegen("2026-12-13_0712", true, "2026-12-13_0800"));
    // A set-aside file with that stamp already exists, so this one gets "-2".
    EXPECT_EQ(sicherung.beiseite(), daten / "chargen-vorher-2026-12-13_0800-2.db");
    // With the logs flag true, ffa.ini is taken back from the backup.
    EXPECT_EQ(datei_bytes(daten / "ffa.ini"), "ffa alt");
    Chargenbuch wieder(daten);
    EXPECT_EQ(wieder.liste()->size(), 1u);
}

TEST_F(Sichern, ZuruecklegenVerweigertEinOffenesChargenbuchUndEineSchlechteKopie) {
    speichern("2026-001");
    ASSERT_TRUE(sicherung.anlegen(*buch, "13.12.2026", "07:12:45"));
    speichern("2026-002");
    const std::string vorher = datei_bytes(daten / "chargen.db");

    // Still open in this program (and so in WAL mode with its log beside it).
    EXPECT_FALSE(sicherung.zuruecklegen("2026-12-13_0712", false, "2026-12-13_0800"));
    // The open journal keeps its WAL and lock files beside chargen.db, and the restore is refused
    // with a message naming another program.
    EXPECT_TRUE(sicherung.fehler().contains(QStringLiteral("von einem anderen Programm")))
        << sicherung.fehler().toStdString();
    // A refused restore leaves the journal file byte for byte as it was.
    EXPECT_EQ(datei_bytes(daten / "chargen.db"), vorher);

    buch.reset();
    const std::string geschlossen = datei_bytes(daten / "chargen.db");
    // The replacement starts with SQLite's 16-byte header followed by 4080 filler bytes, 4096 in
    // all: a file that looks like a database only by its header.
    datei_schreiben(daten / "Sicherungen/2026-12-13_0712/chargen.db",
                    std::string("SQLite format 3\0", 16) + std::string(4080, 'x'));
    EXPECT_FALSE(sicherung.zuruecklegen("2026-12-13_0712", false, "2026-12-13_0800"));
    // The message gives the backup's date and time from its folder name: "2026-12-13_0712" becomes
    // "13.12.2026 07:12".
    EXPECT_TRUE(sicherung.fehler().startsWith(
        QStringLiteral("Die Sicherung vom 13.12.2026 07:12 wurde nicht wiederhergestellt.")))
        << sicherung.fehler().toStdString();
    // A failed check also leaves the closed journal untouched.
    EXPECT_EQ(datei_bytes(daten / "chargen.db"), geschlossen);
}

TEST(SicherungPruefen, FremdeDatenbankIstKeinChargenbuch) {
    Testordner t;
    {
        // The block closes and removes the connection before pruefen opens the file.
        Andere fremd(t / "fremd.db");
        fremd.ausfuehren(QStringLiteral("CREATE TABLE x (y)"));
    }
    // A valid SQLite file without the journal's marks is rejected, and a missing file gets its own
    // message.
    EXPECT_EQ(Sicherung::pruefen(t / "fremd.db"),
              QStringLiteral("Die Kopie ist kein Chargenbuch dieses Programms."));
    EXPECT_EQ(Sicherung::pruefen(t / "fehlt.db"),
              QStringLiteral("Die Kopie des Chargenbuchs fehlt."));
}

} // namespace

namespace {

// A journal that may only be read (a folder without write permission) is backed up all the
// same, into a folder that may be written.
TEST(SicherungSchreibgeschuetzt, WirdTrotzdemGesichert) {
    Testordner t;
    const fs::path daten = t / "daten";
    {
        // The first journal writes one batch and is closed at the end of the block, before the
        // file and folder are made read-only.
        Chargenbuch buch(daten);
        Charge c = charge_mit("2026-001");
        ASSERT_TRUE(buch.speichern(c));
    }
    ASSERT_TRUE(sicherungswahl_schreiben(daten, {t / "stick", 10}));
    schreibschutz(daten / "chargen.db");
    schreibschutz(daten);
    Chargenbuch buch(daten);
    ASSERT_TRUE(buch.offen());
    // The journal opens on the protected file but reports that it cannot be written.
    ASSERT_FALSE(buch.schreibbar());
    Sicherung sicherung(daten);
    // The backup still succeeds, into the writable folder chosen above.
    const std::optional<fs::path> ordner = sicherung.anlegen(buch, "13.12.2026", "07:12:45");
    ASSERT_TRUE(ordner) << sicherung.fehler().toStdString();
    Andere kopie(*ordner / "chargen.db", QStringLiteral("QSQLITE_OPEN_READONLY"));
    EXPECT_EQ(kopie.zahl(QStringLiteral("SELECT count(*) FROM charge")), 1);
}

} // namespace

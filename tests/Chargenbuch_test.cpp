#include "journal/Chargenbuch.h"
#include "journal/Grenzwertbuch.h"
#include "journal/Preisliste.h"

#include "calc/titration.h"
#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/Ordnernamen.h"
#include "tests/support/Testordner.h"
#include "tests/support/beispielcharge.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The sample batch as the window stores it: every field filled, the stages computed.
Charge volle_charge(const std::string& nummer = "2026-001") {
    Charge c = beispielcharge();
    c.nummer = nummer;
    c.erste = beispiel_erste_stufe;
    c.zweite = beispiel_zweite_stufe;
    return c;
}

void erwarte_titrationen(const std::vector<Titrationseingabe>& ist,
                         const std::vector<Titrationseingabe>& soll) {
    ASSERT_EQ(ist.size(), soll.size());
    for (std::size_t i = 0; i < ist.size(); ++i) {
        EXPECT_EQ(ist[i].einwaage, soll[i].einwaage) << i;
        EXPECT_EQ(ist[i].normalitaet, soll[i].normalitaet) << i;
        EXPECT_EQ(ist[i].menge, soll[i].menge) << i;
    }
}

void erwarte_stufe(const std::optional<Umesterung>& ist, const std::optional<Umesterung>& soll) {
    ASSERT_EQ(ist.has_value(), soll.has_value());
    if (!soll)
        return;
    EXPECT_EQ(ist->meth, soll->meth);
    EXPECT_EQ(ist->kat, soll->kat);
    EXPECT_EQ(ist->methabsolout, soll->methabsolout);
    EXPECT_EQ(ist->kohabsolout, soll->kohabsolout);
}

void erwarte_gleich(const Charge& ist, const Charge& soll) {
    EXPECT_EQ(ist.id, soll.id);
    EXPECT_EQ(ist.nummer, soll.nummer);
    EXPECT_EQ(ist.datum, soll.datum);
    EXPECT_EQ(ist.oelquelle, soll.oelquelle);
    EXPECT_EQ(ist.oel_liter, soll.oel_liter);
    EXPECT_EQ(ist.dichte, soll.dichte);
    EXPECT_EQ(ist.notizen, soll.notizen);
    EXPECT_EQ(ist.zustand, soll.zustand);
    erwarte_titrationen(ist.ffa, soll.ffa);
    erwarte_titrationen(ist.kat, soll.kat);
    EXPECT_EQ(ist.peroxidzahl, soll.peroxidzahl);
    EXPECT_EQ(ist.methanolfaktor, soll.methanolfaktor);
    EXPECT_EQ(ist.temperatur_1, soll.temperatur_1);
    EXPECT_EQ(ist.temperatur_2, soll.temperatur_2);
    EXPECT_EQ(ist.glycerin_kg, soll.glycerin_kg);
    erwarte_stufe(ist.erste, soll.erste);
    erwarte_stufe(ist.zweite, soll.zweite);
    EXPECT_EQ(ist.katalysator, soll.katalysator);
    ASSERT_EQ(ist.seife.size(), soll.seife.size());
    for (std::size_t i = 0; i < ist.seife.size(); ++i) {
        EXPECT_EQ(ist.seife[i].einwaage, soll.seife[i].einwaage);
        EXPECT_EQ(ist.seife[i].normalitaet, soll.seife[i].normalitaet);
        EXPECT_EQ(ist.seife[i].menge, soll.seife[i].menge);
    }
    EXPECT_EQ(ist.ausfall_ml, soll.ausfall_ml);
    EXPECT_EQ(ist.waschbild, soll.waschbild);
    EXPECT_EQ(ist.pruefnotizen, soll.pruefnotizen);
    EXPECT_EQ(ist.kraftstoff_liter, soll.kraftstoff_liter);
    EXPECT_EQ(ist.preise, soll.preise);
}

// A connection of the test's own to a database file, for looking into it or for preparing one.
class Direkt {
public:
    explicit Direkt(const fs::path& datei, const QString& optionen = {}) {
        static int zaehler = 0;
        m_name = QStringLiteral("test-direkt-%1").arg(++zaehler);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QString::fromStdString(datei.string()));
        db.setConnectOptions(optionen);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~Direkt() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ausfuehren(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        const bool gut = q.exec(sql);
        EXPECT_TRUE(gut) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return gut;
    }
    // A statement that may be refused: whether it ran.
    bool versuchen(const QString& sql) {
        return QSqlQuery(QSqlDatabase::database(m_name, false)).exec(sql);
    }
    QVariant wert(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }

private:
    QString m_name;
};

// A query on the journal's own connection (so connection settings such as foreign keys show).
QVariant wert_im_buch(const Chargenbuch& buch, const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(buch.verbindungsname(), false));
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.value(0);
}

// ---- schema ------------------------------------------------------------------------------

struct AnfangFall {
    const char* name;
    std::function<void(const fs::path&)> vorbereiten;
};

std::ostream& operator<<(std::ostream& os, const AnfangFall& f) {
    return os << f.name;
}

class Schema : public testing::TestWithParam<AnfangFall> {};

TEST_P(Schema, WirdAusEinemLeerenAnfangAngelegt) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    GetParam().vorbereiten(datei);
    Chargenbuch buch(ordner.pfad());
    ASSERT_TRUE(buch.offen()) << buch.zustandsmeldung().toStdString();
    EXPECT_TRUE(buch.schreibbar());
    EXPECT_TRUE(buch.zustandsmeldung().isEmpty());
    EXPECT_EQ(wert_im_buch(buch, "PRAGMA user_version").toInt(), Chargenbuch::schemaversion);
    EXPECT_EQ(wert_im_buch(buch, "PRAGMA application_id").toInt(), Chargenbuch::anwendungskennung);
    EXPECT_EQ(wert_im_buch(buch, "PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(wert_im_buch(buch, "PRAGMA foreign_keys").toInt(), 1);
    EXPECT_EQ(wert_im_buch(buch, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                 "name IN ('charge', 'titration')")
                  .toInt(),
              2);
    const auto liste = buch.liste();
    ASSERT_TRUE(liste.has_value());
    EXPECT_TRUE(liste->empty());
}

INSTANTIATE_TEST_SUITE_P(
    Anfaenge, Schema,
    testing::Values(AnfangFall{"keine_Datei",
                               [](const fs::path&) {
                               }},
                    AnfangFall{"leere_Datei",
                               [](const fs::path& d) {
                                   datei_schreiben(d, "");
                               }},
                    // An empty SQLite database, as a crash before the first schema leaves it.
                    AnfangFall{"leere_SQLite_Datenbank",
                               [](const fs::path& d) {
                                   Direkt db(d);
                                   db.ausfuehren("PRAGMA journal_mode=WAL");
                               }},
                    AnfangFall{"Ordner_fehlt_noch",
                               [](const fs::path& d) {
                                   fs::remove(d.parent_path());
                               }}),
    Zeilenname());

TEST(Schema, BleibtBeimWiederoeffnenAufSeinerVersion) {
    Testordner ordner;
    {
        Chargenbuch buch(ordner.pfad());
        ASSERT_TRUE(buch.offen());
        Charge c = volle_charge();
        ASSERT_TRUE(buch.speichern(c));
    }
    Chargenbuch wieder(ordner.pfad());
    ASSERT_TRUE(wieder.offen()) << wieder.zustandsmeldung().toStdString();
    EXPECT_EQ(wert_im_buch(wieder, "PRAGMA user_version").toInt(), Chargenbuch::schemaversion);
    EXPECT_EQ(wieder.liste()->size(), 1u);
}

TEST(Schema, TitrationenGehenMitIhrerCharge) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Charge a = volle_charge("2026-001");
    Charge b = volle_charge("2026-002");
    ASSERT_TRUE(buch.speichern(a));
    ASSERT_TRUE(buch.speichern(b));
    QSqlQuery q(QSqlDatabase::database(buch.verbindungsname(), false));
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM charge WHERE id = %1").arg(a.id)));
    EXPECT_EQ(wert_im_buch(buch, "SELECT count(*) FROM titration").toInt(), 5);
    EXPECT_EQ(wert_im_buch(buch, QStringLiteral("SELECT count(*) FROM titration WHERE "
                                                "charge_id = %1")
                                     .arg(b.id))
                  .toInt(),
              5);
    // A titration never stands without its batch.
    EXPECT_FALSE(q.exec("INSERT INTO titration (charge_id, art, position, einwaage, normalitaet, "
                        "menge, ergebnis) VALUES (9999, 'ffa', 1, 1, 1, 1, 1)"));
}

// A journal as the first released version of the program wrote it: its schema in the words of
// that release, a batch with every column filled, written with the release's own statement.
// The program of today reads it field by field, and what it writes back lands in those columns.
void version_1_anlegen(const fs::path& datei) {
    Direkt db(datei);
    db.ausfuehren(R"(CREATE TABLE charge (
            id INTEGER PRIMARY KEY,
            nummer TEXT NOT NULL UNIQUE CHECK (length(trim(nummer)) > 0),
            datum TEXT NOT NULL,
            oelquelle TEXT NOT NULL DEFAULT '',
            oel_liter REAL,
            dichte REAL,
            notizen TEXT NOT NULL DEFAULT '',
            zustand INTEGER NOT NULL DEFAULT 0 CHECK (zustand BETWEEN 0 AND 3),
            peroxidzahl REAL,
            methanolfaktor REAL,
            temperatur_1 REAL,
            temperatur_2 REAL,
            glycerin_kg REAL,
            erste_meth REAL,
            erste_kat REAL,
            erste_methabsolout REAL,
            erste_kohabsolout REAL,
            zweite_meth REAL,
            zweite_kat REAL,
            zweite_methabsolout REAL,
            zweite_kohabsolout REAL))");
    db.ausfuehren(R"(CREATE TABLE titration (
            id INTEGER PRIMARY KEY,
            charge_id INTEGER NOT NULL REFERENCES charge(id) ON DELETE CASCADE,
            art TEXT NOT NULL CHECK (art IN ('ffa', 'kat')),
            position INTEGER NOT NULL CHECK (position BETWEEN 1 AND 3),
            einwaage REAL NOT NULL,
            normalitaet REAL NOT NULL,
            menge REAL NOT NULL,
            ergebnis REAL NOT NULL,
            UNIQUE (charge_id, art, position)))");
    db.ausfuehren("CREATE INDEX charge_datum ON charge(datum)");
    db.ausfuehren("PRAGMA application_id = 1264665448"); // "KaCh"
    db.ausfuehren("PRAGMA user_version = 1");
    db.ausfuehren(
        "INSERT INTO charge (id, nummer, datum, oelquelle, oel_liter, dichte, notizen, zustand, "
        "peroxidzahl, methanolfaktor, temperatur_1, temperatur_2, glycerin_kg, erste_meth, "
        "erste_kat, erste_methabsolout, erste_kohabsolout, zweite_meth, zweite_kat, "
        "zweite_methabsolout, zweite_kohabsolout) VALUES (3, '2025-017', '2025-09-30', "
        "'Hof Meier', 250.5, 0.915, 'alt', 2, 4.5, 210, 55, 48, 30.25, 1.5, 2.5, 3.5, 4.5, 5.5, "
        "6.5, 7.5, 8.5)");
    db.ausfuehren("INSERT INTO titration (charge_id, art, position, einwaage, normalitaet, menge, "
                  "ergebnis) VALUES (3, 'kat', 1, 1, 0.1, 16, 8.98), "
                  "(3, 'ffa', 2, 10.2, 0.1, 10.1, 2.79), (3, 'ffa', 1, 10, 0.1, 10, 2.82)");
}

TEST(Schema, EinBuchDerErstenVersionWirdGelesenUndBeschrieben) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    version_1_anlegen(datei);
    {
        Chargenbuch buch(ordner.pfad());
        ASSERT_TRUE(buch.schreibbar()) << buch.zustandsmeldung().toStdString();
        const std::optional<Charge> c = buch.laden(3);
        ASSERT_TRUE(c.has_value()) << buch.fehler().toStdString();
        Charge soll;
        soll.id = 3;
        soll.nummer = "2025-017";
        soll.datum = "2025-09-30";
        soll.oelquelle = "Hof Meier";
        soll.oel_liter = 250.5;
        soll.dichte = 0.915;
        soll.notizen = "alt";
        soll.zustand = Zustand::zweite_stufe;
        soll.peroxidzahl = 4.5;
        soll.methanolfaktor = 210;
        soll.temperatur_1 = 55;
        soll.temperatur_2 = 48;
        soll.glycerin_kg = 30.25;
        soll.erste = Umesterung{1.5, 2.5, 3.5, 4.5};
        soll.zweite = Umesterung{5.5, 6.5, 7.5, 8.5};
        soll.ffa = {{10, 0.1, 10}, {10.2, 0.1, 10.1}};
        soll.kat = {{1, 0.1, 16}};
        erwarte_gleich(*c, soll);

        const auto liste = buch.liste();
        ASSERT_TRUE(liste.has_value());
        ASSERT_EQ(liste->size(), 1u);
        EXPECT_EQ(liste->front().nummer, "2025-017");
        EXPECT_EQ(liste->front().zustand, Zustand::zweite_stufe);
        EXPECT_EQ(liste->front().ffa_mittel, 2.8); // (2,82 + 2,79) / 2 = 2,805: half to even

        // Changed by today's program: each value in its column, a stage taken back is NULL.
        Charge neu = *c;
        neu.oelquelle = "Ölmühle Weber";
        neu.dichte.reset();
        neu.zweite.reset();
        neu.erste = Umesterung{11, 12, 13, 14};
        neu.zustand = Zustand::abgeschlossen;
        ASSERT_TRUE(buch.speichern(neu)) << buch.fehler().toStdString();
        EXPECT_EQ(neu.id, 3);
    }
    Direkt db(datei);
    // Brought up to date on opening: the index of the oil sources added, and its titrations
    // are in no log.
    EXPECT_EQ(db.wert("PRAGMA user_version").toInt(), 4);
    EXPECT_EQ(db.wert("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                      "'charge_oelquelle'")
                  .toInt(),
              1);
    EXPECT_EQ(db.wert("SELECT group_concat(art || position || '=' || logsatz, ',') FROM "
                      "(SELECT * FROM titration WHERE charge_id = 3 ORDER BY art, position)")
                  .toString(),
              QStringLiteral("ffa1=,ffa2=,kat1="));
    EXPECT_EQ(db.wert("SELECT oelquelle || '|' || ifnull(dichte, 'NULL') || '|' || zustand || '|' "
                      "|| erste_meth || ',' || erste_kat || ',' || erste_methabsolout || ',' || "
                      "erste_kohabsolout || '|' || ifnull(zweite_meth, 'NULL') || ',' || "
                      "ifnull(zweite_kohabsolout, 'NULL') || '|' || oel_liter || '|' || "
                      "temperatur_2 FROM charge WHERE id = 3")
                  .toString(),
              QString::fromUtf8("Ölmühle Weber|NULL|3|11.0,12.0,13.0,14.0|NULL,NULL|250.5|48.0"));
    EXPECT_EQ(db.wert("SELECT group_concat(art || position || ':' || ergebnis, ' ') FROM "
                      "(SELECT * FROM titration WHERE charge_id = 3 ORDER BY art, position)")
                  .toString(),
              "ffa1:2.82 ffa2:2.79 kat1:8.98");
}

// The journal as the previous version of the program leaves it: its batches keep every value,
// were made with KOH and have no fuel tests yet; the new values are stored and read back.
TEST(Schema, EinBuchDerDrittenVersionBehaeltSeineChargenUndNimmtDieNeuenWerte) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    version_1_anlegen(datei);
    {
        Direkt db(datei);
        db.ausfuehren("CREATE INDEX charge_oelquelle ON charge(oelquelle)");
        db.ausfuehren("ALTER TABLE titration ADD COLUMN logsatz TEXT NOT NULL DEFAULT ''");
        db.ausfuehren("UPDATE titration SET logsatz = '30.09.2025 08:15:00' WHERE art = 'kat'");
        db.ausfuehren("PRAGMA user_version = 3");
    }
    Chargenbuch buch(ordner.pfad());
    ASSERT_TRUE(buch.schreibbar()) << buch.zustandsmeldung().toStdString();
    // Read as it is; brought up to date at the first change.
    EXPECT_EQ(buch.version(), 3);
    const std::optional<Charge> alt = buch.laden(3);
    ASSERT_TRUE(alt.has_value()) << buch.fehler().toStdString();
    EXPECT_EQ(alt->oel_liter, 250.5);
    EXPECT_EQ(alt->glycerin_kg, 30.25);
    ASSERT_EQ(alt->kat.size(), 1u);
    EXPECT_EQ(alt->kat[0].logsatz, "30.09.2025 08:15:00");
    EXPECT_EQ(alt->katalysator, Katalysator::koh);
    EXPECT_TRUE(alt->seife.empty());
    EXPECT_FALSE(alt->ausfall_ml.has_value());
    EXPECT_FALSE(alt->waschbild.has_value());
    EXPECT_FALSE(alt->kraftstoff_liter.has_value());
    EXPECT_EQ(alt->preise, (Preise{}));

    Charge neu = *alt;
    neu.katalysator = Katalysator::naoh;
    neu.seife = {{10.5, 0.01, 0.8}, {10.2, 0.01, 0.75}};
    neu.ausfall_ml = 0.25;
    neu.waschbild = Waschbild::trueb;
    neu.pruefnotizen = "nach 2. Wäsche";
    neu.kraftstoff_liter = 238.0;
    neu.preise = {0.95, 0.62, std::nullopt, 12.5};
    ASSERT_TRUE(buch.speichern(neu)) << buch.fehler().toStdString();
    EXPECT_EQ(buch.version(), 4);
    const std::optional<Charge> gelesen = buch.laden(3);
    ASSERT_TRUE(gelesen.has_value()) << buch.fehler().toStdString();
    erwarte_gleich(*gelesen, neu);

    Direkt db(datei);
    EXPECT_EQ(db.wert("SELECT katalysator || '|' || waschbild || '|' || ifnull(preis_katalysator, "
                      "'NULL') FROM charge WHERE id = 3")
                  .toString(),
              QStringLiteral("1|1|NULL"));
    EXPECT_EQ(db.wert("SELECT group_concat(position || ':' || menge, ' ') FROM "
                      "(SELECT * FROM seifentitration WHERE charge_id = 3 ORDER BY position)")
                  .toString(),
              QStringLiteral("1:0.8 2:0.75"));
    // The tables beside the batches are there and keep their rules.
    EXPECT_TRUE(db.ausfuehren("INSERT INTO abholung (datum, masse_kg, abholer) VALUES "
                              "('2025-10-01', 120.5, 'Biogas Nord')"));
    EXPECT_FALSE(db.versuchen("INSERT INTO abholung (datum, masse_kg) VALUES ('2025-10-01', 0)"));
    EXPECT_FALSE(db.versuchen("INSERT INTO lieferung (datum, stoff, menge) VALUES "
                              "('2025-10-01', 3, 10)"));
    EXPECT_FALSE(db.versuchen("INSERT INTO preis (art, ab, betrag) VALUES (0, '2025-10-01', -1)"));
    // Deleting the batch takes its soap titrations with it.
    ASSERT_TRUE(buch.loeschen(3)) << buch.fehler().toStdString();
    EXPECT_EQ(db.wert("SELECT count(*) FROM seifentitration").toInt(), 0);
}

// A journal of the first version that cannot be brought up to date, being write-protected or
// while another program writes in it, is read all the same: the new version added only an
// index.
TEST(Schema, EinBuchDerErstenVersionWirdAuchUnveraendertGelesen) {
    for (const bool schreibgeschuetzt : {true, false}) {
        SCOPED_TRACE(schreibgeschuetzt ? "schreibgeschützt" : "in Benutzung");
        Testordner ordner;
        const fs::path datei = ordner / Chargenbuch::dateiname;
        version_1_anlegen(datei);
        std::optional<Direkt> anderes;
        if (schreibgeschuetzt) {
            schreibschutz(datei);
        } else {
            anderes.emplace(datei);
            anderes->ausfuehren("PRAGMA journal_mode=WAL");
            ASSERT_TRUE(anderes->ausfuehren("BEGIN IMMEDIATE"));
        }
        Chargenbuch buch(ordner.pfad(), 50ms);
        ASSERT_TRUE(buch.offen()) << buch.zustandsmeldung().toStdString();
        EXPECT_EQ(buch.schreibbar(), !schreibgeschuetzt);
        const auto liste = buch.liste();
        ASSERT_TRUE(liste.has_value()) << buch.fehler().toStdString();
        ASSERT_EQ(liste->size(), 1u);
        EXPECT_EQ(liste->front().nummer, "2025-017");
        EXPECT_EQ(buch.oelquellen(), std::vector<std::string>{"Hof Meier"});
        EXPECT_EQ(buch.naechsteNummer(2025), "2025-018");
        EXPECT_EQ(buch.laden(3)->oelquelle, "Hof Meier");
        if (anderes) {
            EXPECT_EQ(anderes->wert("PRAGMA user_version").toInt(), 1);
            anderes->ausfuehren("ROLLBACK");
            Charge c = volle_charge("2025-018");
            ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
            EXPECT_EQ(anderes->wert("PRAGMA user_version").toInt(), 4);
        }
    }
}

// ---- a batch over its days ---------------------------------------------------------------

TEST(Charge, AngelegtGeaendertUndNachNeustartGelesen) {
    Testordner ordner;
    long long id = 0;
    {
        Chargenbuch buch(ordner.pfad());
        // First day: number and date only.
        Charge c;
        c.nummer = "2026-001";
        c.datum = "2026-03-14";
        ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
        ASSERT_NE(c.id, 0);
        id = c.id;
    }
    {
        Chargenbuch buch(ordner.pfad());
        const auto erst = buch.laden(id);
        ASSERT_TRUE(erst.has_value()) << buch.fehler().toStdString();
        EXPECT_EQ(erst->nummer, "2026-001");
        EXPECT_FALSE(erst->oel_liter.has_value());
        EXPECT_FALSE(erst->erste.has_value());
        EXPECT_TRUE(erst->ffa.empty());
        // Later: everything filled in.
        Charge c = volle_charge();
        c.id = id;
        ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
        EXPECT_EQ(c.id, id);
    }
    Charge soll = volle_charge();
    soll.id = id;
    {
        Chargenbuch buch(ordner.pfad());
        const auto voll = buch.laden(id);
        ASSERT_TRUE(voll.has_value()) << buch.fehler().toStdString();
        erwarte_gleich(*voll, soll);
        // A titration taken back and the state moved on.
        Charge c = *voll;
        c.ffa.pop_back();
        c.zustand = Zustand::abgeschlossen;
        c.glycerin_kg.reset();
        ASSERT_TRUE(buch.speichern(c));
        soll = c;
    }
    Chargenbuch buch(ordner.pfad());
    const auto zuletzt = buch.laden(id);
    ASSERT_TRUE(zuletzt.has_value());
    erwarte_gleich(*zuletzt, soll);
    EXPECT_EQ(wert_im_buch(buch, "SELECT count(*) FROM titration").toInt(), 4);
}

TEST(Charge, TitrationenWerdenMitIhremErgebnisGespeichert) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Charge c = volle_charge();
    ASSERT_TRUE(buch.speichern(c));
    QSqlQuery q(QSqlDatabase::database(buch.verbindungsname(), false));
    ASSERT_TRUE(q.exec("SELECT art, position, einwaage, normalitaet, menge, ergebnis FROM "
                       "titration ORDER BY art, position"));
    // The sample's results, worked in tests/support/beispielcharge.h.
    const std::tuple<const char*, int, double, double, double, double> soll[] = {
        {"ffa", 1, 10, 0.1, 10, 2.82},
        {"ffa", 2, 10.2, 0.1, 10.1, 2.79},
        {"ffa", 3, 9.9, 0.1, 9.8, 2.79},
        {"kat", 1, 1, 0.1, 16, 8.98},
        {"kat", 2, 1.1, 0.1, 17.4, 8.88}};
    for (const auto& [art, position, einwaage, normalitaet, menge, ergebnis] : soll) {
        ASSERT_TRUE(q.next()) << art << position;
        EXPECT_EQ(q.value(0).toString(), art);
        EXPECT_EQ(q.value(1).toInt(), position);
        EXPECT_EQ(q.value(2).toDouble(), einwaage);
        EXPECT_EQ(q.value(3).toDouble(), normalitaet);
        EXPECT_EQ(q.value(4).toDouble(), menge);
        EXPECT_EQ(q.value(5).toDouble(), ergebnis) << art << position;
    }
    EXPECT_FALSE(q.next());
}

struct AbgelehntFall {
    const char* name;
    void (*aendern)(Charge&);
    const char* meldungsteil;
};

std::ostream& operator<<(std::ostream& os, const AbgelehntFall& f) {
    return os << f.name;
}

class UngueltigeCharge : public testing::TestWithParam<AbgelehntFall> {};

TEST_P(UngueltigeCharge, WirdNichtGespeichertUndDasGespeicherteBleibt) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Charge vorher = volle_charge("2026-001");
    ASSERT_TRUE(buch.speichern(vorher));
    Charge zweite = volle_charge("2026-002");
    ASSERT_TRUE(buch.speichern(zweite));

    Charge c = zweite;
    c.notizen = "geändert";
    GetParam().aendern(c);
    const long long id_vorher = c.id;
    EXPECT_FALSE(buch.speichern(c));
    EXPECT_NE(buch.fehler().indexOf(QString::fromUtf8(GetParam().meldungsteil)), -1)
        << buch.fehler().toStdString();
    EXPECT_EQ(c.id, id_vorher);
    erwarte_gleich(*buch.laden(vorher.id), vorher);
    erwarte_gleich(*buch.laden(zweite.id), zweite);
    EXPECT_EQ(buch.liste()->size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, UngueltigeCharge,
    testing::Values(AbgelehntFall{"Nummer_vergeben", [](Charge& c) { c.nummer = "2026-001"; },
                                  "schon vergeben"},
                    AbgelehntFall{"neue_mit_vergebener_Nummer",
                                  [](Charge& c) {
                                      c.id = 0;
                                      c.nummer = "2026-001";
                                  },
                                  "schon vergeben"},
                    AbgelehntFall{"Nummer_leer", [](Charge& c) { c.nummer = "  "; },
                                  "Chargennummer fehlt"},
                    AbgelehntFall{"Datum_ungueltig", [](Charge& c) { c.datum = "2026-02-30"; },
                                  "kein gültiges Datum"},
                    AbgelehntFall{"vier_Titrationen",
                                  [](Charge& c) {
                                      c.kat.assign(4, Titrationseingabe{1, 0.1, 16});
                                  },
                                  "höchstens 3"},
                    AbgelehntFall{"Charge_verschwunden",
                                  [](Charge& c) {
                                      c.id = 4711;
                                      c.nummer = "2026-099";
                                  },
                                  "nicht mehr"}),
    Zeilenname());

// ---- the list, the oil sources, the numbers ----------------------------------------------

TEST(Liste, NeuesteZuerstMitFfaMittel) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Charge a = volle_charge("2026-001");
    a.datum = "2026-03-01";
    Charge b;
    b.nummer = "2026-002";
    b.datum = "2026-03-20";
    b.oelquelle = "Hof Meier";
    b.zustand = Zustand::abgeschlossen;
    Charge c = volle_charge("2026-003");
    c.datum = "2026-03-20";
    c.oelquelle = "hof Meier";
    c.ffa = {{10, 0.1, 20}};
    for (Charge* x : {&a, &b, &c})
        ASSERT_TRUE(buch.speichern(*x));

    const auto liste = buch.liste();
    ASSERT_TRUE(liste.has_value());
    ASSERT_EQ(liste->size(), 3u);
    EXPECT_EQ((*liste)[0].nummer, "2026-003"); // same day, created later
    EXPECT_EQ((*liste)[1].nummer, "2026-002");
    EXPECT_EQ((*liste)[2].nummer, "2026-001");
    EXPECT_EQ((*liste)[0].ffa_mittel, 5.64); // 20 ml x 0,1 n x 282 / 10 / 10 g
    EXPECT_FALSE((*liste)[1].ffa_mittel.has_value());
    EXPECT_EQ((*liste)[1].zustand, Zustand::abgeschlossen);
    EXPECT_EQ((*liste)[1].oelquelle, "Hof Meier");
    EXPECT_EQ((*liste)[2].ffa_mittel, 2.8); // (2,82 + 2,79 + 2,79) / 3
    EXPECT_EQ((*liste)[2].datum, "2026-03-01");

    EXPECT_EQ(buch.oelquellen(),
              (std::vector<std::string>{"Hof Meier", "hof Meier", "Ölmühle Weber"}));
}

// The store trims an oil source itself, whoever hands it the batch; a batch without one (or
// with blanks only) adds no empty suggestion.
TEST(Liste, OelquellenOhneRaenderUndOhneLeere) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    const char* quellen[] = {"  Hof Meier \t", "Raps", "", "   ", "Hof Meier"};
    std::vector<long long> ids;
    for (std::size_t i = 0; i < std::size(quellen); ++i) {
        Charge c;
        c.nummer = "2026-00" + std::to_string(i + 1);
        c.datum = "2026-02-01";
        c.oelquelle = quellen[i];
        ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
        ids.push_back(c.id);
        if (i == 0) {
            EXPECT_EQ(c.oelquelle, "Hof Meier"); // the caller's batch is what was stored
        }
    }
    EXPECT_EQ(buch.laden(ids[0])->oelquelle, "Hof Meier");
    EXPECT_EQ(buch.laden(ids[3])->oelquelle, "");
    EXPECT_EQ(buch.oelquellen(), (std::vector<std::string>{"Hof Meier", "Raps"}));
}

TEST(Nummern, DieNaechsteFreieAusDemBuch) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    EXPECT_EQ(buch.naechsteNummer(2026), "2026-001");
    for (const char* n : {"2026-001", "2026-002", "2025-040", "Sonder-7"}) {
        Charge c;
        c.nummer = n;
        c.datum = "2026-01-02";
        ASSERT_TRUE(buch.speichern(c));
    }
    EXPECT_EQ(buch.naechsteNummer(2026), "2026-003");
    EXPECT_EQ(buch.naechsteNummer(2025), "2025-041");
    EXPECT_EQ(buch.naechsteNummer(2027), "2027-001");
}

// The list, the oil sources and the next number go through the indexes: no query plan reads
// a table row by row in its stored order (which would be every batch), and only the list
// reads every batch at all.
TEST(Nummern, AnfragenGehenUeberDieIndizes) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Charge c = volle_charge();
    ASSERT_TRUE(buch.speichern(c));
    const auto anfragen = Chargenbuch::anfragen();
    ASSERT_EQ(anfragen.size(), 4u);
    for (const Chargenbuch::Anfrage& a : anfragen) {
        SCOPED_TRACE(a.name);
        QSqlQuery q(QSqlDatabase::database(buch.verbindungsname(), false));
        ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + a.sql))
            << q.lastError().text().toStdString();
        QStringList schritte;
        while (q.next())
            schritte << q.value(3).toString();
        ASSERT_FALSE(schritte.isEmpty());
        for (const QString& schritt : schritte) {
            const bool tabelle_gelesen = schritt.startsWith(QStringLiteral("SCAN ")) &&
                                         !schritt.startsWith(QStringLiteral("SCAN quelle")) &&
                                         !schritt.contains("INDEX");
            EXPECT_FALSE(tabelle_gelesen) << schritt.toStdString();
            const bool alle_gelesen = schritt.startsWith(QStringLiteral("SCAN ")) &&
                                      schritt.contains(QStringLiteral("charge"));
            EXPECT_FALSE(alle_gelesen && QString::fromUtf8(a.name) != QStringLiteral("liste"))
                << schritt.toStdString();
        }
    }
}

struct NummernFall {
    const char* name;
    std::vector<const char*> vorhanden;
    const char* naechste_2026;
};

std::ostream& operator<<(std::ostream& os, const NummernFall& f) {
    return os << f.name;
}

class NaechsteNummer : public testing::TestWithParam<NummernFall> {};

// The database picks the year's highest number of the form JJJJ-NNN: by value, not by text
// order, and only numbers of exactly that form and year count.
TEST_P(NaechsteNummer, NachDemWertDerNummer) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    for (const char* n : GetParam().vorhanden) {
        Charge c;
        c.nummer = n;
        c.datum = "2026-01-02";
        ASSERT_TRUE(buch.speichern(c)) << n << ": " << buch.fehler().toStdString();
    }
    EXPECT_EQ(buch.naechsteNummer(2026), GetParam().naechste_2026);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, NaechsteNummer,
    testing::Values(
        NummernFall{"tausend_nach_999", {"2026-999", "2026-1000", "2026-998"}, "2026-1001"},
        NummernFall{"fuehrende_Nullen", {"2026-0042", "2026-041"}, "2026-043"},
        NummernFall{"zu_kurz_oder_mit_Buchstaben", {"2026-7", "2026-12a", "2026-005"}, "2026-006"},
        NummernFall{"zehn_Ziffern_zaehlen_nicht", {"2026-0000000100", "2026-010"}, "2026-011"},
        NummernFall{"neun_Ziffern_zaehlen", {"2026-000000100", "2026-010"}, "2026-101"},
        NummernFall{"anderes_Jahr_mit_gleichem_Anfang",
                    {"20260-500", "2026.-300", "2026-002", "2025-900"},
                    "2026-003"},
        NummernFall{"keine_des_Jahres", {"2025-900", "Sonder-7"}, "2026-001"}),
    Zeilenname());

// ---- the titrations' log records, deleting, the list's marks -------------------------------

TEST(Logsaetze, GehenMitDerTitrationInsBuchUndZurueck) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Charge a;
    a.nummer = "2026-001";
    a.datum = "2026-12-06";
    a.ffa = {{10, 0.1, 10, "06.12.2026 14:05:09"}, {10.2, 0.1, 10.1, ""}};
    a.kat = {{1, 0.1, 16, "06.12.2026 14:07:00"}};
    Charge b;
    b.nummer = "2026-002";
    b.datum = "2026-12-06";
    b.ffa = {{9.9, 0.1, 9.8, "05.12.2026 08:00:00"}};
    ASSERT_TRUE(buch.speichern(a));
    ASSERT_TRUE(buch.speichern(b));

    const std::optional<Charge> geladen = buch.laden(a.id);
    ASSERT_TRUE(geladen.has_value());
    ASSERT_EQ(geladen->ffa.size(), 2u);
    EXPECT_EQ(geladen->ffa[0].logsatz, "06.12.2026 14:05:09");
    EXPECT_EQ(geladen->ffa[1].logsatz, "");
    ASSERT_EQ(geladen->kat.size(), 1u);
    EXPECT_EQ(geladen->kat[0].logsatz, "06.12.2026 14:07:00");

    // Only the titrations that name a record, of the kind asked for, oldest batch first.
    const std::vector<Logverweis> ffa = buch.logverweise(ffa_titration);
    ASSERT_EQ(ffa.size(), 2u);
    EXPECT_EQ(ffa[0].logsatz, "06.12.2026 14:05:09");
    EXPECT_EQ(ffa[0].nummer, "2026-001");
    EXPECT_EQ(ffa[0].werte.einwaage, 10);
    EXPECT_EQ(ffa[0].werte.menge, 10);
    EXPECT_EQ(ffa[1].logsatz, "05.12.2026 08:00:00");
    EXPECT_EQ(ffa[1].nummer, "2026-002");
    EXPECT_EQ(ffa[1].werte.einwaage, 9.9);
    const std::vector<Logverweis> kat = buch.logverweise(kat_titration);
    ASSERT_EQ(kat.size(), 1u);
    EXPECT_EQ(kat[0].nummer, "2026-001");
    EXPECT_EQ(kat[0].werte.normalitaet, 0.1);
}

TEST(Loeschen, NimmtChargeUndTitrationenUndGibtDieNummerFrei) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Charge a = volle_charge("2026-001");
    Charge b = volle_charge("2026-002");
    ASSERT_TRUE(buch.speichern(a));
    ASSERT_TRUE(buch.speichern(b));

    ASSERT_TRUE(buch.loeschen(b.id)) << buch.fehler().toStdString();
    const auto liste = buch.liste();
    ASSERT_TRUE(liste.has_value());
    ASSERT_EQ(liste->size(), 1u);
    EXPECT_EQ(liste->front().nummer, "2026-001");
    EXPECT_FALSE(buch.laden(b.id).has_value());
    EXPECT_EQ(wert_im_buch(buch, QStringLiteral("SELECT count(*) FROM titration WHERE "
                                                "charge_id = %1")
                                     .arg(b.id))
                  .toInt(),
              0);
    // The other batch keeps its three FFA and two catalyst titrations.
    EXPECT_EQ(wert_im_buch(buch, "SELECT count(*) FROM titration").toInt(), 5);
    EXPECT_EQ(buch.naechsteNummer(2026), "2026-002");

    // Gone already: said so, nothing else touched.
    EXPECT_FALSE(buch.loeschen(b.id));
    EXPECT_NE(buch.fehler().indexOf(QStringLiteral("nicht mehr im Chargenbuch")), -1)
        << buch.fehler().toStdString();
    EXPECT_EQ(buch.liste()->size(), 1u);
}

TEST(Liste, MerktTitrationenDieZuWiederholenSind) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Charge einig = volle_charge("2026-001");
    Charge ffa = volle_charge("2026-002");
    ffa.ffa = {{10, 0.1, 10}, {20, 0.1, 3}}; // 2,82 and 0,42
    Charge kat = volle_charge("2026-003");
    kat.kat = {{1, 0.1, 10}, {2, 1, 1}}; // 5,61 and 2,81
    Charge leer;
    leer.nummer = "2026-004";
    leer.datum = "2026-12-06";
    for (Charge* c : {&einig, &ffa, &kat, &leer})
        ASSERT_TRUE(buch.speichern(*c));

    std::optional<std::vector<Chargenzeile>> zeilen = buch.liste();
    ASSERT_TRUE(zeilen.has_value());
    ASSERT_TRUE(buch.merkmaleEintragen(*zeilen)) << buch.fehler().toStdString();
    std::map<std::string, std::pair<bool, bool>> merkmale;
    for (const Chargenzeile& z : *zeilen)
        merkmale[z.nummer] = {z.ffa_wiederholen, z.kat_wiederholen};
    EXPECT_EQ(merkmale,
              (std::map<std::string, std::pair<bool, bool>>{{"2026-001", {false, false}},
                                                            {"2026-002", {true, false}},
                                                            {"2026-003", {false, true}},
                                                            {"2026-004", {false, false}}}));
}

// The list read a page at a time: the same lines in the same order as the whole list, each page
// beginning after the last line of the one before, the means and the marks of each batch made
// from its own titrations, and one batch's line alone.
TEST(Liste, SeitenweiseInIhrerOrdnung) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    // Ids 1 to 6 in this order; two dates hold two batches each.
    const std::pair<const char*, const char*> chargen[] = {
        {"2026-001", "2026-03-01"}, {"2026-002", "2026-05-01"}, {"2026-003", "2026-03-01"},
        {"2026-004", "2026-01-15"}, {"2026-005", "2026-05-01"}, {"2025-001", "2025-12-31"}};
    for (const auto& [nummer, datum] : chargen) {
        Charge c = volle_charge(nummer);
        c.datum = datum;
        if (std::string(nummer) == "2026-002")
            c.ffa = {{10, 0.1, 10}, {20, 0.1, 3}}; // 2,82 and 0,42
        if (std::string(nummer) == "2026-003")
            c.kat = {{1, 0.1, 10}, {2, 1, 1}}; // 5,61 and 2,81
        if (std::string(nummer) == "2026-004")
            c.ffa = c.kat = {};
        ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
    }

    std::vector<std::vector<std::string>> seiten;
    std::vector<Chargenzeile> alle;
    std::optional<Listenstelle> nach;
    for (int runde = 0; runde < 5; ++runde) {
        const std::optional<std::vector<Chargenzeile>> seite = buch.seite(nach, 2);
        ASSERT_TRUE(seite.has_value()) << buch.fehler().toStdString();
        std::vector<std::string> nummern;
        for (const Chargenzeile& z : *seite)
            nummern.push_back(z.nummer);
        seiten.push_back(nummern);
        if (seite->empty())
            break;
        nach = Listenstelle{seite->back().datum, seite->back().id};
        alle.insert(alle.end(), seite->begin(), seite->end());
    }
    EXPECT_EQ(
        seiten,
        (std::vector<std::vector<std::string>>{
            {"2026-005", "2026-002"}, {"2026-003", "2026-001"}, {"2026-004", "2025-001"}, {}}));
    ASSERT_EQ(alle.size(), 6u);
    EXPECT_EQ(alle[0].ffa_mittel, 2.8);  // (2,82 + 2,79 + 2,79) / 3
    EXPECT_EQ(alle[1].ffa_mittel, 1.62); // (2,82 + 0,42) / 2
    EXPECT_FALSE(alle[4].ffa_mittel.has_value());
    EXPECT_EQ(alle[5].datum, "2025-12-31");
    EXPECT_EQ(alle[5].oelquelle, "Ölmühle Weber");
    std::map<std::string, std::pair<bool, bool>> merkmale;
    for (const Chargenzeile& z : alle)
        merkmale[z.nummer] = {z.ffa_wiederholen, z.kat_wiederholen};
    EXPECT_EQ(merkmale,
              (std::map<std::string, std::pair<bool, bool>>{{"2025-001", {false, false}},
                                                            {"2026-001", {false, false}},
                                                            {"2026-002", {true, false}},
                                                            {"2026-003", {false, true}},
                                                            {"2026-004", {false, false}},
                                                            {"2026-005", {false, false}}}));

    // The whole list in one page, as liste() gives it.
    const auto seite = buch.seite(std::nullopt, 100);
    auto liste = buch.liste();
    ASSERT_TRUE(buch.merkmaleEintragen(*liste));
    ASSERT_EQ(seite->size(), liste->size());
    for (std::size_t i = 0; i < liste->size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*seite)[i].id, (*liste)[i].id);
        EXPECT_EQ((*seite)[i].ffa_mittel, (*liste)[i].ffa_mittel);
        EXPECT_EQ((*seite)[i].ffa_wiederholen, (*liste)[i].ffa_wiederholen);
        EXPECT_EQ((*seite)[i].kat_wiederholen, (*liste)[i].kat_wiederholen);
    }

    const std::optional<Chargenzeile> zeile = buch.zeile(2);
    ASSERT_TRUE(zeile.has_value());
    EXPECT_EQ(zeile->nummer, "2026-002");
    EXPECT_EQ(zeile->ffa_mittel, 1.62);
    EXPECT_TRUE(zeile->ffa_wiederholen);
    EXPECT_FALSE(buch.zeile(99).has_value());
    EXPECT_TRUE(buch.fehler().isEmpty());
}

// ---- files we must not write -------------------------------------------------------------

struct SchutzFall {
    const char* name;
    bool ordner_geschuetzt;
};

std::ostream& operator<<(std::ostream& os, const SchutzFall& f) {
    return os << f.name;
}

class Schreibgeschuetzt : public testing::TestWithParam<SchutzFall> {};

TEST_P(Schreibgeschuetzt, WirdGelesenAberNichtBeschrieben) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    Charge gespeichert = volle_charge();
    {
        Chargenbuch buch(ordner.pfad());
        ASSERT_TRUE(buch.speichern(gespeichert));
    }
    schreibschutz(GetParam().ordner_geschuetzt ? ordner.pfad() : datei);
    const std::string bytes = datei_bytes(datei);
    ASSERT_FALSE(bytes.empty());
    {
        Chargenbuch buch(ordner.pfad());
        ASSERT_TRUE(buch.offen()) << buch.zustandsmeldung().toStdString();
        EXPECT_FALSE(buch.schreibbar());
        EXPECT_NE(buch.zustandsmeldung().indexOf("schreibgeschützt"), -1);
        erwarte_gleich(*buch.laden(gespeichert.id), gespeichert);

        Charge c = gespeichert;
        c.notizen = "neu";
        EXPECT_FALSE(buch.speichern(c));
        EXPECT_NE(buch.fehler().indexOf("nicht gespeichert"), -1);
        EXPECT_NE(buch.fehler().indexOf("schreibgeschützt"), -1);
        Charge neu;
        neu.nummer = "2026-002";
        neu.datum = "2026-03-15";
        EXPECT_FALSE(buch.speichern(neu));
        EXPECT_EQ(neu.id, 0);
        // Nor deleted.
        EXPECT_FALSE(buch.loeschen(gespeichert.id));
        EXPECT_NE(buch.fehler().indexOf("nicht gelöscht"), -1) << buch.fehler().toStdString();
        EXPECT_TRUE(buch.laden(gespeichert.id).has_value());
    }
    EXPECT_EQ(datei_bytes(datei), bytes);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Schreibgeschuetzt,
                         testing::Values(SchutzFall{"Datei", false}, SchutzFall{"Ordner", true}),
                         Zeilenname());

TEST(Schreibgeschuetzt, OrdnerOhneDateiLegtNichtsAn) {
    Testordner ordner;
    schreibschutz(ordner.pfad());
    Chargenbuch buch(ordner.pfad());
    EXPECT_FALSE(buch.offen());
    EXPECT_NE(buch.zustandsmeldung().indexOf("nicht angelegt"), -1);
    Charge c = volle_charge();
    EXPECT_FALSE(buch.speichern(c));
    EXPECT_FALSE(buch.fehler().isEmpty());
    EXPECT_TRUE(fs::is_empty(ordner.pfad()));
}

struct FremdFall {
    const char* name;
    std::function<void(const fs::path&)> anlegen;
    const char* meldungsteil;
    // Found only by the check of every page, which opening leaves to the first write.
    bool seitenschaden = false;
};

std::ostream& operator<<(std::ostream& os, const FremdFall& f) {
    return os << f.name;
}

class FremdeDatei : public testing::TestWithParam<FremdFall> {};

TEST_P(FremdeDatei, WirdAbgelehntUndBleibtByteFuerByte) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    GetParam().anlegen(datei);
    const std::string bytes = datei_bytes(datei);
    ASSERT_FALSE(bytes.empty());
    {
        Chargenbuch buch(ordner.pfad());
        EXPECT_EQ(buch.offen(), GetParam().seitenschaden);
        EXPECT_FALSE(buch.geprueft());
        // The first thing asked of it is a write.
        Charge c = volle_charge();
        EXPECT_FALSE(buch.speichern(c));
        EXPECT_NE(buch.fehler().indexOf(QString::fromUtf8(GetParam().meldungsteil)), -1)
            << buch.fehler().toStdString();
        EXPECT_FALSE(buch.offen());
        EXPECT_FALSE(buch.schreibbar());
        EXPECT_NE(buch.zustandsmeldung().indexOf(QString::fromUtf8(GetParam().meldungsteil)), -1)
            << buch.zustandsmeldung().toStdString();
        EXPECT_NE(buch.zustandsmeldung().indexOf("unverändert"), -1);
        EXPECT_FALSE(buch.liste().has_value());
        EXPECT_FALSE(buch.laden(1).has_value());
        EXPECT_FALSE(buch.speichern(c));
    }
    EXPECT_EQ(datei_bytes(datei), bytes);
}

// Our own file with one batch, closed (so everything is in the main file).
void eigenes_buch(const fs::path& datei) {
    Chargenbuch buch(datei.parent_path());
    Charge c = volle_charge();
    ASSERT_TRUE(buch.speichern(c));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, FremdeDatei,
    testing::Values(
        FremdFall{"Text", [](const fs::path& d) { datei_schreiben(d, "Charge 1: 200 l Raps\n"); },
                  "kein Chargenbuch"},
        FremdFall{"SQLite_Kopf_ohne_Inhalt",
                  [](const fs::path& d) {
                      datei_schreiben(d, std::string("SQLite format 3\0", 16) +
                                             std::string(84, '\x7f'));
                  },
                  "kein Chargenbuch"},
        FremdFall{"fremde_SQLite_Datenbank",
                  [](const fs::path& d) {
                      Direkt db(d);
                      db.ausfuehren("CREATE TABLE kunden (name TEXT)");
                      db.ausfuehren("INSERT INTO kunden VALUES ('Meier')");
                  },
                  "kein Chargenbuch"},
        // Another program's database that happens to have a table of our name.
        FremdFall{"fremde_SQLite_Datenbank_mit_Kennung",
                  [](const fs::path& d) {
                      Direkt db(d);
                      db.ausfuehren("PRAGMA application_id = 42");
                      db.ausfuehren("CREATE TABLE charge (x)");
                  },
                  "kein Chargenbuch"},
        // Our id and a version we know, but not the tables of a journal: nothing of it is
        // switched to WAL nor filled in.
        FremdFall{"unsere_Kennung_ohne_Tabellen",
                  [](const fs::path& d) {
                      Direkt db(d);
                      db.ausfuehren("PRAGMA application_id = 1264665448");
                      db.ausfuehren("PRAGMA user_version = 1");
                  },
                  "kein Chargenbuch"},
        FremdFall{"unsere_Kennung_Tabellen_ohne_ihre_Spalten",
                  [](const fs::path& d) {
                      Direkt db(d);
                      db.ausfuehren("PRAGMA application_id = 1264665448");
                      db.ausfuehren("PRAGMA user_version = 1");
                      db.ausfuehren("CREATE TABLE charge (id INTEGER PRIMARY KEY, nummer TEXT)");
                      db.ausfuehren("CREATE TABLE titration (id INTEGER PRIMARY KEY)");
                  },
                  "kein Chargenbuch"},
        FremdFall{
            "neuere_Version",
            [](const fs::path& d) {
                eigenes_buch(d);
                Direkt db(d);
                db.ausfuehren(
                    QStringLiteral("PRAGMA user_version = %1").arg(Chargenbuch::schemaversion + 1));
            },
            "neueren Version"},
        FremdFall{"zerstoerte_Seite",
                  [](const fs::path& d) {
                      eigenes_buch(d);
                      std::string b = datei_bytes(d);
                      ASSERT_GT(b.size(), 3 * 4096u);
                      std::fill(b.begin() + 4096, b.begin() + 2 * 4096, '\xa5');
                      datei_schreiben(d, b);
                  },
                  "beschädigt", true},
        FremdFall{"abgeschnitten",
                  [](const fs::path& d) {
                      eigenes_buch(d);
                      const std::string b = datei_bytes(d);
                      datei_schreiben(d, b.substr(0, 50));
                  },
                  "beschädigt"}),
    Zeilenname());

TEST(FremdeDatei, EinOrdnerAnStelleDerDatei) {
    Testordner ordner;
    fs::create_directory(ordner / Chargenbuch::dateiname);
    Chargenbuch buch(ordner.pfad());
    EXPECT_FALSE(buch.offen());
    EXPECT_NE(buch.zustandsmeldung().indexOf("kein Chargenbuch"), -1);
    EXPECT_TRUE(fs::is_directory(ordner / Chargenbuch::dateiname));
}

// A journal of ours whose second page is damaged: header, id, version and tables read well.
void seitenschaden(const fs::path& datei) {
    eigenes_buch(datei);
    std::string b = datei_bytes(datei);
    ASSERT_GT(b.size(), 3 * 4096u);
    std::fill(b.begin() + 4096, b.begin() + 2 * 4096, '\xa5');
    datei_schreiben(datei, b);
}

// Each way to the check of every page on a damaged journal: a deletion and a save check
// before they write, the window asks for the check once it is drawn. Each finds the damage,
// closes the journal with the message of a damaged file, and the file keeps its bytes.
TEST(Seitenpruefung, FindetDenSchadenVorDemErstenSchreiben) {
    const std::pair<const char*, std::function<bool(Chargenbuch&)>> wege[] = {
        {"loeschen",
         [](Chargenbuch& b) {
             return b.loeschen(1);
         }},
        {"speichern",
         [](Chargenbuch& b) {
             Charge c = volle_charge("2026-002");
             return b.speichern(c);
         }},
        {"pruefungAbschliessen",
         [](Chargenbuch& b) {
             return b.pruefungAbschliessen();
         }},
    };
    for (const auto& [name, weg] : wege) {
        Testordner ordner;
        const fs::path datei = ordner / Chargenbuch::dateiname;
        seitenschaden(datei);
        const std::string bytes = datei_bytes(datei);
        {
            Chargenbuch buch(ordner.pfad());
            ASSERT_TRUE(buch.offen()) << name;
            EXPECT_FALSE(weg(buch)) << name;
            EXPECT_FALSE(buch.offen()) << name;
            EXPECT_FALSE(buch.geprueft()) << name;
            EXPECT_NE(buch.zustandsmeldung().indexOf("ist beschädigt"), -1) << name;
            EXPECT_FALSE(buch.pruefungAbschliessen()) << name;
            EXPECT_FALSE(buch.seite(std::nullopt, 100).has_value()) << name;
        }
        EXPECT_EQ(datei_bytes(datei), bytes) << name;
        fs::path wal = datei;
        wal += "-wal";
        EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << name;
    }
}

// A sound journal opens without the check of every page and is read at once; the check, asked
// for or made by the first save, finds it sound, and it is written as ever. A journal made new
// needs no check.
TEST(Seitenpruefung, EinHeilesBuchWirdErstGelesenUndDannGeschrieben) {
    Testordner ordner;
    {
        Chargenbuch neu(ordner.pfad());
        EXPECT_TRUE(neu.geprueft());
        Charge c = volle_charge("2026-001");
        ASSERT_TRUE(neu.speichern(c));
    }
    for (const bool gefragt : {true, false}) {
        Chargenbuch buch(ordner.pfad());
        EXPECT_FALSE(buch.geprueft());
        EXPECT_TRUE(buch.schreibbar());
        const auto erste = buch.seite(std::nullopt, 100);
        ASSERT_TRUE(erste.has_value());
        EXPECT_EQ(erste->size(), gefragt ? 1u : 2u);
        if (gefragt) {
            EXPECT_TRUE(buch.pruefungAbschliessen());
            EXPECT_TRUE(buch.geprueft());
        }
        Charge c = volle_charge(gefragt ? "2026-002" : "2026-003");
        ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
        EXPECT_TRUE(buch.geprueft());
        EXPECT_EQ(buch.liste()->size(), gefragt ? 2u : 3u);
    }
}

// A foreign WAL file with changes not yet checkpointed: the main file keeps its bytes, and the
// changes in the -wal file are not folded into it.
TEST(FremdeDatei, OffenesWalEinesAnderenProgrammsWirdNichtEingearbeitet) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    Direkt anderes(datei);
    anderes.ausfuehren("PRAGMA journal_mode=WAL");
    anderes.ausfuehren("PRAGMA wal_autocheckpoint=0");
    anderes.ausfuehren("CREATE TABLE kunden (name TEXT)");
    anderes.ausfuehren("INSERT INTO kunden VALUES ('Meier')");
    const std::string bytes = datei_bytes(datei);
    {
        Chargenbuch buch(ordner.pfad());
        EXPECT_FALSE(buch.offen());
    }
    EXPECT_EQ(datei_bytes(datei), bytes);
    EXPECT_EQ(anderes.wert("SELECT name FROM kunden").toString(), "Meier");
}

// ---- writes that fail on the way ---------------------------------------------------------

TEST(Schreibfehler, GesperrteDateiMeldetUndVerliertNichts) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    Chargenbuch buch(ordner.pfad(), 50ms);
    Charge gespeichert = volle_charge("2026-001");
    ASSERT_TRUE(buch.speichern(gespeichert));
    Charge c = volle_charge("2026-002");
    {
        Direkt anderes(datei);
        anderes.ausfuehren("BEGIN IMMEDIATE");
        EXPECT_FALSE(buch.speichern(c));
        EXPECT_NE(buch.fehler().indexOf("anderen Programm"), -1) << buch.fehler().toStdString();
        EXPECT_EQ(c.id, 0);
        // Reading goes on while the other one writes.
        EXPECT_EQ(buch.liste()->size(), 1u);
        anderes.ausfuehren("ROLLBACK");
    }
    erwarte_gleich(*buch.laden(gespeichert.id), gespeichert);
    EXPECT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
    EXPECT_EQ(buch.liste()->size(), 2u);
}

// The disk runs full in the middle of a batch: SQLite's page limit stands in for the disk.
TEST(Schreibfehler, VollerDatentraegerMeldetUndLaesstKeineHalbeCharge) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Charge gespeichert = volle_charge("2026-001");
    ASSERT_TRUE(buch.speichern(gespeichert));
    const int seiten = wert_im_buch(buch, "PRAGMA page_count").toInt();
    wert_im_buch(buch, QStringLiteral("PRAGMA max_page_count = %1").arg(seiten + 2));

    Charge gross = volle_charge("2026-002");
    gross.notizen = std::string(64 * 1024, 'x');
    EXPECT_FALSE(buch.speichern(gross));
    EXPECT_NE(buch.fehler().indexOf("voll"), -1) << buch.fehler().toStdString();
    EXPECT_EQ(gross.id, 0);
    EXPECT_EQ(buch.liste()->size(), 1u);
    EXPECT_EQ(wert_im_buch(buch, "SELECT count(*) FROM titration").toInt(), 5);
    erwarte_gleich(*buch.laden(gespeichert.id), gespeichert);
}

// ---- another program holds the journal --------------------------------------------------

// Another program holds a write transaction while the journal opens: opening writes nothing,
// so the stored batches are shown at once; a save meanwhile says why it failed, and saving
// works once the other program is done, without opening the journal again.
TEST(Sperre, OeffnenWaehrendEinAnderesProgrammSchreibt) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    eigenes_buch(datei);
    Direkt anderes(datei);
    ASSERT_TRUE(anderes.ausfuehren("BEGIN IMMEDIATE"));
    Chargenbuch buch(ordner.pfad(), 50ms);
    ASSERT_TRUE(buch.offen()) << buch.zustandsmeldung().toStdString();
    EXPECT_TRUE(buch.schreibbar());
    EXPECT_TRUE(buch.zustandsmeldung().isEmpty()) << buch.zustandsmeldung().toStdString();
    const auto liste = buch.liste();
    ASSERT_TRUE(liste.has_value()) << buch.fehler().toStdString();
    ASSERT_EQ(liste->size(), 1u);
    EXPECT_EQ(liste->front().nummer, "2026-001");
    EXPECT_EQ(buch.naechsteNummer(2026), "2026-002");

    Charge c = volle_charge("2026-002");
    EXPECT_FALSE(buch.speichern(c));
    EXPECT_EQ(buch.fehler(),
              "Die Charge wurde nicht gespeichert. Die Datei wird gerade von einem anderen "
              "Programm benutzt. Bitte versuchen Sie es gleich noch einmal.");
    anderes.ausfuehren("ROLLBACK");
    EXPECT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
    EXPECT_EQ(buch.liste()->size(), 2u);
}

// A journal that still has to be set up (a new, empty database) while another program writes
// in it: it cannot be read yet and says why; the next save sets it up once the other is done.
TEST(Sperre, EinrichtenWirdBeimNaechstenSpeichernNachgeholt) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    Direkt anderes(datei);
    anderes.ausfuehren("PRAGMA journal_mode=WAL");
    ASSERT_TRUE(anderes.ausfuehren("BEGIN IMMEDIATE"));
    Chargenbuch buch(ordner.pfad(), 50ms);
    EXPECT_FALSE(buch.offen());
    EXPECT_FALSE(buch.schreibbar());
    EXPECT_NE(buch.zustandsmeldung().indexOf("gerade von einem anderen Programm benutzt"), -1)
        << buch.zustandsmeldung().toStdString();
    Charge c = volle_charge();
    EXPECT_FALSE(buch.speichern(c));
    EXPECT_NE(buch.fehler().indexOf("gerade von einem anderen Programm benutzt"), -1)
        << buch.fehler().toStdString();
    EXPECT_EQ(c.id, 0);

    anderes.ausfuehren("ROLLBACK");
    ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
    EXPECT_TRUE(buch.offen());
    EXPECT_TRUE(buch.schreibbar());
    EXPECT_TRUE(buch.zustandsmeldung().isEmpty()) << buch.zustandsmeldung().toStdString();
    EXPECT_EQ(buch.liste()->size(), 1u);
    EXPECT_EQ(anderes.wert("PRAGMA user_version").toInt(), Chargenbuch::schemaversion);
}

// The same journal read again after the other program is gone, without a save in between.
TEST(Sperre, LesenWirdNachgeholt) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    std::optional<Chargenbuch> buch;
    {
        Direkt anderes(datei);
        anderes.ausfuehren("PRAGMA journal_mode=WAL");
        ASSERT_TRUE(anderes.ausfuehren("BEGIN IMMEDIATE"));
        buch.emplace(ordner.pfad(), 50ms);
        EXPECT_FALSE(buch->liste().has_value());
        EXPECT_NE(buch->fehler().indexOf("gerade von einem anderen Programm benutzt"), -1)
            << buch->fehler().toStdString();
        anderes.ausfuehren("ROLLBACK");
    }
    const auto liste = buch->liste();
    ASSERT_TRUE(liste.has_value()) << buch->fehler().toStdString();
    EXPECT_TRUE(liste->empty());
    EXPECT_TRUE(buch->schreibbar());
}

#ifndef _WIN32
// Whether another process could write-lock the file now (a child process asks the system).
bool andere_koennten_sperren(const fs::path& datei) {
    const pid_t kind = ::fork();
    if (kind == 0) {
        const int griff = ::open(datei.c_str(), O_RDWR);
        struct flock sperre {};
        sperre.l_type = F_WRLCK;
        sperre.l_whence = SEEK_SET;
        const bool frei =
            griff >= 0 && ::fcntl(griff, F_GETLK, &sperre) == 0 && sperre.l_type == F_UNLCK;
        ::_exit(frei ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(kind, &status, 0), kind);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs f in a child process; its result is the child's.
bool im_kindprozess(const std::function<bool()>& f) {
    const pid_t kind = ::fork();
    if (kind == 0)
        ::_exit(f() ? 0 : 1);
    int status = 0;
    EXPECT_EQ(::waitpid(kind, &status, 0), kind);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The disk is full while a new journal is set up (a file size limit of 0 stands in for the
// disk, in a child process so the limit stays there): the journal says so and stays closed;
// once there is room, the next save sets it up and stores the batch.
TEST(Sperre, VollerDatentraegerBeimEinrichtenWirdBeimNaechstenSpeichernNachgeholt) {
    Testordner ordner;
    const bool gut = im_kindprozess([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit grenze{};
        if (::getrlimit(RLIMIT_FSIZE, &grenze) != 0)
            return false;
        const rlimit vorher = grenze;
        grenze.rlim_cur = 0;
        if (::setrlimit(RLIMIT_FSIZE, &grenze) != 0)
            return false;
        Chargenbuch buch(ordner.pfad(), 0ms);
        const bool zu = !buch.offen() && !buch.schreibbar() &&
                        buch.zustandsmeldung().contains("erneut versucht");
        Charge c = volle_charge();
        const bool abgelehnt = !buch.speichern(c) && c.id == 0;
        if (::setrlimit(RLIMIT_FSIZE, &vorher) != 0)
            return false;
        const bool gespeichert = buch.speichern(c) && buch.schreibbar() && buch.offen() &&
                                 buch.liste().has_value() && buch.liste()->size() == 1;
        if (!zu || !abgelehnt || !gespeichert)
            std::fprintf(stderr, "zu %d abgelehnt %d gespeichert %d: %s / %s\n", zu, abgelehnt,
                         gespeichert, buch.zustandsmeldung().toStdString().c_str(),
                         buch.fehler().toStdString().c_str());
        return zu && abgelehnt && gespeichert;
    });
    EXPECT_TRUE(gut);
    Chargenbuch danach(ordner.pfad());
    ASSERT_TRUE(danach.offen()) << danach.zustandsmeldung().toStdString();
    EXPECT_EQ(danach.liste()->size(), 1u);
}

// SQLite's locks are the process's locks on the file, and closing any descriptor of the file
// drops them all. Opening a second journal on the same file, which looks at the file before
// SQLite opens it, must leave the first one's locks in place, or another program could write
// into the middle of its reading.
TEST(Sperre, EinZweitesBuchLaesstDemErstenSeineSperren) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    eigenes_buch(datei);
    Chargenbuch erstes(ordner.pfad());
    ASSERT_TRUE(erstes.liste().has_value());
    ASSERT_FALSE(andere_koennten_sperren(datei));
    Chargenbuch zweites(ordner.pfad());
    ASSERT_TRUE(zweites.offen()) << zweites.zustandsmeldung().toStdString();
    EXPECT_FALSE(andere_koennten_sperren(datei));
    // After a failed attempt too, which looks at the file again.
    EXPECT_EQ(zweites.liste()->size(), 1u);
    EXPECT_FALSE(andere_koennten_sperren(datei));
}
#endif

// ---- the reasons a user reads ------------------------------------------------------------

struct GrundFall {
    int code;
    const char* grund;
};

std::ostream& operator<<(std::ostream& os, const GrundFall& f) {
    return os << f.code;
}

// Every result code SQLite can give, also in its extended form (the low byte is the primary
// code), has a German reason; none passes SQLite's English text on.
TEST(Gruende, JederSqliteCodeHatEinenDeutschenGrund) {
    const GrundFall faelle[] = {
        {5, "Die Datei wird gerade von einem anderen Programm benutzt. Bitte versuchen Sie es "
            "gleich noch einmal."},
        {517, "Die Datei wird gerade von einem anderen Programm benutzt. Bitte versuchen Sie es "
              "gleich noch einmal."}, // SQLITE_BUSY_SNAPSHOT
        {8, "Die Datei oder ihr Ordner ist schreibgeschützt."},
        {13, "Der Datenträger ist voll."},
        {14, "Die Datei oder eine ihrer Begleitdateien (-wal, -shm) kann nicht geöffnet oder "
             "angelegt werden."},
        {26, "Die Datei ist beschädigt."},
        {7, "Der Arbeitsspeicher reicht nicht aus."},
        {3338, "Beim Lesen oder Schreiben der Datei hat der Datenträger einen Fehler gemeldet."},
    };
    for (const GrundFall& f : faelle)
        EXPECT_EQ(sqlite_grund(f.code), QString::fromUtf8(f.grund)) << f;

    std::set<QString> gruende;
    for (int code = 1; code <= 28; ++code) {
        const QString grund = sqlite_grund(code);
        EXPECT_FALSE(grund.isEmpty()) << code;
        EXPECT_FALSE(grund.contains(QStringLiteral("SQLite-Fehler")))
            << code << grund.toStdString();
        gruende.insert(grund);
    }
    // Codes of different meaning are told apart (busy/locked, read-only/auth, damaged/not a
    // database and a few unused ones share a text).
    EXPECT_GE(gruende.size(), 18u);
    // A code this program does not know still says something German, with the number.
    EXPECT_EQ(sqlite_grund(99),
              "Die Datenbank hat einen unbekannten Fehler gemeldet (SQLite-Fehler 99).");
}

// SQLite cannot open the journal's WAL file: the user reads why in German.
TEST(Gruende, NichtZuOeffnenHeisstAufDeutsch) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    eigenes_buch(datei);
    fs::create_directory(ordner / "chargen.db-wal");
    fs::create_directory(ordner / "chargen.db-shm");
    Chargenbuch buch(ordner.pfad());
    EXPECT_FALSE(buch.offen());
    EXPECT_EQ(buch.zustandsmeldung().indexOf("unable"), -1) << buch.zustandsmeldung().toStdString();
    EXPECT_EQ(buch.zustandsmeldung().indexOf("database"), -1)
        << buch.zustandsmeldung().toStdString();
    EXPECT_NE(buch.zustandsmeldung().indexOf("kann nicht geöffnet werden"), -1)
        << buch.zustandsmeldung().toStdString();
}

TEST(Verbindung, JedesBuchHatSeineEigene) {
    Testordner a, b;
    Chargenbuch erstes(a.pfad());
    Chargenbuch zweites(b.pfad());
    EXPECT_NE(erstes.verbindungsname(), zweites.verbindungsname());
    Charge c = volle_charge();
    ASSERT_TRUE(erstes.speichern(c));
    EXPECT_EQ(erstes.liste()->size(), 1u);
    EXPECT_EQ(zweites.liste()->size(), 0u);
}

// ---- the file layer and folders of any name ----------------------------------------------

// The journal looks at its file through the program's file layer: a file that cannot be opened
// or read there is named as unreadable, and left as it is.
TEST(Dateischicht, UnlesbareDateiWirdGemeldetUndBleibt) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    eigenes_buch(datei);
    const std::string bytes = datei_bytes(datei);
    for (const char* schritt : {"oeffnen", "lesen"}) {
        SCOPED_TRACE(schritt);
        Fehlerdateisystem dateien;
        dateien.beim_ersten(schritt);
        Chargenbuch buch(ordner.pfad());
        EXPECT_FALSE(buch.offen());
        EXPECT_EQ(buch.zustandsmeldung(),
                  QStringLiteral("Die Datei '%1' kann nicht gelesen werden.")
                      .arg(QString::fromStdString(datei.string())));
    }
    EXPECT_EQ(datei_bytes(datei), bytes);
}

// A folder that cannot be made: said so, with the folder's name.
TEST(Dateischicht, OrdnerDerNichtAngelegtWerdenKann) {
    Testordner ordner;
    datei_schreiben(ordner / "belegt", "eine Datei, kein Ordner");
    Chargenbuch buch(ordner / "belegt" / "karvolen");
    EXPECT_FALSE(buch.offen());
    EXPECT_EQ(buch.zustandsmeldung(),
              QStringLiteral("Der Ordner '%1' für das Chargenbuch kann nicht angelegt werden.")
                  .arg(QString::fromStdString((ordner / "belegt" / "karvolen").string())));
}

// A folder whose name is no valid UTF-8, or holds blanks and letters of other scripts: the
// journal makes the folder, creates chargen.db there with its -wal file beside it, stores and
// reads a batch, and opens the file for reading only once the folder is write-protected.
class BuchImOrdner : public testing::TestWithParam<Ordnername> {};

TEST_P(BuchImOrdner, LegtAnSpeichertUndLiest) {
    Testordner basis;
    const fs::path ordner = basis.pfad() / GetParam().ordner / "karvolen";
    const fs::path datei = ordner / Chargenbuch::dateiname;
    Charge c;
    c.nummer = "2026-001";
    c.datum = "2026-03-14";
    c.oelquelle = "Ölmühle";
    {
        Chargenbuch buch(ordner);
        ASSERT_TRUE(buch.schreibbar()) << buch.zustandsmeldung().toStdString();
        EXPECT_EQ(buch.datei(), datei);
        ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
        EXPECT_TRUE(fs::is_regular_file(datei));
        EXPECT_TRUE(fs::is_regular_file(ordner / "chargen.db-wal"));
    }
    // Nothing beside the folder: every file of the journal is in it.
    EXPECT_EQ(std::distance(fs::directory_iterator(basis.pfad()), fs::directory_iterator()), 1);
    {
        Chargenbuch buch(ordner);
        ASSERT_TRUE(buch.schreibbar()) << buch.zustandsmeldung().toStdString();
        const auto gelesen = buch.laden(c.id);
        ASSERT_TRUE(gelesen.has_value()) << buch.fehler().toStdString();
        EXPECT_EQ(gelesen->nummer, "2026-001");
        EXPECT_EQ(gelesen->oelquelle, "Ölmühle");
        EXPECT_EQ(buch.liste()->size(), 1u);
    }
    schreibschutz(ordner);
    {
        Chargenbuch buch(ordner);
        ASSERT_TRUE(buch.offen()) << buch.zustandsmeldung().toStdString();
        EXPECT_FALSE(buch.schreibbar());
        EXPECT_NE(buch.zustandsmeldung().indexOf("schreibgeschützt"), -1);
        ASSERT_TRUE(buch.liste().has_value());
        EXPECT_EQ(buch.liste()->size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ordner, BuchImOrdner, testing::ValuesIn(besondere_ordnernamen()),
                         Zeilenname());

// ---- prices, limits and the fuel in the list ------------------------------------------------

// Prices are added, corrected and deleted, each in one transaction; what is not valid is refused
// with its reason and leaves the list as it was.
TEST(Preisliste, HinzufuegenAendernLoeschen) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Preisliste preise(buch);
    ASSERT_TRUE(preise.lesen().has_value()) << preise.fehler().toStdString();
    EXPECT_TRUE(preise.lesen()->empty());
    ASSERT_TRUE(preise.hinzufuegen({Kostenart::methanol, "2026-03-01", 0.62}))
        << preise.fehler().toStdString();
    ASSERT_TRUE(preise.hinzufuegen({Kostenart::oel, "2026-01-01", 0.8}));
    EXPECT_FALSE(preise.hinzufuegen({Kostenart::oel, "2026-02-30", 1}));
    EXPECT_EQ(preise.fehler(), QStringLiteral("Der Preis wurde nicht gespeichert. Das Datum "
                                              "'2026-02-30' ist kein Tag der Form JJJJ-MM-TT."));
    EXPECT_FALSE(preise.hinzufuegen({Kostenart::energie, "2026-01-01", -1}));
    auto liste = preise.lesen();
    ASSERT_EQ(liste->size(), 2u);
    // By kind: the oil first.
    EXPECT_EQ((*liste)[0].preis.art, Kostenart::oel);
    EXPECT_EQ((*liste)[1].preis.betrag, 0.62);
    ASSERT_TRUE(preise.aendern((*liste)[0].id, {Kostenart::oel, "2026-01-15", 0.85}));
    EXPECT_EQ(preise.lesen()->front().preis.ab, "2026-01-15");
    EXPECT_EQ(preise.lesen()->front().preis.betrag, 0.85);
    ASSERT_TRUE(preise.loeschen((*liste)[1].id));
    EXPECT_FALSE(preise.loeschen((*liste)[1].id));
    EXPECT_EQ(preise.fehler(), QStringLiteral("Der Preis wurde nicht gelöscht. Der Eintrag ist "
                                              "nicht mehr in der Preisliste."));
    ASSERT_EQ(preise.preise().size(), 1u);
    EXPECT_EQ(preise.preise()[0].betrag, 0.85);
}

// The limits are stored all at once; an empty limit is none; what the check refuses is not
// stored, and the limits stay as they were.
TEST(Grenzwertbuch, SpeichernUndLesen) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Grenzwertbuch grenzen(buch);
    ASSERT_TRUE(grenzen.lesen().has_value()) << grenzen.fehler().toStdString();
    EXPECT_FALSE(grenzen.lesen()->seife_ppm.has_value());
    Grenzwerte g;
    g.seife_ppm = 500;
    g.waschbild = Waschbild::trueb;
    g.ausbeute_prozent = 95.5;
    ASSERT_TRUE(grenzen.speichern(g)) << grenzen.fehler().toStdString();
    Grenzwerte falsch = g;
    falsch.ausfall_ml = 3.5;
    EXPECT_FALSE(grenzen.speichern(falsch));
    EXPECT_EQ(grenzen.fehler(), QStringLiteral("Die Grenzwerte wurden nicht gespeichert. Der "
                                               "Ausfall kann nicht mehr als die 3 ml der Probe "
                                               "sein."));
    Chargenbuch wieder(ordner.pfad());
    const std::optional<Grenzwerte> gelesen = Grenzwertbuch(wieder).lesen();
    ASSERT_TRUE(gelesen.has_value());
    EXPECT_EQ(gelesen->seife_ppm, 500);
    EXPECT_FALSE(gelesen->ausfall_ml.has_value());
    EXPECT_EQ(gelesen->waschbild, Waschbild::trueb);
    EXPECT_EQ(gelesen->ausbeute_prozent, 95.5);
    g = {};
    g.ausfall_ml = 0;
    ASSERT_TRUE(grenzen.speichern(g));
    EXPECT_FALSE(grenzen.lesen()->seife_ppm.has_value());
    EXPECT_EQ(grenzen.lesen()->ausfall_ml, 0);
}

// The list's lines carry the fuel's results: the soap mean with the batch's catalyst, the
// fallout, the wash water and the yield, and whether the batch needs an after-treatment.
TEST(Kraftstoffliste, ZeilenTragenDiePruefwerte) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Charge c = volle_charge("2026-001");
    c.oel_liter = 1000;
    c.katalysator = Katalysator::naoh;
    // 2 x 0,01 x 304,4 x 1000 / 10 = 608,8 -> 609; 1 x 0,01 x 304,4 x 1000 / 10 = 304,4 -> 304;
    // mean 456,5 -> 456 (to the even neighbour).
    c.seife = {{10, 0.01, 2}, {10, 0.01, 1}};
    c.ausfall_ml = 0.5;
    c.waschbild = Waschbild::emulsion;
    c.kraftstoff_liter = 965;
    ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
    Charge ohne = volle_charge("2026-002");
    ASSERT_TRUE(buch.speichern(ohne)) << buch.fehler().toStdString();

    const auto seite = buch.seite(std::nullopt, 10);
    ASSERT_TRUE(seite.has_value()) << buch.fehler().toStdString();
    ASSERT_EQ(seite->size(), 2u);
    std::map<std::string, Chargenzeile> nach_nummer;
    for (const Chargenzeile& z : *seite)
        nach_nummer[z.nummer] = z;
    const Chargenzeile& z = nach_nummer["2026-001"];
    EXPECT_EQ(z.pruefwerte.seife_ppm, 456);
    EXPECT_EQ(z.pruefwerte.ausfall_ml, 0.5);
    EXPECT_EQ(z.pruefwerte.waschbild, Waschbild::emulsion);
    EXPECT_EQ(z.pruefwerte.ausbeute_prozent, 96.5);
    EXPECT_TRUE(z.nachbehandlung);
    const Chargenzeile& leer = nach_nummer["2026-002"];
    EXPECT_FALSE(leer.pruefwerte.seife_ppm.has_value());
    EXPECT_FALSE(leer.pruefwerte.ausfall_ml.has_value());
    EXPECT_FALSE(leer.nachbehandlung);
    // The line of one batch, as after a save, the same.
    const auto eine = buch.zeile(c.id);
    ASSERT_TRUE(eine.has_value());
    EXPECT_EQ(eine->pruefwerte.seife_ppm, 456);
    EXPECT_TRUE(eine->nachbehandlung);
}

// A write-protected journal of the first version cannot be brought up to date: its batches are
// listed without fuel, and it has no prices or limits, which read as none, not as an error.
TEST(Kraftstoffliste, AltesSchreibgeschuetztesBuchOhnePreiseUndGrenzwerte) {
    Testordner ordner;
    const fs::path datei = ordner / Chargenbuch::dateiname;
    version_1_anlegen(datei);
    schreibschutz(datei);
    Chargenbuch buch(ordner.pfad(), 50ms);
    ASSERT_TRUE(buch.offen()) << buch.zustandsmeldung().toStdString();
    ASSERT_LT(buch.version(), 4);
    const auto seite = buch.seite(std::nullopt, 10);
    ASSERT_TRUE(seite.has_value()) << buch.fehler().toStdString();
    ASSERT_EQ(seite->size(), 1u);
    EXPECT_FALSE(seite->front().pruefwerte.seife_ppm.has_value());
    EXPECT_FALSE(seite->front().nachbehandlung);
    Preisliste preise(buch);
    ASSERT_TRUE(preise.lesen().has_value()) << preise.fehler().toStdString();
    EXPECT_TRUE(preise.lesen()->empty());
    EXPECT_FALSE(preise.hinzufuegen({Kostenart::oel, "2026-01-01", 0.8}));
    EXPECT_NE(preise.fehler().indexOf(QStringLiteral("schreibgeschützt")), -1);
    Grenzwertbuch grenzen(buch);
    ASSERT_TRUE(grenzen.lesen().has_value()) << grenzen.fehler().toStdString();
    EXPECT_FALSE(grenzen.lesen()->seife_ppm.has_value());
}

} // namespace

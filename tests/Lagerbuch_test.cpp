/*
 * Tests the store of glycerin pick-ups and material deliveries that is kept over a batch journal
 * in a temporary folder. Each test opens a Chargenbuch on the folder and a Lagerbuch over it, then
 * adds, lists and deletes entries and reads figures derived from the saved batches. Every call
 * that fails returns false or an empty optional and leaves its reason in fehler(), which the tests
 * compare word for word. Further tests open the journal file through a connection of their own,
 * either to hold a write lock or to reset it to the previous schema, and some make it read-only.
 */
#include "journal/Lagerbuch.h"

#include "journal/Chargenbuch.h"
#include "tests/support/Testordner.h"
#include "tests/support/beispielcharge.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// gtest prints and compares std::string, so every QString message goes through here.
std::string text(const QString& s) {
    return s.toStdString();
}

// Runs statements on the file through a connection of the test's own.
void direkt(const fs::path& datei, const std::vector<const char*>& anweisungen) {
    // A named connection is kept apart from Qt's default connection and can be removed by this
    // name afterwards.
    const QString name = QStringLiteral("lagerbuch-test-direkt");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromStdString(datei.string()));
        // ASSERT_TRUE in a void helper returns only from direkt; the calling test goes on.
        ASSERT_TRUE(db.open()) << text(db.lastError().text());
        QSqlQuery q(db);
        for (const char* sql : anweisungen)
            EXPECT_TRUE(q.exec(QString::fromUtf8(sql)))
                << sql << ": " << text(q.lastError().text());
        // Releases the statement before the connection closes.
        q.finish();
        db.close();
    }
    // Only legal once db and q are destroyed at the end of the block above; Qt warns if the
    // connection is still in use.
    QSqlDatabase::removeDatabase(name);
}

// Two batches: the sample batch of 2026-12-06 with both stages, and an older one of 500 l of
// another oil, without stages, titrations or glycerin.
void zwei_chargen(Chargenbuch& buch) {
    Charge a = beispielcharge();
    a.erste = beispiel_erste_stufe;
    a.zweite = beispiel_zweite_stufe;
    ASSERT_TRUE(buch.speichern(a)) << text(buch.fehler());
    // Left at its defaults apart from these fields, so it has no stages, titrations or glycerin.
    Charge b;
    b.nummer = "2026-002";
    b.datum = "2026-12-01";
    b.oelquelle = "Hof Meier";
    b.oel_liter = 500;
    ASSERT_TRUE(buch.speichern(b)) << text(buch.fehler());
}

TEST(Abholungen, EintragenListenLoeschen) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Lagerbuch lager(buch);
    // An empty journal yields an empty list, not a failure.
    const std::optional<std::vector<Lagerbuch::Abholeintrag>> leer = lager.abholungen();
    ASSERT_TRUE(leer.has_value()) << text(lager.fehler());
    EXPECT_TRUE(leer->empty());

    const auto erste = lager.abholungHinzufuegen({"2026-11-20", 450.5, "  Biogas Nord "});
    // An empty name for who took it is accepted.
    const auto zweite = lager.abholungHinzufuegen({"2026-12-05", 300, ""});
    // Same day as the first entry but added later, so it is listed before it.
    const auto dritte = lager.abholungHinzufuegen({"2026-11-20", 120, "Hof Meier"});
    ASSERT_TRUE(erste && zweite && dritte) << text(lager.fehler());

    // Newest day first; of one day, the one entered later first. The name without blanks.
    const auto liste = lager.abholungen();
    ASSERT_TRUE(liste.has_value()) << text(lager.fehler());
    ASSERT_EQ(liste->size(), 3u);
    // 2026-12-05 is the newest day; the two of 2026-11-20 follow, the later entry first.
    EXPECT_EQ((*liste)[0].id, *zweite);
    EXPECT_EQ((*liste)[1].id, *dritte);
    EXPECT_EQ((*liste)[2].id, *erste);
    EXPECT_EQ((*liste)[2].abholung.datum, "2026-11-20");
    EXPECT_EQ((*liste)[2].abholung.masse_kg, 450.5);
    EXPECT_EQ((*liste)[2].abholung.abholer, "Biogas Nord");

    // Deleting returns false on failure, so the success is asserted.
    ASSERT_TRUE(lager.abholungLoeschen(*dritte)) << text(lager.fehler());
    EXPECT_EQ(lager.abholungen()->size(), 2u);
    // Gone already: nothing is deleted, and the user learns why.
    EXPECT_FALSE(lager.abholungLoeschen(*dritte));
    EXPECT_EQ(text(lager.fehler()),
              "Die Abholung wurde nicht gelöscht. Sie ist nicht mehr im Chargenbuch.");
    EXPECT_EQ(lager.abholungen()->size(), 2u);
}

TEST(Abholungen, UngueltigeWerdenAbgelehnt) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Lagerbuch lager(buch);
    struct Fall {
        Glycerinabholung abholung;
        const char* meldung;
    };
    // Month 13 is no calendar day; 0 is not greater than 0; NaN fails every comparison, so it
    // counts as no number either.
    const Fall faelle[] = {
        {{"2026-13-01", 100, ""},
         "Die Abholung wurde nicht gespeichert. Das Datum '2026-13-01' ist kein Tag der Form "
         "JJJJ-MM-TT."},
        {{"2026-12-01", 0, ""},
         "Die Abholung wurde nicht gespeichert. Im Feld 'Masse in kg' steht keine Zahl größer als "
         "0."},
        {{"2026-12-01", std::numeric_limits<double>::quiet_NaN(), ""},
         "Die Abholung wurde nicht gespeichert. Im Feld 'Masse in kg' steht keine Zahl größer als "
         "0."},
    };
    // Each refusal replaces the previous message in fehler().
    for (const Fall& f : faelle) {
        EXPECT_FALSE(lager.abholungHinzufuegen(f.abholung).has_value());
        EXPECT_EQ(text(lager.fehler()), f.meldung);
    }
    // None of the refused entries reached the journal.
    EXPECT_TRUE(lager.abholungen()->empty());
}

TEST(Lieferungen, EintragenListenLoeschen) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    Lagerbuch lager(buch);
    // The leading blank of the supplier is removed when stored.
    const auto oel = lager.lieferungHinzufuegen({"2026-11-02", Stoff::oel, 1000, " Ölmühle Weber"});
    const auto kat = lager.lieferungHinzufuegen({"2026-11-03", Stoff::katalysator, 25, ""});
    ASSERT_TRUE(oel && kat) << text(lager.fehler());
    // The returned optional is tested as a bool: -200 gives no id.
    EXPECT_FALSE(lager.lieferungHinzufuegen({"2026-11-03", Stoff::methanol, -200, ""}));
    EXPECT_EQ(text(lager.fehler()),
              "Die Lieferung wurde nicht gespeichert. Im Feld 'Menge' steht keine Zahl größer als "
              "0.");

    auto liste = lager.lieferungen();
    ASSERT_TRUE(liste.has_value()) << text(lager.fehler());
    ASSERT_EQ(liste->size(), 2u);
    // Newest first: 2026-11-03 before 2026-11-02.
    EXPECT_EQ((*liste)[0].id, *kat);
    EXPECT_EQ((*liste)[0].lieferung.stoff, Stoff::katalysator);
    EXPECT_EQ((*liste)[0].lieferung.menge, 25);
    EXPECT_EQ((*liste)[1].lieferung.stoff, Stoff::oel);
    EXPECT_EQ((*liste)[1].lieferung.datum, "2026-11-02");
    EXPECT_EQ((*liste)[1].lieferung.lieferant, "Ölmühle Weber");

    ASSERT_TRUE(lager.lieferungLoeschen(*kat)) << text(lager.fehler());
    liste = lager.lieferungen();
    ASSERT_EQ(liste->size(), 1u);
    EXPECT_EQ((*liste)[0].id, *oel);
    // A deleted id cannot be deleted again.
    EXPECT_FALSE(lager.lieferungLoeschen(*kat));
    EXPECT_EQ(text(lager.fehler()),
              "Die Lieferung wurde nicht gelöscht. Sie ist nicht mehr im Chargenbuch.");
}

TEST(Chargen, AbgelassenVerbrauchtUndTitriert) {
    Testordner ordner;
    Chargenbuch buch(ordner.pfad());
    zwei_chargen(buch);
    Lagerbuch lager(buch);

    // One optional per batch; the batch without glycerin gives nullopt.
    auto abgelassen = lager.abgelassen();
    ASSERT_TRUE(abgelassen.has_value()) << text(lager.fehler());
    // The order of the batches is not asserted here; after sorting, nullopt comes before any
    // value.
    std::sort(abgelassen->begin(), abgelassen->end());
    EXPECT_EQ(*abgelassen, (std::vector<std::optional<double>>{std::nullopt, 118.4}));

    // Oldest first: the batch of 2026-12-01 used its oil alone. The sample batch: methanol
    // 99299,98 + 6071,25 = 105371,23 g, catalyst 132656,22 + 9709,97 = 142366,19 g.
    const auto verbraeuche = lager.verbraeuche();
    ASSERT_TRUE(verbraeuche.has_value()) << text(lager.fehler());
    ASSERT_EQ(verbraeuche->size(), 2u);
    // The batch of 2026-12-01 is older than the sample batch, so it comes first.
    EXPECT_EQ((*verbraeuche)[0].oel_liter, 500);
    EXPECT_EQ((*verbraeuche)[0].methanol_kg, 0);
    EXPECT_EQ((*verbraeuche)[0].katalysator_kg, 0);
    EXPECT_EQ((*verbraeuche)[1].oel_liter, 1087.5);
    // 105371,23 g divided by 1000 gives 105,37123 kg.
    EXPECT_EQ((*verbraeuche)[1].methanol_kg, 105.37123);
    EXPECT_EQ((*verbraeuche)[1].katalysator_kg, 142.36619);

    // Each batch once, with its FFA results (2,82, 2,79, 2,79) in their order.
    const auto proben = lager.oelproben();
    ASSERT_TRUE(proben.has_value()) << text(lager.fehler());
    ASSERT_EQ(proben->size(), 2u);
    EXPECT_EQ((*proben)[0].oelquelle, "Ölmühle Weber");
    EXPECT_EQ((*proben)[0].datum, "2026-12-06");
    EXPECT_EQ((*proben)[0].ffa, (std::vector<double>{2.82, 2.79, 2.79}));
    EXPECT_EQ((*proben)[1].oelquelle, "Hof Meier");
    EXPECT_TRUE((*proben)[1].ffa.empty());
}

// While another program writes in the journal, an entry is refused with the reason and nothing
// of it is stored; once the other program is done, the same entry goes in.
TEST(Besetzt, NichtsHalbGespeichert) {
    using namespace std::chrono_literals;
    Testordner ordner;
    // The book is given 50 ms as its second argument; the writes below come back refused while the
    // other connection still holds its lock.
    Chargenbuch buch(ordner.pfad(), 50ms);
    Lagerbuch lager(buch);
    // Stored before the lock, so there is an entry to try to delete under it.
    ASSERT_TRUE(lager.abholungHinzufuegen({"2026-12-01", 100, ""})) << text(lager.fehler());

    const QString name = QStringLiteral("lagerbuch-test-anderes");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromStdString((ordner / Chargenbuch::dateiname).string()));
        ASSERT_TRUE(db.open());
        QSqlQuery anderes(db);
        // BEGIN IMMEDIATE takes SQLite's write lock on the file: other connections may still read
        // but cannot write.
        ASSERT_TRUE(anderes.exec(QStringLiteral("BEGIN IMMEDIATE")));

        const Lieferung lieferung{"2026-12-02", Stoff::methanol, 200, "Chemiehandel Ost"};
        EXPECT_FALSE(lager.lieferungHinzufuegen(lieferung).has_value());
        EXPECT_EQ(text(lager.fehler()),
                  "Die Lieferung wurde nicht gespeichert. Die Datei wird gerade von einem anderen "
                  "Programm benutzt. Bitte versuchen Sie es gleich noch einmal.");
        // Deleting is refused as well, while reading still works and shows the entry untouched.
        EXPECT_FALSE(lager.abholungLoeschen(lager.abholungen()->front().id));
        EXPECT_EQ(lager.abholungen()->size(), 1u);

        // ROLLBACK frees the lock; the same delivery then goes in, and a count of one shows the
        // refused try left nothing.
        ASSERT_TRUE(anderes.exec(QStringLiteral("ROLLBACK")));
        EXPECT_TRUE(lager.lieferungHinzufuegen(lieferung).has_value()) << text(lager.fehler());
        EXPECT_EQ(lager.lieferungen()->size(), 1u);
        db.close();
    }
    // Removed only after db has left its block, as in direkt.
    QSqlDatabase::removeDatabase(name);
}

// A journal of the previous schema that cannot be brought up to date: its batches are read,
// the pick-ups and deliveries are empty, and adding says why it is refused.
TEST(AltesBuch, ZeigtLeereListenUndNimmtNichtsAuf) {
    Testordner ordner;
    {
        // Own block, so this book is closed before the file is changed directly.
        Chargenbuch buch(ordner.pfad());
        zwei_chargen(buch);
    }
    const fs::path datei = ordner / Chargenbuch::dateiname;
    // Without the two tables and at user_version 3, the file looks like a journal of the previous
    // schema.
    direkt(datei, {"DROP TABLE abholung", "DROP TABLE lieferung", "PRAGMA user_version = 3"});
    // Read-only, so the book cannot bring the file up to date when it opens it.
    schreibschutz(datei);

    Chargenbuch buch(ordner.pfad());
    // Opened all the same, at version 3.
    ASSERT_TRUE(buch.offen()) << text(buch.zustandsmeldung());
    ASSERT_EQ(buch.version(), 3);
    Lagerbuch lager(buch);
    const auto abholungen = lager.abholungen();
    ASSERT_TRUE(abholungen.has_value()) << text(lager.fehler());
    EXPECT_TRUE(abholungen->empty());
    const auto lieferungen = lager.lieferungen();
    ASSERT_TRUE(lieferungen.has_value()) << text(lager.fehler());
    EXPECT_TRUE(lieferungen->empty());
    // Batch data is still read from the old file.
    EXPECT_EQ(lager.verbraeuche()->size(), 2u);
    EXPECT_EQ(lager.oelproben()->size(), 2u);
    // The reason is known before anything is tried, so it can be shown in advance.
    ASSERT_TRUE(lager.nichtEintragbar().has_value());
    EXPECT_NE(text(*lager.nichtEintragbar()).find("älteren Version"), std::string::npos);

    EXPECT_FALSE(lager.abholungHinzufuegen({"2026-12-01", 100, ""}).has_value());
    const std::string meldung = text(lager.fehler());
    // rfind from position 0 equal to 0 means the message begins with this text.
    EXPECT_EQ(meldung.rfind("Die Abholung wurde nicht gespeichert. Das Chargenbuch '", 0), 0u)
        << meldung;
    EXPECT_NE(meldung.find("älteren Version dieses Programms und ist schreibgeschützt"),
              std::string::npos)
        << meldung;
    EXPECT_FALSE(lager.lieferungHinzufuegen({"2026-12-01", Stoff::oel, 100, ""}).has_value());
    EXPECT_EQ(
        text(lager.fehler()).rfind("Die Lieferung wurde nicht gespeichert. Das Chargenbuch", 0),
        0u);
}

// A current journal without write permission: reading works, adding is refused by the journal.
TEST(Schreibgeschuetzt, NimmtNichtsAuf) {
    Testordner ordner;
    {
        // Own block, so the first book is closed before the write protection is set.
        Chargenbuch buch(ordner.pfad());
        Lagerbuch lager(buch);
        ASSERT_TRUE(lager.abholungHinzufuegen({"2026-12-01", 100, "Biogas Nord"}));
    }
    schreibschutz(ordner / Chargenbuch::dateiname);
    Chargenbuch buch(ordner.pfad());
    Lagerbuch lager(buch);
    EXPECT_EQ(lager.abholungen()->size(), 1u);
    // Current, so nothing to say in advance: the journal itself refuses the write.
    EXPECT_FALSE(lager.nichtEintragbar().has_value());
    EXPECT_FALSE(lager.abholungHinzufuegen({"2026-12-02", 50, ""}).has_value());
    EXPECT_EQ(text(lager.fehler()).rfind("Die Abholung wurde nicht gespeichert.", 0), 0u);
    EXPECT_NE(text(lager.fehler()).find("schreibgeschützt"), std::string::npos)
        << text(lager.fehler());
    // Deleting is refused too, and the entry stays.
    EXPECT_FALSE(lager.abholungLoeschen(lager.abholungen()->front().id));
    EXPECT_EQ(lager.abholungen()->size(), 1u);
}

} // namespace

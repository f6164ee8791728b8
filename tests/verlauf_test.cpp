#include "calc/verlauf.h"

#include "calc/protokoll.h"
#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/Logsatz.h"
#include "tests/support/Ordnernamen.h"
#include "tests/support/Testordner.h"
#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>

namespace {

using namespace std::chrono;

// One record as the log writer puts it into the file.
std::string satz(const std::string& abschnitt, const std::string& einwaage = "10",
                 const std::string& norm = "0,1", const std::string& menge = "10",
                 const std::string& ergebnis = "2,82") {
    // The defaults make a valid FFA record, since 10 ml at 0,1 on 10 g gives 10 · 0,1 · 28,2 / 10
    // = 2,82, so a test changes only the field it is about. The record has six lines: the section
    // name, four keys and a separator line.
    return logsatz(abschnitt, einwaage, norm, menge, ergebnis);
}

// All bytes go in as one piece; ende() must come last and gives the result, so a final record
// without its line break is still judged.
Verlauf aus_bytes(std::string_view bytes) {
    Verlaufsleser leser;
    leser.lesen(bytes);
    return leser.ende();
}

// Rebuilds the section name from the parsed time, e.g. "01.01.2024 11:11:29", so a record can be
// compared with the name it was written under.
std::string zeitpunkt_von(const Titration& t) {
    return datum_text(t.zeitpunkt) + " " + uhrzeit_text(t.zeitpunkt);
}

// --- A log written by the log writer, as the titration windows write it --------------------

// One calculation as the window logs it (the texts) and the values they stand for.
struct Rechnung {
    // The four texts exactly as the window logs them; the reader must hand them back unchanged.
    const char* einwaage;
    const char* norm;
    const char* menge;
    const char* ergebnis;
    // The values those texts stand for, compared exactly, so each must be the double its literal
    // gives.
    double e, n, m, r;
};

// One kind of log: datei is its file name inside the test folder, and the 200 records take the
// calculations in turn.
struct Titrationsart {
    const char* name;
    const char* datei;
    std::vector<Rechnung> rechnungen;
};

// gtest prints a parameter through this, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& os, const Titrationsart& a) {
    return os << a.name;
}

class VerlaufAusDemLogschreiber : public testing::TestWithParam<Titrationsart> {};

// 200 calculations, 11:13:29 apart, from the last minutes of a year over a leap day into
// April, taking the art's calculations in turn.
TEST_P(VerlaufAusDemLogschreiber, LiestJedenSatzMitZeitTextenUndWerten) {
    const Titrationsart& art = GetParam();
    Testordner ordner;
    const auto datei = ordner / art.datei;

    std::vector<Zeitpunkt> zeitpunkte;
    // A sys_seconds time has no time zone, so no clock change can skip or repeat an hour during
    // the run.
    sys_seconds zeit = sys_days{2023y / December / 31} + 23h + 58min;
    // Each step is 11:13:29, less than a day, so every calendar day gets a record and 29.02.2024
    // is among them; 199 steps add up to about 93 days, ending in early April.
    for (int i = 0; i < 200; ++i, zeit += 11h + 13min + 29s) {
        // Flooring to days gives midnight of that day; the rest, as hh_mm_ss, is the clock time.
        const auto tag = floor<days>(zeit);
        const year_month_day datum{tag};
        const hh_mm_ss uhr{zeit - tag};
        const Zeitpunkt zp{int(datum.year()),          int(unsigned(datum.month())),
                           int(unsigned(datum.day())), int(uhr.hours().count()),
                           int(uhr.minutes().count()), int(uhr.seconds().count())};
        // The section name in the form the reader parses: zero-padded day and month, four-digit
        // year and the time, e.g. "31.12.2023 23:58:00".
        char name[32];
        std::snprintf(name, sizeof name, "%02d.%02d.%04d %02d:%02d:%02d", zp.tag, zp.monat, zp.jahr,
                      zp.stunde, zp.minute, zp.sekunde);
        // The index modulo the count cycles the calculations: with the five FFA rows, record index
        // 7 uses the row at index 2.
        const Rechnung& r = art.rechnungen[i % art.rechnungen.size()];
        // Each call adds one record to the file; ASSERT stops at the first failure, so the read
        // below never sees a log short of records.
        ASSERT_TRUE(log_schreiben(datei, name, r.einwaage, r.norm, r.menge, r.ergebnis));
        zeitpunkte.push_back(zp);
    }

    // Read back from disk through the file layer, not from memory.
    const Verlauf v = verlauf_lesen(datei);
    EXPECT_FALSE(v.lesefehler);
    EXPECT_TRUE(v.beschaedigt.empty());
    // ASSERT keeps the indexed loop below within the records that were read.
    ASSERT_EQ(v.saetze.size(), zeitpunkte.size());
    for (std::size_t i = 0; i < zeitpunkte.size(); ++i) {
        const Titration& t = v.saetze[i];
        const Rechnung& x = art.rechnungen[i % art.rechnungen.size()];
        // The streamed index names the failing record.
        EXPECT_EQ(t.zeitpunkt, zeitpunkte[i]) << i;
        EXPECT_EQ(t.einwaage, x.einwaage) << i;
        EXPECT_EQ(t.norm, x.norm) << i;
        EXPECT_EQ(t.menge, x.menge) << i;
        EXPECT_EQ(t.ergebnis, x.ergebnis) << i;
        EXPECT_EQ(t.einwaage_wert, x.e) << i;
        EXPECT_EQ(t.norm_wert, x.n) << i;
        EXPECT_EQ(t.menge_wert, x.m) << i;
        EXPECT_EQ(t.ergebnis_wert, x.r) << i;
    }
    // The run passes the leap day and the change of year.
    EXPECT_EQ(zeitpunkt_von(v.saetze[0]), "31.12.2023 23:58:00");
    // The first step crosses into the new year: 23:58:00 plus 11:13:29 is 11:11:29 on the next
    // day.
    EXPECT_EQ(zeitpunkt_von(v.saetze[1]), "01.01.2024 11:11:29");
    EXPECT_TRUE(std::any_of(v.saetze.begin(), v.saetze.end(), [](const Titration& t) {
        return datum_text(t.zeitpunkt) == "29.02.2024";
    }));
}

// The results worked by hand: FFA = menge * norm * 28,2 / einwaage, catalyst =
// norm * menge / einwaage * 5,6108, both rounded to two places.
const Titrationsart titrationsarten[] = {{"FFA",
                                          "ffa.ini",
                                          {{"10", "0,1", "10", "2,82", 10, 0.1, 10, 2.82},
                                           {"12,5", "0,1", "10", "2,26", 12.5, 0.1, 10, 2.26},
                                           {"5", "0,1", "1,5", "0,85", 5, 0.1, 1.5, 0.85},
                                           {"7,3", "0,3", "12,25", "14,2", 7.3, 0.3, 12.25, 14.2},
                                           {"20", "0,2", "3", "0,85", 20, 0.2, 3, 0.85}}},
                                         {"Katalysator",
                                          "kat.ini",
                                          {{"1", "0,1", "10", "5,61", 1, 0.1, 10, 5.61},
                                           {"0,5", "0,1", "8", "8,98", 0.5, 0.1, 8, 8.98},
                                           {"2,5", "0,2", "7,5", "3,37", 2.5, 0.2, 7.5, 3.37}}}};

// One run per log kind. Worked: Katalysator 0,1 · 8 / 0,5 · 5,6108 = 8,97728, rounded to 8,98; FFA
// 10 · 0,1 · 28,2 / 12,5 = 2,256, rounded to 2,26.
INSTANTIATE_TEST_SUITE_P(Logs, VerlaufAusDemLogschreiber, testing::ValuesIn(titrationsarten),
                         Zeilenname());

// --- Damaged records: skipped and counted, the others read ---------------------------------

struct Beschaedigung {
    const char* name;
    std::string kaputt; // one section, between two good records
    // The damage kind the reader must report for that section.
    Schaden art;
    const char* abschnitt; // as the damage list names it
};

std::ostream& operator<<(std::ostream& os, const Beschaedigung& b) {
    return os << b.name;
}

// Replaces the first occurrence only; alt must occur, since find would otherwise give npos and
// replace would throw std::out_of_range.
std::string ersetzt(std::string bytes, const std::string& alt, const std::string& neu) {
    bytes.replace(bytes.find(alt), alt.size(), neu);
    return bytes;
}

// Drops the first occurrence of a line; the text must include its "\r\n", or an empty line stays
// behind.
std::string ohne_zeile(const std::string& bytes, const std::string& zeile) {
    return ersetzt(bytes, zeile, "");
}

// A valid section name, so damage in these rows comes from the body alone and the damage list
// names the section by it.
const std::string mitte = "06.12.2026 14:05:09";

// Name damage covers a bare word, a date without time, an unpadded day, 31 April, hour 24 and a
// one-byte umlaut, which the list reports in its UTF-8 form. Key damage covers a missing, misspelt
// or every key. Number damage covers a word, an empty value, an exponent, 400 nines too large for
// a double, and a unit after the number.
const Beschaedigung beschaedigungen[] = {
    {"NameOhneDatum", satz("Notizen"), Schaden::kein_datum, "Notizen"},
    {"NurDatum", satz("06.12.2026"), Schaden::kein_datum, "06.12.2026"},
    {"TagOhneNull", satz("6.12.2026 14:05:09"), Schaden::kein_datum, "6.12.2026 14:05:09"},
    {"KeinKalendertag", satz("31.04.2026 14:05:09"), Schaden::kein_datum, "31.04.2026 14:05:09"},
    {"Stunde24", satz("06.12.2026 24:00:00"), Schaden::kein_datum, "06.12.2026 24:00:00"},
    {"NameMitUmlaut", satz("M\xE4rz"), Schaden::kein_datum, "M\xC3\xA4rz"},
    {"NormalitaetFehlt", ohne_zeile(satz(mitte), "Normalit\xE4t = 0,1\r\n"),
     Schaden::schluessel_fehlt, mitte.c_str()},
    {"ErgebnisFehlt", ohne_zeile(satz(mitte), "Ergebnis = 2,82\r\n"), Schaden::schluessel_fehlt,
     mitte.c_str()},
    {"SchluesselVerschrieben", ersetzt(satz(mitte), "Ergebnis =", "Ergebniss ="),
     Schaden::schluessel_fehlt, mitte.c_str()},
    {"LeererAbschnitt", "[" + mitte + "]\r\n", Schaden::schluessel_fehlt, mitte.c_str()},
    {"EinwaageText", satz(mitte, "zehn"), Schaden::keine_zahl, mitte.c_str()},
    {"ErgebnisLeer", satz(mitte, "10", "0,1", "10", ""), Schaden::keine_zahl, mitte.c_str()},
    {"MengeMitExponent", satz(mitte, "10", "0,1", "1e5"), Schaden::keine_zahl, mitte.c_str()},
    {"NormZuGross", satz(mitte, "10", std::string(400, '9')), Schaden::keine_zahl, mitte.c_str()},
    {"ErgebnisMitEinheit", satz(mitte, "10", "0,1", "10", "2,82 %"), Schaden::keine_zahl,
     mitte.c_str()},
};

class BeschaedigterSatz : public testing::TestWithParam<Beschaedigung> {};

TEST_P(BeschaedigterSatz, WirdUebersprungenUndGezaehlt) {
    const Beschaedigung& b = GetParam();
    const std::string bytes = satz("05.12.2026 08:00:00") + b.kaputt +
                              satz("07.12.2026 09:30:00", "5", "0,1", "1,5", "0,85");

    // The same bytes, once from memory and once from a file in a fresh folder, must give the same
    // result.
    for (const bool aus_datei : {false, true}) {
        Verlauf v;
        Testordner ordner;
        if (aus_datei) {
            datei_schreiben(ordner / "ffa.ini", bytes);
            v = verlauf_lesen(ordner / "ffa.ini");
        } else {
            v = aus_bytes(bytes);
        }
        EXPECT_FALSE(v.lesefehler);
        ASSERT_EQ(v.saetze.size(), 2u);
        EXPECT_EQ(zeitpunkt_von(v.saetze[0]), "05.12.2026 08:00:00");
        EXPECT_EQ(zeitpunkt_von(v.saetze[1]), "07.12.2026 09:30:00");
        EXPECT_EQ(v.saetze[1].menge_wert, 1.5);
        EXPECT_EQ(v.saetze[1].ergebnis_wert, 0.85);
        ASSERT_EQ(v.beschaedigt.size(), 1u);
        // Line, section name and kind are compared together; the parentheses keep the commas
        // inside the braces out of the macro's arguments.
        EXPECT_EQ(v.beschaedigt[0], (Beschaedigt{7, b.abschnitt, b.art}));
    }
}

INSTANTIATE_TEST_SUITE_P(Arten, BeschaedigterSatz, testing::ValuesIn(beschaedigungen),
                         Zeilenname());

// A write cut short at the end of the file: the last value may lack digits.
TEST(VerlaufLesen, AbgebrochenerLetzterSatzZaehltAlsBeschaedigt) {
    const std::string gut = satz("05.12.2026 08:00:00");
    const std::string letzter = satz("07.12.2026 09:30:00");
    // "Ergebnis = 2,8" is 14 characters, so the cut falls inside the last value, before its final
    // digit.
    const std::string bis_ergebnis = letzter.substr(0, letzter.find("Ergebnis = 2,82") + 14);
    struct Fall {
        const char* name;
        std::string ende;
        std::size_t saetze;
        std::vector<Beschaedigt> beschaedigt;
    };
    // Cut inside the last value, with or without the CR, the section counts as abgebrochen. Cut
    // before the Normalität key, it lacks a key. Cut in the name, the unclosed "[" still starts a
    // section named by the rest, which is no date.
    const Fall faelle[] = {
        {"MittenImErgebnis", bis_ergebnis, 1, {{7, "07.12.2026 09:30:00", Schaden::abgebrochen}}},
        {"NachDemCR", bis_ergebnis + "2\r", 1, {{7, "07.12.2026 09:30:00", Schaden::abgebrochen}}},
        {"VorDerNorm",
         letzter.substr(0, letzter.find("Normalit")),
         1,
         {{7, "07.12.2026 09:30:00", Schaden::schluessel_fehlt}}},
        {"ImAbschnittsnamen", "[07.12.2026 09:3", 1, {{7, "07.12.2026 09:3", Schaden::kein_datum}}},
        // All four values ended by their line breaks: only the separator is cut, nothing lost.
        {"ImTrenner", letzter.substr(0, letzter.size() - 20), 2, {}},
    };
    for (const Fall& f : faelle) {
        // The good first record is read in every case; only the cut tail is judged.
        const Verlauf v = aus_bytes(gut + f.ende);
        EXPECT_EQ(v.saetze.size(), f.saetze) << f.name;
        EXPECT_EQ(v.beschaedigt, f.beschaedigt) << f.name;
    }
}

TEST(VerlaufLesen, JederSchadenZaehltEinzeln) {
    const Verlauf v = aus_bytes(satz("Notizen") + satz("01.01.2026 00:00:00", "x") +
                                satz("01.01.2026 00:00:01") + satz("31.02.2026 00:00:00") +
                                ohne_zeile(satz("01.01.2026 00:00:02"), "Einwaage = 10\r\n"));
    ASSERT_EQ(v.saetze.size(), 1u);
    const std::vector<Beschaedigt> erwartet = {
        {1, "Notizen", Schaden::kein_datum},
        {7, "01.01.2026 00:00:00", Schaden::keine_zahl},
        {19, "31.02.2026 00:00:00", Schaden::kein_datum},
        {25, "01.01.2026 00:00:02", Schaden::schluessel_fehlt},
    };
    EXPECT_EQ(v.beschaedigt, erwartet);
}

// --- What a hand edit or another editor leaves, read as the records it holds ---------------

// A record as read: the section name, the four texts and their values.
struct Gelesen {
    // The section name as zeitpunkt_von rebuilds it from the parsed time.
    std::string name;
    std::string einwaage, norm, menge, ergebnis;
    double e, n, m, r;
};

// A layout that a hand edit or another editor may leave, and the records it must yield with no
// damage listed.
struct Spielart {
    const char* name;
    std::string bytes;
    std::vector<Gelesen> saetze;
};

std::ostream& operator<<(std::ostream& os, const Spielart& s) {
    return os << s.name;
}

const std::string a = "05.12.2026 08:00:00";
const std::string b = "06.12.2026 09:00:00";

// Like satz, but with Normalität in UTF-8, two bytes for the umlaut where satz writes one; the
// reader must match both forms of the key.
std::string utf8_satz(const std::string& name, const std::string& e) {
    return "[" + name + "]\r\nEinwaage = " + e +
           "\r\nNormalit\xC3\xA4t = 0,1\r\nTitriermenge = 10\r\nErgebnis = 2,82\r\n";
}

// The offset 23 is the length of the section line "[dd.mm.yyyy hh:mm:ss]\r\n", so inserted lines
// land right after it. A second Einwaage is ignored in favour of the first, and two sections with
// the same name are both kept. "1.000" reads as 1000, ",5" as 0,5 and "+3," as 3.
const Spielart spielarten[] = {
    {"Leer", "", {}},
    {"NurBom", "\xEF\xBB\xBF", {}},
    {"Utf8MitBom",
     "\xEF\xBB\xBF" + utf8_satz(a, "12,5"),
     {{a, "12,5", "0,1", "10", "2,82", 12.5, 0.1, 10, 2.82}}},
    // Saved by an editor as UTF-8 without the mark, then written on by the program.
    {"Utf8OhneBomDannCp1252",
     utf8_satz(a, "1") + satz(b, "2"),
     {{a, "1", "0,1", "10", "2,82", 1, 0.1, 10, 2.82},
      {b, "2", "0,1", "10", "2,82", 2, 0.1, 10, 2.82}}},
    {"NurLf",
     "[" + a + "]\nEinwaage = 3\nNormalit\xE4t = 0,2\nTitriermenge = 4\nErgebnis = 5\n",
     {{a, "3", "0,2", "4", "5", 3, 0.2, 4, 5}}},
    {"GrossUndKleinSchreibung",
     "[" + a + "]\r\nEINWAAGE = 3\r\nNORMALIT\xC4T = 0,2\r\ntitriermenge = 4\r\nErgebnis = 5\r\n",
     {{a, "3", "0,2", "4", "5", 3, 0.2, 4, 5}}},
    {"LeerzeichenUndTabs",
     "  [ " + a +
         " ]  \r\n\tEinwaage\t=\t 3 \r\nNormalit\xE4t=0,2\r\nTitriermenge  =4\r\n"
         "Ergebnis = 5\t\r\n",
     {{a, "3", "0,2", "4", "5", 3, 0.2, 4, 5}}},
    {"KommentareFremdeSchluesselUndLeerzeilen",
     "; von Hand\r\nvorher = 1\r\n\r\n" + satz(a).insert(23, "; Notiz\r\nBemerkung = \xFC\r\n") +
         "\r\n",
     {{a, "10", "0,1", "10", "2,82", 10, 0.1, 10, 2.82}}},
    {"DoppelterSchluesselDerErsteZaehlt",
     satz(a).insert(23, "Einwaage = 7\r\n"),
     {{a, "7", "0,1", "10", "2,82", 7, 0.1, 10, 2.82}}},
    {"OhneTrenner",
     ohne_zeile(satz(a), " =------------------------------------------------------------------- "
                         "\r\n") +
         satz(b),
     {{a, "10", "0,1", "10", "2,82", 10, 0.1, 10, 2.82},
      {b, "10", "0,1", "10", "2,82", 10, 0.1, 10, 2.82}}},
    {"ZweimalDerselbeName",
     satz(a, "1") + satz(a, "2"),
     {{a, "1", "0,1", "10", "2,82", 1, 0.1, 10, 2.82},
      {a, "2", "0,1", "10", "2,82", 2, 0.1, 10, 2.82}}},
    {"ZahlformenDerZahlfunktionen",
     satz(a, "1.000", ",5", "+3,", "-0,0"),
     {{a, "1.000", ",5", "+3,", "-0,0", 1000, 0.5, 3, -0.0}}},
    {"LetzteZeileOhneZeilenende",
     satz(a).substr(0, satz(a).size() - 2),
     {{a, "10", "0,1", "10", "2,82", 10, 0.1, 10, 2.82}}},
};

class Spielarten : public testing::TestWithParam<Spielart> {};

TEST_P(Spielarten, WerdenGelesen) {
    const Spielart& s = GetParam();
    // Read from memory in one piece; every layout must leave the damage list empty.
    const Verlauf v = aus_bytes(s.bytes);
    EXPECT_TRUE(v.beschaedigt.empty());
    ASSERT_EQ(v.saetze.size(), s.saetze.size());
    for (std::size_t i = 0; i < s.saetze.size(); ++i) {
        const Titration& t = v.saetze[i];
        const Gelesen& x = s.saetze[i];
        EXPECT_EQ(zeitpunkt_von(t), x.name);
        // The four texts are compared as one vector, so a failure shows all of them side by side.
        EXPECT_EQ((std::vector<std::string>{t.einwaage, t.norm, t.menge, t.ergebnis}),
                  (std::vector<std::string>{x.einwaage, x.norm, x.menge, x.ergebnis}));
        EXPECT_EQ(t.einwaage_wert, x.e);
        EXPECT_EQ(t.norm_wert, x.n);
        EXPECT_EQ(t.menge_wert, x.m);
        EXPECT_EQ(t.ergebnis_wert, x.r);
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, Spielarten, testing::ValuesIn(spielarten), Zeilenname());

// The file comes in pieces of any size: lines, CR LF and the mark split anywhere.
TEST(VerlaufLesen, StueckeBeliebigerGroesseLesenWieEinGanzes) {
    // A BOM, a good record, a bad name, a good UTF-8 record, an empty result and a record cut
    // after 89 bytes, just after "Ergebnis = 2,8": two records and three damages, the last of them
    // abgebrochen.
    const std::string bytes = "\xEF\xBB\xBF" + satz(a, "1") + satz("kaputt") + utf8_satz(b, "2") +
                              satz("07.12.2026 10:00:00", "3", "0,1", "10", "") +
                              satz("08.12.2026 10:00:00").substr(0, 89); // "Ergebnis = 2,8"
    // The one-piece read is the reference that every split must match.
    const Verlauf ganz = aus_bytes(bytes);
    ASSERT_EQ(ganz.saetze.size(), 2u);
    ASSERT_EQ(ganz.beschaedigt.size(), 3u);
    EXPECT_EQ(ganz.beschaedigt[2].art, Schaden::abgebrochen);
    // Every piece size from one byte to the whole input. At size 1 the BOM and each CR LF are
    // split, and the last piece may be shorter than the rest.
    for (std::size_t groesse = 1; groesse <= bytes.size(); ++groesse) {
        Verlaufsleser leser;
        // A fresh reader for each size; the pieces go in in order, and ende() closes.
        for (std::size_t pos = 0; pos < bytes.size(); pos += groesse)
            leser.lesen(std::string_view(bytes).substr(pos, groesse));
        const Verlauf v = leser.ende();
        EXPECT_EQ(v.saetze, ganz.saetze) << groesse;
        EXPECT_EQ(v.beschaedigt, ganz.beschaedigt) << groesse;
    }
}

// A log not yet written is an empty history, not an error.
TEST(VerlaufLesen, FehlendeDateiIstEinLeererVerlauf) {
    Testordner ordner;
    const Verlauf v = verlauf_lesen(ordner / "ffa.ini");
    EXPECT_FALSE(v.lesefehler);
    EXPECT_TRUE(v.saetze.empty());
    EXPECT_TRUE(v.beschaedigt.empty());
}

TEST(VerlaufLesen, OrdnerStattDateiIstEinLesefehler) {
    Testordner ordner;
    // A directory under the log's name cannot be read as a file and counts as a read error.
    std::filesystem::create_directory(ordner / "ffa.ini");
    const Verlauf v = verlauf_lesen(ordner / "ffa.ini");
    EXPECT_TRUE(v.lesefehler);
    EXPECT_TRUE(v.saetze.empty());
}

// The log is read through the file layer: a file it cannot open, or a read that fails on the
// way, is a read error, and what was read before the failure is kept.
TEST(VerlaufLesen, LesefehlerBehaeltWasDavorGelesenWurde) {
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    std::string bytes;
    // 600 sections named 14:00:00 to 14:09:59, with the minutes from i / 60 and the seconds from i
    // % 60, all valid and distinct.
    for (int i = 0; i < 600; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "06.12.2026 14:%02d:%02d", i / 60, i % 60);
        bytes += satz(name);
    }
    datei_schreiben(datei, bytes);

    std::vector<std::string> schritte;
    {
        // With no failure set, the file system only records: the bytes read must equal the file
        // size, and the step names show where the reads fall.
        Fehlerdateisystem lauscher;
        const Verlauf v = verlauf_lesen(datei);
        EXPECT_FALSE(v.lesefehler);
        EXPECT_EQ(v.saetze.size(), 600u);
        EXPECT_EQ(lauscher.gelesen(), bytes.size());
        schritte = lauscher.schritte();
    }
    {
        Fehlerdateisystem dateien;
        // Failing the first open leaves nothing read.
        dateien.beim_ersten("oeffnen");
        const Verlauf v = verlauf_lesen(datei);
        EXPECT_TRUE(v.lesefehler);
        EXPECT_TRUE(v.saetze.empty());
    }
    {
        Fehlerdateisystem dateien;
        // Failing the first read also leaves nothing, since no records come before it.
        dateien.beim_ersten("lesen");
        const Verlauf v = verlauf_lesen(datei);
        EXPECT_TRUE(v.lesefehler);
        EXPECT_TRUE(v.saetze.empty());
    }
    // The file (600 records of 164 bytes) takes more than one read: the second one fails.
    const auto erstes = std::find(schritte.begin(), schritte.end(), "lesen");
    const auto zweites = std::find(erstes + 1, schritte.end(), "lesen");
    // 600 records of 164 bytes make 98 400 bytes; the test depends on a second read existing,
    // which ASSERT checks.
    ASSERT_NE(zweites, schritte.end());
    Fehlerdateisystem dateien;
    // The step index of the second read. Failing there keeps the records from the first read and
    // drops the rest.
    dateien.bei_schritt(static_cast<std::size_t>(zweites - schritte.begin()),
                        Fehlerdateisystem::Folge::fehlschlag);
    const Verlauf v = verlauf_lesen(datei);
    EXPECT_TRUE(v.lesefehler);
    // Some but not all records survive, starting with the first.
    EXPECT_GT(v.saetze.size(), 0u);
    EXPECT_LT(v.saetze.size(), 600u);
    EXPECT_EQ(zeitpunkt_von(v.saetze[0]), "06.12.2026 14:00:00");
}

// A log in a folder whose name is no valid UTF-8 or holds blanks and letters of other scripts,
// written by the log writer and read back: the path goes to the file call as it is.
class VerlaufImOrdner : public testing::TestWithParam<Ordnername> {};

TEST_P(VerlaufImOrdner, WirdGeschriebenUndGelesen) {
    Testordner basis;
    // The folder name is appended to the base path as given; besondere_ordnernamen supplies the
    // awkward names.
    const std::filesystem::path ordner = basis.pfad() / GetParam().ordner;
    std::filesystem::create_directory(ordner);
    const auto datei = ordner / kat_logdatei;
    // Two writes into the fresh folder; the first one has to create the file.
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:09", "1", "0,1", "10", "5,61"));
    ASSERT_TRUE(log_schreiben(datei, "07.12.2026 08:00:00", "0,5", "0,1", "8", "8,98"));

    const Verlauf v = verlauf_lesen(datei);
    EXPECT_FALSE(v.lesefehler);
    EXPECT_TRUE(v.beschaedigt.empty());
    ASSERT_EQ(v.saetze.size(), 2u);
    EXPECT_EQ(zeitpunkt_von(v.saetze[0]), "06.12.2026 14:05:09");
    EXPECT_EQ(v.saetze[0].ergebnis_wert, 5.61);
    EXPECT_EQ(zeitpunkt_von(v.saetze[1]), "07.12.2026 08:00:00");
    EXPECT_EQ(v.saetze[1].einwaage, "0,5");
    EXPECT_EQ(v.saetze[1].ergebnis_wert, 8.98);

    // Nothing there yet in the same folder: an empty history, no error.
    const Verlauf leer = verlauf_lesen(ordner / ffa_logdatei);
    EXPECT_FALSE(leer.lesefehler);
    EXPECT_TRUE(leer.saetze.empty());
}

INSTANTIATE_TEST_SUITE_P(Ordner, VerlaufImOrdner, testing::ValuesIn(besondere_ordnernamen()),
                         Zeilenname());

// --- Date and time of a section name --------------------------------------------------------

TEST(ZeitpunktLesen, NimmtNurEchteTageUndUhrzeiten) {
    struct Fall {
        const char* text;
        bool gueltig;
    };
    // Leading and trailing blanks are allowed, but a second blank between date and time is not.
    // Day and month need two digits and the year four. 2000 is a leap year, 1900 and 2023 are not.
    // Year 0000, month 00 or 13, day 00, minute 60 and second 60 are refused.
    const Fall faelle[] = {
        {"06.12.2026 14:05:09", true},
        {"  06.12.2026 14:05:09\t", true},
        {"29.02.2024 00:00:00", true},
        {"29.02.2000 12:00:00", true},
        {"31.12.9999 23:59:59", true},
        {"01.01.0001 00:00:00", true},
        {"29.02.2023 00:00:00", false},
        {"29.02.1900 00:00:00", false},
        {"31.06.2026 00:00:00", false},
        {"00.01.2026 00:00:00", false},
        {"01.13.2026 00:00:00", false},
        {"01.00.2026 00:00:00", false},
        {"01.01.0000 00:00:00", false},
        {"06.12.2026 23:60:00", false},
        {"06.12.2026 14:05:60", false},
        {"06.12.2026  14:05:09", false},
        {"06-12-2026 14:05:09", false},
        {"6.12.2026 14:05:09", false},
        {"06.12.26 14:05:09", false},
        {"06.12.2026 14:05", false},
        {"06.12.2026 14:05:09 x", false},
        {"+6.12.2026 14:05:09", false},
        {"", false},
    };
    for (const Fall& f : faelle) {
        const auto z = zeitpunkt_lesen(f.text);
        EXPECT_EQ(z.has_value(), f.gueltig) << f.text;
        if (z) {
            const std::string text = f.text;
            // A valid text must print back the same: the 19 characters after any leading blanks,
            // so the trailing tab is cut off.
            EXPECT_EQ(datum_text(*z) + " " + uhrzeit_text(*z),
                      text.substr(text.find_first_not_of(" "), 19));
        }
    }
}

TEST(ZeitpunktLesen, VergleichIstZeitlich) {
    const char* folge[] = {"31.12.2025 23:59:59", "01.01.2026 00:00:00", "01.01.2026 00:00:01",
                           "01.01.2026 00:01:00", "01.01.2026 01:00:00", "02.01.2026 00:00:00",
                           "01.02.2026 00:00:00"};
    // Each time must compare below the next. "01.02.2026" coming after "02.01.2026" shows that the
    // month outweighs the day, the opposite of comparing the texts.
    for (std::size_t i = 0; i + 1 < std::size(folge); ++i)
        EXPECT_LT(*zeitpunkt_lesen(folge[i]), *zeitpunkt_lesen(folge[i + 1])) << folge[i];
}

// --- CSV --------------------------------------------------------------------------------------

TEST(VerlaufCsv, DeutscheTabellenkalkulation) {
    // The second record holds the unusual number forms. The CSV prints numbers from their values
    // with a decimal comma, so "+5,", ",5" and "1.000" come out as 5, 0,5 and 1000.
    const Verlauf v = aus_bytes(satz("06.12.2026 14:05:09", "12,5", "0,1", "10", "2,26") +
                                satz("07.01.2027 08:00:00", "+5,", ",5", "1.000", "28,2"));
    ASSERT_EQ(v.saetze.size(), 2u);
    // Each column with its unit, the result's as given: a spreadsheet shows which log it was.
    EXPECT_EQ(verlauf_csv(v.saetze, "% FFA"),
              "\xEF\xBB\xBF"
              "Datum;Uhrzeit;Einwaage (g);Normalit\xC3\xA4t (mol/l);"
              "Titriermenge (ml);Ergebnis (% FFA)\r\n"
              "06.12.2026;14:05:09;12,5;0,1;10;2,26\r\n"
              "07.01.2027;08:00:00;5;0,5;1000;28,2\r\n");
    // An empty list still gives the UTF-8 mark and the header row, with semicolons as separators
    // and CR LF at the end.
    EXPECT_EQ(verlauf_csv({}, "% KOH"), "\xEF\xBB\xBF"
                                        "Datum;Uhrzeit;Einwaage (g);Normalit\xC3\xA4t (mol/l);"
                                        "Titriermenge (ml);Ergebnis (% KOH)\r\n");
    // Piece by piece, as a long export writes it, the same bytes.
    std::string stuecke = csv_kopf("% FFA");
    // csv_zeile appends one row, from a time and four values, to the string begun by csv_kopf; the
    // bytes must match what verlauf_csv gives for that record.
    csv_zeile(stuecke, {2026, 12, 6, 14, 5, 9}, {12.5, 0.1, 10, 2.26});
    EXPECT_EQ(stuecke, "\xEF\xBB\xBF"
                       "Datum;Uhrzeit;Einwaage (g);Normalit\xC3\xA4t (mol/l);"
                       "Titriermenge (ml);Ergebnis (% FFA)\r\n"
                       "06.12.2026;14:05:09;12,5;0,1;10;2,26\r\n");
}

TEST(VerlaufCsv, FelderMitTrennzeichenStehenInAnfuehrungszeichen) {
    struct Fall {
        const char* text;
        const char* feld;
    };
    // A field is quoted when it holds a semicolon, a quote, CR or LF, and inner quotes are
    // doubled; a decimal comma or an umlaut alone leaves it bare.
    const Fall faelle[] = {
        {"2,82", "2,82"},
        {"", ""},
        {"a;b", "\"a;b\""},
        {"sag \"ja\"", "\"sag \"\"ja\"\"\""},
        {"\"", "\"\"\"\""},
        {"zwei\r\nZeilen", "\"zwei\r\nZeilen\""},
        {"nur\nLF", "\"nur\nLF\""},
        {"nur\rCR", "\"nur\rCR\""},
        {"Normalit\xC3\xA4t", "Normalit\xC3\xA4t"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(csv_feld(f.text), f.feld) << f.text;
}

} // namespace

// --- Compact reading, in stretches -------------------------------------------------------------

namespace {

TEST(BeschaedigtName, WirdNachVierzigZeichenGekuerzt) {
    struct Fall {
        const char* name;
        std::string bytes;
        std::string erwartet;
    };
    // 40 one-byte characters, exactly the limit.
    const std::string a40(40, 'a');
    std::string ae40; // 40 times "ä" in UTF-8
    for (int i = 0; i < 40; ++i)
        ae40 += "\xC3\xA4";
    // Over 40 characters, the name keeps its first 40 and gets a three-byte mark. A run of \xE4
    // bytes, which is not valid UTF-8, is taken as Windows-1252, so 45 of them become 40 two-byte
    // characters plus the mark.
    const Fall faelle[] = {
        {"Kurz", "Notizen", "Notizen"},
        {"GenauVierzig", a40, a40},
        {"EinsZuviel", a40 + "b", a40 + "\xE2\x80\xA6"},
        // Characters, not bytes: 40 umlauts of two bytes each stay whole.
        {"Utf8GenauVierzig", ae40, ae40},
        {"Utf8Laenger", ae40 + "\xC3\xB6x", ae40 + "\xE2\x80\xA6"},
        // Windows-1252, a byte a character, turned into UTF-8.
        {"Cp1252Laenger", std::string(45, '\xE4'), ae40 + "\xE2\x80\xA6"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(beschaedigt_name(f.bytes), f.erwartet) << f.name;
}

TEST(VerlaufLesen, RiesigerAbschnittsnameKostetNurSeinenAnfang) {
    // A 1 MiB name: the damage entry holds only 40 characters and the mark, and the record after
    // it is still read.
    const std::string riesig(1 << 20, 'x');
    const Verlauf v = aus_bytes(satz(riesig) + satz("07.12.2026 09:30:00"));
    ASSERT_EQ(v.beschaedigt.size(), 1u);
    EXPECT_EQ(v.beschaedigt[0],
              (Beschaedigt{1, std::string(40, 'x') + "\xE2\x80\xA6", Schaden::kein_datum}));
    EXPECT_EQ(v.saetze.size(), 1u);
}

TEST(VerlaufLesen, KompaktNenntDieErstenHundertSchaedenUndZaehltAlle) {
    std::string bytes;
    // 150 undated sections, then one good record.
    for (int i = 0; i < 150; ++i)
        bytes += satz("Notiz " + std::to_string(i));
    bytes += satz("07.12.2026 09:30:00", "5", "0,1", "1,5", "0,85");
    Verlaufsleser leser;
    leser.lesen(bytes);
    // ende_kompakt names only the first 100 damages, in order, while schaeden counts all 150.
    const Verlaufsdaten d = leser.ende_kompakt();
    EXPECT_EQ(d.schaeden, 150u);
    ASSERT_EQ(d.beschaedigt.size(), 100u);
    EXPECT_EQ(d.beschaedigt[99].abschnitt, "Notiz 99");
    ASSERT_EQ(d.saetze.size(), 1u);
    // Satzliste is read by row and column: text gives the logged text, wert the value and
    // zeitpunkt the parsed time.
    EXPECT_EQ(d.saetze.text(0, Satzliste::titriermenge), "1,5");
    EXPECT_EQ(d.saetze.wert(0, Satzliste::ergebnis), 0.85);
    EXPECT_EQ(d.saetze.zeitpunkt(0), (Zeitpunkt{2026, 12, 7, 9, 30, 0}));
}

TEST(Satzliste, LangeZahlentexteWerdenAlsIhrWertGehalten) {
    Satzliste s;
    // "0," followed by 60 zeros and a 5: 63 characters for 5e-61.
    const std::string lang = "0," + std::string(60, '0') + "5";
    const std::string_view texte[4] = {"12,5", "0,1", lang, "2,82"};
    const double werte[4] = {12.5, 0.1, 5e-61, 2.82};
    // anhaengen takes the time, four texts and four values, and reports success.
    ASSERT_TRUE(s.anhaengen({2026, 12, 6, 14, 5, 9}, texte, werte));
    EXPECT_EQ(s.text(0, Satzliste::einwaage), "12,5");
    EXPECT_EQ(s.text(0, Satzliste::ergebnis), "2,82");
    // The long text is held in at most laengster_text bytes, while the value stays exact.
    EXPECT_LE(s.text(0, Satzliste::titriermenge).size(), Satzliste::laengster_text);
    EXPECT_EQ(s.wert(0, Satzliste::titriermenge), 5e-61);
}

// A log cut where its newest records begin and read as two stretches is the log read whole:
// the same records, the damaged sections with the same lines.
TEST(Logdatei, ZweiStueckeSindDasGanzeLog) {
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    const std::string bytes = satz("Notizen") + satz("05.12.2026 08:00:00") +
                              satz("06.12.2026 08:00:00", "zehn") +
                              satz("07.12.2026 09:30:00", "5", "0,1", "1,5", "0,85") +
                              satz("08.12.2026 10:00:00") + satz("Ende");
    datei_schreiben(datei, bytes);
    // The byte length of the last two sections, 08.12 and Ende.
    const std::size_t letzte_zwei = satz("08.12.2026 10:00:00").size() + satz("Ende").size();

    Logdatei log(datei);
    EXPECT_FALSE(log.lesefehler());
    EXPECT_EQ(log.groesse(), bytes.size());
    // Two records and a few bytes of the one before: the last two sections begin there.
    const std::uint64_t anfang = log.letzte_abschnitte(letzte_zwei + 10);
    EXPECT_EQ(anfang, bytes.size() - letzte_zwei);
    // More than the file: read whole.
    EXPECT_EQ(log.letzte_abschnitte(bytes.size() + 1), 0u);

    // The counter receives the number of bytes read, here the whole front part.
    std::atomic<std::uint64_t> gelesen{0};
    Verlaufsdaten vorne = log.lesen(0, anfang, &gelesen);
    EXPECT_EQ(gelesen.load(), anfang);
    // The back part holds the 08.12 record and the damaged Ende section.
    const Verlaufsdaten hinten = log.lesen(anfang, log.groesse());
    EXPECT_EQ(hinten.saetze.size(), 1u);
    // anfuegen appends the back part's records and damages; afterwards the damage lines match the
    // whole read, 31 for Ende.
    vorne.anfuegen(hinten);

    const Verlauf ganz = verlauf_lesen(datei);
    ASSERT_EQ(vorne.saetze.size(), ganz.saetze.size());
    for (std::size_t i = 0; i < ganz.saetze.size(); ++i)
        EXPECT_EQ(vorne.saetze.titration(i), ganz.saetze[i]) << i;
    EXPECT_EQ(vorne.beschaedigt, ganz.beschaedigt);
    EXPECT_EQ(vorne.beschaedigt.back().zeile, 31u);
    EXPECT_EQ(vorne.schaeden, 3u);
    EXPECT_FALSE(vorne.lesefehler);
}

TEST(Logdatei, AbgebrochenesLesenIstUnvollstaendig) {
    Testordner ordner;
    datei_schreiben(ordner / "ffa.ini", satz("05.12.2026 08:00:00"));
    Logdatei log(ordner / "ffa.ini");
    // A cancel flag that is already set makes the read report a read error with no records.
    const std::atomic<bool> abbrechen{true};
    const Verlaufsdaten d = log.lesen(0, log.groesse(), nullptr, &abbrechen);
    EXPECT_TRUE(d.lesefehler);
    EXPECT_TRUE(d.saetze.empty());

    // A Logdatei on a missing file is no error and reads as empty.
    Logdatei fehlt(ordner / "kat.ini");
    EXPECT_FALSE(fehlt.lesefehler());
    const Verlaufsdaten leer = fehlt.lesen(0, fehlt.groesse());
    EXPECT_TRUE(leer.saetze.empty());
    EXPECT_FALSE(leer.lesefehler);
}

} // namespace

namespace {

TEST(Zweifel, ZukunftUndUnmoeglicheErgebnisse) {
    struct Fall {
        Zeitpunkt zeitpunkt;
        double ergebnis;
        Zweifel erwartet;
    };
    // The latest allowed time; anything later counts as zukunft.
    const long long spaetester = Zeitpunkt{2026, 12, 7, 23, 59, 59}.schluessel();
    // One second past the limit is already the future, and a future time wins over a negative
    // result. 0 and 100 lie within range; -0,01 and 100,5 do not.
    const Fall faelle[] = {
        {{2026, 12, 7, 23, 59, 59}, 2.82, Zweifel::keiner},
        {{2026, 12, 8, 0, 0, 0}, 2.82, Zweifel::zukunft},
        {{9999, 12, 31, 23, 59, 59}, -1, Zweifel::zukunft},
        {{2026, 1, 1, 0, 0, 0}, 0, Zweifel::keiner},
        {{2026, 1, 1, 0, 0, 0}, -0.01, Zweifel::ergebnis_negativ},
        {{2026, 1, 1, 0, 0, 0}, 100, Zweifel::keiner},
        {{2026, 1, 1, 0, 0, 0}, 100.5, Zweifel::ergebnis_zu_gross},
    };
    Satzliste s;
    for (const Fall& f : faelle) {
        // The texts play no part here; zweifel judges only the time and the result value.
        const std::string_view texte[4] = {"10", "0,1", "10", "x"};
        const double werte[4] = {10, 0.1, 10, f.ergebnis};
        ASSERT_TRUE(s.anhaengen(f.zeitpunkt, texte, werte));
    }
    for (std::size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_EQ(zweifel(s, i, spaetester), faelle[i].erwartet) << i;
    EXPECT_EQ(zweifel_text(Zweifel::zukunft), "Datum liegt in der Zukunft");
    EXPECT_EQ(zweifel_text(Zweifel::keiner), "");
}

} // namespace

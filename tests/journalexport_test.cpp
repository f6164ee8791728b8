/*
 * Tests the CSV exports of the batch journal and the yearly summary built from batches. Three
 * sample batches with hand-worked numbers are exported, and the expected text fixes the format.
 * Each export starts with a UTF-8 mark, separates fields with semicolons, ends rows with CR LF and
 * uses decimal commas. Days are turned into day.month.year form. Fields holding a semicolon, line
 * break or quote are quoted, with inner quotes doubled. jahresuebersicht selects one year's
 * batches, flags those outside the given limits and sums them; jahresuebersicht_csv and
 * summenzellen turn the result into rows.
 */
#include "calc/journalexport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expected in front of every export, even one that has no data rows.
const std::string bom = "\xEF\xBB\xBF";

// A batch with everything, in round numbers worked by hand:
//   FFA 10 ml x 0,1 x 282 / 10 / 10 g = 2,82; catalyst 0,1 x 16 / 1 x 5,6108 = 8,977 -> 8,98
//   soap 1 ml x 0,01 x 320,56 (potassium oleate) x 1000 / 10 g = 320,56 -> 321 ppm
//   yield 950 / 1000 l = 95 %
//   cost oil 1000 l x 0,80 = 800, methanol 100 kg x 0,50 = 50, catalyst 20 kg x 2 = 40:
//        890, per litre 890 / 950 = 0,9368 -> 0,94
Charge volle() {
    Charge c;
    c.nummer = "2026-001";
    c.datum = "2026-03-14";
    c.oelquelle = "Weber; Hof";
    c.oel_liter = 1000;
    c.dichte = 0.92;
    c.zustand = Zustand::erste_stufe;
    c.ffa = {{10, 0.1, 10, "14.03.2026 09:00:00"}};
    c.kat = {{1, 0.1, 16}};
    // Amounts in grams: 100000 g methanol and 20000 g catalyst are the 100 kg and 20 kg priced in
    // the cost line above.
    c.erste = Umesterung{100000, 20000, 120000, 1000};
    c.glycerin_kg = 120;
    c.katalysator = Katalysator::koh;
    c.seife = {{10, 0.01, 1}};
    // No fallout, so the conversion test reads bestanden.
    c.ausfall_ml = 0;
    c.waschbild = Waschbild::klar;
    c.kraftstoff_liter = 950;
    c.notizen = "Tank 2\nleicht trüb";
    // Prices in the order oil, methanol, catalyst, energy; the missing energy price does not stop
    // the total of 890.
    c.preise = {0.8, 0.5, 2.0, std::nullopt};
    return c;
}

// A batch just begun: nothing used, so nothing costs (0), and no yield.
Charge leere() {
    // No density is set, yet its row shows 0,92, so that is the default of Charge; a batch without
    // stages reads angelegt.
    Charge c;
    c.nummer = "2026-002";
    c.datum = "2026-07-01";
    c.katalysator = Katalysator::naoh;
    return c;
}

// FFA 2,82 and 11 x 0,1 x 282 / 10 / 10 = 3,102 -> 3,1: spread 0,28 over 5 % of 2,96;
// fallout 0,5 ml: conversion failed. Yield 500 / 520 = 96,15 -> 96,2 %; cost oil 520 x 1 = 520,
// per litre 1,04.
Charge auffaellige() {
    Charge c;
    c.nummer = "2026-003";
    c.datum = "2026-12-31";
    c.oelquelle = "Fritteuse";
    c.oel_liter = 520;
    c.ffa = {{10, 0.1, 10}, {10, 0.1, 11}};
    // Any fallout marks the batch for after-treatment in the yearly summary.
    c.ausfall_ml = 0.5;
    c.kraftstoff_liter = 500;
    // Only oil has a price, and the batch has no stages, so no cost can be worked out.
    c.preise = {1.0, std::nullopt, std::nullopt, std::nullopt};
    return c;
}

TEST(Journalexport, Chargen) {
    // Every row keeps all columns, with empty fields where no value exists; the notes field is
    // quoted because of its line break, and the oil source because of its semicolon.
    EXPECT_EQ(chargen_csv({volle(), leere()}),
              bom + "Nummer;Datum;Ölquelle;Zustand;Öl (l);Dichte (kg/l);Katalysator;"
                    "FFA-Mittel (% FFA);Katalysator-Mittel (% KOH);Seife (ppm);Ausfall 3/27 (ml);"
                    "Umsetzungsprobe;Waschwasser;Kraftstoff (l);Glycerin (kg);Ausbeute (%);"
                    "Materialkosten (€);Kosten je Liter (€/l);Notizen;Prüfnotizen\r\n"
                    "2026-001;14.03.2026;\"Weber; Hof\";1. Stufe;1000;0,92;KOH;2,82;8,98;321;0;"
                    "bestanden;klar;950;120;95;890;0,94;\"Tank 2\nleicht trüb\";\r\n"
                    "2026-002;01.07.2026;;angelegt;;0,92;NaOH;;;;;;;;;;;;;\r\n");
}

TEST(Journalexport, Titrationen) {
    // Only measurements make rows, so leere adds none. Each row repeats the batch number and day,
    // counts from 1 within its kind and carries a log text only where the sample had one.
    EXPECT_EQ(titrationen_csv({volle(), leere()}),
              bom + "Charge;Datum;Art;Nr.;Einwaage (g);Normalität (mol/l);Titriermenge (ml);"
                    "Ergebnis;Einheit;Logeintrag\r\n"
                    "2026-001;14.03.2026;FFA;1;10;0,1;10;2,82;% FFA;14.03.2026 09:00:00\r\n"
                    "2026-001;14.03.2026;Katalysator;1;1;0,1;16;8,98;% KOH;\r\n"
                    "2026-001;14.03.2026;Seife;1;10;0,01;1;321;ppm;\r\n");
}

TEST(Journalexport, AbholungenMitUndOhneDichte) {
    // 1260 kg / 1,26 = 1000 l; 630,5 / 1,26 = 500,4 -> 500 l
    const std::vector<Glycerinabholung> abholungen = {{"2026-04-01", 1260, "Biogas Nord"},
                                                      {"2026-05-02", 630.5, "Hof \"Linde\""}};
    const std::string kopf = bom + "Datum;Masse (kg);Volumen (l);Abholer\r\n";
    // Volume is mass divided by density, rounded to whole litres; without a density the column
    // stays in place but empty.
    EXPECT_EQ(abholungen_csv(abholungen, 1.26),
              kopf + "01.04.2026;1260;1000;Biogas Nord\r\n"
                     "02.05.2026;630,5;500;\"Hof \"\"Linde\"\"\"\r\n");
    EXPECT_EQ(abholungen_csv(abholungen, std::nullopt),
              kopf + "01.04.2026;1260;;Biogas Nord\r\n"
                     "02.05.2026;630,5;;\"Hof \"\"Linde\"\"\"\r\n");
    // Without pickups only the header is written.
    EXPECT_EQ(abholungen_csv({}, 1.26), kopf);
}

TEST(Journalexport, Lieferungen) {
    // Oil is counted in litres, methanol and catalyst in kg; an empty supplier leaves the last
    // field empty.
    EXPECT_EQ(lieferungen_csv({{"2026-02-01", Stoff::oel, 5000, "Ölmühle Weber"},
                               {"2026-02-03", Stoff::methanol, 200, "Chemie AG"},
                               {"2026-02-03", Stoff::katalysator, 25.5, ""}}),
              bom + "Datum;Stoff;Menge;Einheit;Lieferant\r\n"
                    "01.02.2026;Öl;5000;l;Ölmühle Weber\r\n"
                    "03.02.2026;Methanol;200;kg;Chemie AG\r\n"
                    "03.02.2026;Katalysator;25,5;kg;\r\n");
}

TEST(Journalexport, TagText) {
    EXPECT_EQ(tag_text("2026-03-14"), "14.03.2026");
    // A day that cannot exist is passed through unchanged rather than reformatted.
    EXPECT_EQ(tag_text("2026-02-30"), "2026-02-30");
    EXPECT_EQ(tag_text(""), "");
}

TEST(Jahresuebersicht, ZeilenDesJahresMitMerkmalenUndSummen) {
    // The batch from the year before and the one with month 13 are both left out, so 3 of the 5
    // rows remain, in ascending number rather than in the order given.
    Charge vorjahr = volle();
    vorjahr.nummer = "2025-040";
    vorjahr.datum = "2025-12-31";
    Charge ohne_datum = leere();
    ohne_datum.nummer = "X";
    ohne_datum.datum = "2026-13-01";
    Grenzwerte grenzen;
    // Limits that volle breaks twice (321 ppm over 300, 95 % under 96), while auffaellige with
    // 96,2 % passes the yield limit.
    grenzen.seife_ppm = 300;
    grenzen.ausbeute_prozent = 96;

    const Jahresuebersicht u =
        jahresuebersicht({auffaellige(), vorjahr, leere(), volle(), ohne_datum}, 2026, grenzen);

    ASSERT_EQ(u.zeilen.size(), 3u);
    EXPECT_EQ(u.zeilen[0].nummer, "2026-001");
    EXPECT_EQ(u.zeilen[1].nummer, "2026-002");
    EXPECT_EQ(u.zeilen[2].nummer, "2026-003");
    EXPECT_EQ(u.zeilen[0].merkmale,
              (std::vector<std::string>{"Seife 321 ppm über dem Grenzwert von 300 ppm",
                                        "Ausbeute 95 % unter dem Mindestwert von 96 %"}));
    // leere has no measurements, so nothing is flagged.
    EXPECT_TRUE(u.zeilen[1].merkmale.empty());
    EXPECT_EQ(u.zeilen[2].merkmale,
              (std::vector<std::string>{"FFA-Titration wiederholen", "Nachbehandlung nötig",
                                        "ohne Kosten: 1. Umesterung nicht berechnet"}));
    // 1000 + 520 l oil; 950 + 500 l fuel; cost only of the batch with its stages: 890, per
    // litre 890 / 950 = 0,9368 (the batch without oil and the one without stages are not
    // costed, not even at their oil's price); yield of the batches with both
    // 1450 / 1520 = 95,39 %.
    EXPECT_EQ(u.oel_liter, 1520);
    EXPECT_EQ(u.summe.chargen, 3);
    EXPECT_EQ(u.summe.kraftstoff_liter, 1450);
    EXPECT_EQ(u.summe.material, 890);
    EXPECT_EQ(u.summe.ohne_kosten, 2);
    EXPECT_EQ(u.summe.je_liter, 0.94);
    EXPECT_EQ(u.ausbeute, 95.4);

    // The sum row puts its count and the unpriced count as text into the number and notes columns.
    EXPECT_EQ(jahresuebersicht_csv(u),
              bom + "Nummer;Datum;Ölquelle;Öl (l);FFA-Mittel (% FFA);Kraftstoff (l);Ausbeute (%);"
                    "Materialkosten (€);Kosten je Liter (€/l);Merkmale\r\n"
                    "2026-001;14.03.2026;\"Weber; Hof\";1000;2,82;950;95;890;0,94;"
                    "Seife 321 ppm über dem Grenzwert von 300 ppm, Ausbeute 95 % unter dem "
                    "Mindestwert von 96 %\r\n"
                    "2026-002;01.07.2026;;;;;;;;\r\n"
                    "2026-003;31.12.2026;Fritteuse;520;2,96;500;96,2;;;"
                    "FFA-Titration wiederholen, Nachbehandlung nötig, ohne Kosten: 1. Umesterung "
                    "nicht berechnet\r\n"
                    "Summe 2026;3 Chargen;;1520;;1450;95,4;890;0,94;2 Chargen ohne "
                    "Materialkosten\r\n");
}

TEST(Jahresuebersicht, FehlendePreiseUndEinLeeresJahr) {
    Charge c = volle();
    // Methanol and catalyst were used but have no price, so the batch gets no material cost and
    // one note naming both.
    c.preise = {0.8, std::nullopt, std::nullopt, std::nullopt};
    const Jahresuebersicht u = jahresuebersicht({c}, 2026, {});
    ASSERT_EQ(u.zeilen.size(), 1u);
    EXPECT_EQ(u.zeilen[0].merkmale,
              (std::vector<std::string>{"ohne Preis: Methanol je kg, Katalysator je kg"}));
    EXPECT_EQ(u.zeilen[0].material, std::nullopt);
    // The unpriced batch adds 0 to the material sum, and the per-litre cell stays empty because no
    // batch had both a cost and fuel; the count is written in the singular.
    EXPECT_EQ(summenzellen(u),
              (std::vector<std::string>{"Summe 2026", "1 Charge", "", "1000", "", "950", "95", "0",
                                        "", "1 Charge ohne Materialkosten"}));

    const Jahresuebersicht leer = jahresuebersicht({c}, 2027, {});
    EXPECT_TRUE(leer.zeilen.empty());
    // A year without batches still yields a sum row, with counts and litres at 0, yield and
    // per-litre empty, and no unpriced note.
    EXPECT_EQ(summenzellen(leer), (std::vector<std::string>{"Summe 2027", "0 Chargen", "", "0", "",
                                                            "0", "", "0", "", ""}));
}

} // namespace

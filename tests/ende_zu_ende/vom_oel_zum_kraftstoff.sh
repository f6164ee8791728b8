#!/usr/bin/env bash
# One batch from the oil's titration to the glycerin's pick-up, by keyboard alone: the day's FFA
# and catalyst titrations, prices and a soap limit, the batch with both stages, its fuel tests,
# fuel and glycerin, saved; its sheet as PDF, the journal as CSV, a pick-up. Then chargen.db,
# the sheet's text and the CSV must hold what was typed and what follows from it.
#   vom_oel_zum_kraftstoff.sh PROGRAM [WINDOW_MANAGER|ohne]
#
# The figures, worked by hand:
#   FFA 10 g, 0,1 N, 10 ml: 10 · 0,1 · 282 / 10 / 10 = 2,82 %
#   catalyst 1 g, 1 N, 16,04 ml: 16,04 · 56,108 / 10 = 89,997 -> 90 % KOH
#   100 l at 0,9 kg/l: E = 90000 g of oil
#   1st stage (POZ 5, 200 g methanol per kg, 50 °C): FFA KOH 90000 · 2,82 · 56 / 28200 = 504,
#     peroxide KOH 90000 · 5 · 0,000056 = 25,2, share (1,3 - 0,0215 · 50 + 0,00015 · 2500) % of
#     E = 540; KOH 1069,2 g, catalyst 1069,2 / 0,9 = 1188 g; methanol 18000 - 1188 · 0,1 = 17881,2 g
#   2nd stage (55 °C): KOH (145 - 55) / 150 · 0,13 % · 90000 = 70,2 g, catalyst 78 g; methanol
#     1,664 % · 90000 - 78 - 70,2 = 1349,4 g
#   used: methanol 19,2306 kg, catalyst 1,266 kg, oil 100 l
#   prices 0,80 €/l, 0,50 €/kg, 2,00 €/kg: 80,00 + 9,62 + 2,53 = 92,15 €; 95 l of fuel: 0,97 €/l,
#     yield 95 %
#   soap (KOH) 10 g, 0,01 N, 0,8 ml: 0,8 · 0,01 · 320,56 · 1000 / 10 = 256,4 -> 256 ppm, above
#     the limit of 200 ppm
#   glycerin 20 kg drained, 15 kg picked up: 15 / 1,26 = 11,9 -> 12 l
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
programm_kopieren "$1"
printf '[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n[Fenster]\r\ntop=0\r\nleft=0\r\n' \
    >"$ordner/system.ini"
programm_starten
heute=$(date +%d.%m.%Y)
heute_iso=$(date +%Y-%m-%d)
pdf=$arbeit/blatt.pdf
csv=$arbeit/buch.csv

# Types each value and confirms it with Return, as the titration windows take them.
titrieren() {
    local taste=$1 titel=$2 log=$3 ergebnis=$4 fenster wert
    shift 4
    xdotool key "$taste"
    fenster=$(fokus_fenster_warten "$titel")
    for wert in "$@"; do
        xdotool type --delay 20 "$wert"
        xdotool key Return
    done
    warten_bis "grep -qE '^Ergebnis = $ergebnis'\$'\\r?\$' \"$ordner/$log\" 2>/dev/null" 100 ||
        fehler "$titel logged no result $ergebnis in $log"
    xdotool key Escape
    verschwinden_warten "$fenster"
    fokus_warten "$hauptfenster"
}

# Types text into the field that has the focus, after selecting what it held.
eintippen() {
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
}

# Opens a dialog by a key of the batch window and waits until it has the focus.
dialog_oeffnen() {
    xdotool key "$1"
    fokus_fenster_warten "$2"
}

# Opens a button's menu by its Alt key and, once the menu shows, takes its entry by its key.
menue() {
    local fenster
    fenster=$(xdotool search --onlyvisible --pid "$programm_pid" 2>/dev/null | wc -l)
    xdotool key "$1"
    warten_bis "[ \$(xdotool search --onlyvisible --pid $programm_pid 2>/dev/null | wc -l) -gt $fenster ]" 100 ||
        fehler "$1 opened no menu"
    xdotool key "$2"
}

# What chargen.db answers to a query, asked with sqlite3, also while the program has it open.
abfrage() {
    sqlite3 -readonly "$ordner/chargen.db" "$1"
}

# 1. The day's titrations, each logged by its window.
titrieren f FFA-Berechnung ffa.ini 2,82 10 0.1 10
titrieren k Katalysator-Berechnung kat.ini 90 1 1 16.04

# 2. The batch window, its prices and a limit.
xdotool key c
chargen=$(fokus_fenster_warten Chargen)
preise=$(dialog_oeffnen alt+r Preise)
# Each kind chosen by its place in the list (oil, methanol, catalyst), for the day that is
# preset: today's. A button's Alt key presses it a moment later, so each price is awaited before
# the kind changes for the next.
n=0
for betrag in 0.80 0.5 2; do
    xdotool key alt+k Home
    for ((i = 0; i < n; ++i)); do
        xdotool key Down
    done
    xdotool key alt+b
    eintippen "$betrag"
    xdotool key alt+h
    n=$((n + 1))
    warten_bis "[ \"\$(abfrage 'SELECT count(*) FROM preis')\" = $n ]" 100 ||
        fehler "the prices dialog did not add the price $betrag"
done
xdotool key Escape
verschwinden_warten "$preise"
fokus_warten "$chargen"
grenzen=$(dialog_oeffnen alt+z Grenzwerte)
eintippen 200
xdotool key alt+p
verschwinden_warten "$grenzen"
fokus_warten "$chargen"
[ "$(abfrage 'SELECT art, wert FROM grenzwert')" = "0|200.0" ] ||
    fehler "the limits dialog stored: $(abfrage 'SELECT art, wert FROM grenzwert' | tr '\n' ' ')"

# 3. The batch: number, oil source, oil and its density.
xdotool key alt+c
eintippen E2E-26
xdotool key alt+q
eintippen "Hofmuehle Nord"
# Past the state to the oil's litres and density.
xdotool key Tab Tab
eintippen 100
xdotool key Tab
eintippen 0.9
# The day's titrations from the logs: the choice preselects them, Return takes them.
for art in f:FFA k:Katalysator; do
    auswahl=$(dialog_oeffnen "alt+${art%%:*}" "${art#*:}-Titration aus dem Log")
    xdotool key Return
    verschwinden_warten "$auswahl"
    fokus_warten "$chargen"
done
# A button's Alt key presses it and leaves the focus where it was. The stage inputs have no Alt
# key of their own: back from the notes (Alt+O) to the peroxide number, then on through the
# methanol factor, both temperatures and the glycerin drained.
xdotool key alt+o shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
for wert in 5 200 50 55 20; do
    eintippen "$wert"
    xdotool key Tab
done
# The soap titration follows the catalyst (KOH, as it is).
xdotool key alt+a
for wert in 10 0.01 0.8; do
    xdotool key Tab
    eintippen "$wert"
done
# The conversion test passed, the wash water clear, the fuel.
xdotool key alt+b
xdotool type --delay 20 b
xdotool key alt+w
xdotool type --delay 20 k
xdotool key Tab
eintippen 95
xdotool key ctrl+s
warten_bis "[ \"\$(abfrage \"SELECT count(*) FROM charge WHERE nummer = 'E2E-26'\" 2>/dev/null)\" = 1 ]" 100 ||
    fehler "Ctrl+S did not save the batch E2E-26"

# 4. The sheet as PDF, through the file dialog.
datei=$(dialog_oeffnen alt+p "Als PDF speichern")
eintippen "$pdf"
xdotool key Return
warten_bis "[ -s \"$pdf\" ]" 100 || fehler "the sheet was not written to $pdf"
verschwinden_warten "$datei"
fokus_warten "$chargen"
# 5. A pick-up of glycerin: the mass has the focus, the day is today's, Return adds it.
menue alt+g g
abholungen=$(fokus_fenster_warten Glycerinabholungen)
eintippen 15
xdotool key Tab
eintippen "Glycerinhof Meier"
xdotool key Return
warten_bis "[ \"\$(abfrage 'SELECT count(*) FROM abholung')\" = 1 ]" 100 ||
    fehler "the pick-up was not stored"
xdotool key Escape
verschwinden_warten "$abholungen"
fokus_warten "$chargen"

# The journal as CSV, with the pick-up.
menue alt+x c
datei=$(fokus_fenster_warten "Chargenbuch exportieren")
eintippen "$csv"
xdotool key Return
warten_bis "[ -s \"$csv\" ] && [ -s \"$arbeit/buch-Titrationen.csv\" ]" 100 ||
    fehler "the journal was not exported to $csv"
verschwinden_warten "$datei"
fokus_warten "$chargen"

# 6. Out of the batch window and the program.
xdotool key Escape
verschwinden_warten "$chargen"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten

# chargen.db: the batch as typed, its stage quantities, the prices of its day.
pruefen_db() {
    local was=$1 sql=$2 erwartet=$3 ist
    ist=$(abfrage "$sql") || fehler "sqlite3 could not read $was"
    [ "$ist" = "$erwartet" ] || fehler "$was in chargen.db: \"$ist\", expected \"$erwartet\""
}
pruefen_db "the batch" \
    "SELECT nummer, datum, oelquelle, oel_liter, dichte, peroxidzahl, methanolfaktor,
            temperatur_1, temperatur_2, glycerin_kg, katalysator, ausfall_ml, waschbild,
            kraftstoff_liter FROM charge" \
    "E2E-26|$heute_iso|Hofmuehle Nord|100.0|0.9|5.0|200.0|50.0|55.0|20.0|0|0.0|0|95.0"
pruefen_db "the stage quantities" \
    "SELECT erste_meth, erste_kat, erste_methabsolout, erste_kohabsolout, zweite_meth, zweite_kat,
            zweite_methabsolout, zweite_kohabsolout FROM charge" \
    "17881.2|1188.0|18000.0|1069.2|1349.4|78.0|1497.6|70.2"
pruefen_db "the batch's prices" \
    "SELECT preis_oel, preis_methanol, preis_katalysator, preis_energie FROM charge" \
    "0.8|0.5|2.0|"
pruefen_db "the price list" "SELECT art, ab, betrag FROM preis ORDER BY art" \
    "0|$heute_iso|0.8
1|$heute_iso|0.5
2|$heute_iso|2.0"
# Each titration with the log record it came from: the section of its log file.
ffa_satz=$(sed -n 's/^\[\(.*\)\]\r\{0,1\}$/\1/p' "$ordner/ffa.ini" | tail -1)
kat_satz=$(sed -n 's/^\[\(.*\)\]\r\{0,1\}$/\1/p' "$ordner/kat.ini" | tail -1)
if [ -z "$ffa_satz" ] || [ -z "$kat_satz" ]; then
    fehler "the logs hold no record"
fi
pruefen_db "the titrations" \
    "SELECT art, position, einwaage, normalitaet, menge, ergebnis, logsatz FROM titration
     ORDER BY art, position" \
    "ffa|1|10.0|0.1|10.0|2.82|$ffa_satz
kat|1|1.0|1.0|16.04|90.0|$kat_satz"
pruefen_db "the soap titration" \
    "SELECT position, einwaage, normalitaet, menge FROM seifentitration" "1|10.0|0.01|0.8"
pruefen_db "the pick-up" "SELECT datum, masse_kg, abholer FROM abholung" \
    "$heute_iso|15.0|Glycerinhof Meier"

# The sheet's text: the batch, its stages, its tests, yield and cost at the prices it stored,
# the limit it passed.
blatt=$(pdftotext -layout "$pdf" -) || fehler "pdftotext could not read the sheet"
for muster in "^Charge E2E-26 vom $heute\$" "Ölquelle +Hofmuehle Nord " \
    "^Methanol +17,881 kg .* 1,349 kg " "^Katalysator +1,188 kg +0,078 kg\$" \
    "^Seife Mittelwert: 256 ppm\$" "^Umsetzungsprobe 3/27 +bestanden +Waschwasser +klar\$" \
    "^Kraftstoff gewonnen +95 l +Ausbeute +95 %\$" \
    "^Preis × Verbrauch +0,80 € × 100 l +0,50 € × 19,231 kg +2,00 € × 1,266 kg " \
    "^Betrag +80,00 € +9,62 € +2,53 € " "^Materialkosten: 92,15 € je Liter Kraftstoff: 0,97 €\$" \
    "^Grenzwert überschritten: Seife 256 ppm über dem Grenzwert von 200 ppm\$"; do
    grep -qE "$muster" <<<"$blatt" || fehler "the sheet has no line like \"$muster\": $blatt"
done

# The CSV files: the batch's line, its titrations with their log records, the pick-up; decimal
# commas, ";" between the fields, lines ending in CR LF.
csv_pruefen() {
    local datei=$1 zeile=$2
    grep -qxF "$zeile"$'\r' "$datei" || fehler "$(basename "$datei") lacks the line $zeile: $(cat "$datei")"
}
csv_pruefen "$csv" \
    "E2E-26;$heute;Hofmuehle Nord;angelegt;100;0,9;KOH;2,82;90;256;0;bestanden;klar;95;20;95;92,15;0,97;;"
csv_pruefen "$arbeit/buch-Titrationen.csv" "E2E-26;$heute;FFA;1;10;0,1;10;2,82;% FFA;$ffa_satz"
csv_pruefen "$arbeit/buch-Titrationen.csv" \
    "E2E-26;$heute;Katalysator;1;1;1;16,04;90;% KOH;$kat_satz"
csv_pruefen "$arbeit/buch-Titrationen.csv" "E2E-26;$heute;Seife;1;10;0,01;0,8;256;ppm;"
csv_pruefen "$arbeit/buch-Abholungen.csv" "$heute;15;12;Glycerinhof Meier"
echo "ok${fenstermanager:+ ($fenstermanager)}: a batch from the titrations to the pick-up by keyboard"

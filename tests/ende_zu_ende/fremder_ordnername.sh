#!/usr/bin/env bash
# The program in a folder whose name is no valid UTF-8 (a Latin-1 "ü", as an old USB stick or
# a copied archive brings it): it starts without a message, finds its system.ini, logs an FFA
# titration into that folder and writes its position there when it ends.
#   fremder_ordnername.sh PROGRAM [WINDOW_MANAGER|ohne]
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
ordner=$arbeit/$'Pr\xfcfung'
mkdir "$ordner"
programm_kopieren "$1"
printf '[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n' >"$ordner/system.ini"

programm_starten
xdotool key f
ffa=$(fenster_warten FFA-Berechnung)
fokus_warten "$ffa"
xdotool type --delay 20 10
xdotool key Return
xdotool type --delay 20 0.1
xdotool key Return
xdotool type --delay 20 10
xdotool key Return
warten_bis "[ -s \"$ordner/ffa.ini\" ]" 100 || fehler "no record in ffa.ini"
xdotool key Escape
verschwinden_warten "$ffa"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten

grep -q $'^Ergebnis = 2,82\r$' "$ordner/ffa.ini" || fehler "the record is not the titration's"
grep -q $'^\\[Fenster\\]\r$' "$ordner/system.ini" || fehler "no position in system.ini"
[ "$(find "$arbeit" -name ffa.ini | wc -l)" -eq 1 ] || fehler "ffa.ini is elsewhere too"
echo "ok${fenstermanager:+ ($fenstermanager)}: log and position in the folder with the Latin-1 name"

#!/usr/bin/env bash
# The batch window's keys on a real X server: Ctrl+S saves from the field being typed in,
# Ctrl+N starts the next batch, and Tab leaves the date for the oil source at once, whatever
# section of the date holds the cursor.
#   chargentasten.sh PROGRAM [WINDOW_MANAGER|ohne]
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
programm_kopieren "$1"
printf '[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n[Fenster]\r\ntop=0\r\nleft=0\r\n' \
    >"$ordner/system.ini"
programm_starten
xdotool key c
chargen=$(fokus_fenster_warten Chargen)
# The number has the focus: Tab to the date, Right into its month, Tab on to the oil source.
xdotool key Tab Right Tab
xdotool type --delay 20 Tastenhof
xdotool key ctrl+s
warten_bis "grep -qa Tastenhof \"$ordner/chargen.db\" \"$ordner/chargen.db-wal\" 2>/dev/null" 100 ||
    fehler "Ctrl+S did not save the batch typed into the oil source"
xdotool key ctrl+n
xdotool key Tab Tab
xdotool type --delay 20 Zweithof
xdotool key ctrl+s
warten_bis "grep -qa Zweithof \"$ordner/chargen.db\" \"$ordner/chargen.db-wal\" 2>/dev/null" 100 ||
    fehler "Ctrl+N and Ctrl+S did not save a second batch"
xdotool key Escape
verschwinden_warten "$chargen"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten
# Both batches, each under its own number.
for text in Tastenhof Zweithof; do
    grep -qa "$text" "$ordner/chargen.db" || fehler "$text is not in chargen.db"
done
echo "ok${fenstermanager:+ ($fenstermanager)}: Ctrl+S and Ctrl+N in the batch window, Tab out of the date"

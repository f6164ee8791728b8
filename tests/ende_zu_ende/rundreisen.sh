#!/usr/bin/env bash
# The real program in a real window, driven by keys alone: twenty trips through every child
# window and back without moving anything leave the main window's frame where it was and
# system.ini byte for byte as before; each child's frame opens at the main window's frame corner
# plus its offsets; a window moved by hand brings the main window back exactly where it was
# dropped, and that place is what the program stores when it ends.
#   rundreisen.sh PROGRAM [WINDOW_MANAGER|ohne] [TRIPS]
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
programm_kopieren "$1"
fahrten=${3:-20}

# A position that is no whole number of pixels (2047 twips) must come back as it was.
printf '[Setup]\r\nglycerindichte=1250\r\ngesamtmasse=40000\r\n\r\n[Fenster]\r\ntop=2047\r\nleft=1931\r\n' \
    >"$ordner/system.ini"
vorher=$(bytes "$ordner/system.ini")

# Twips to pixels as the program rounds them (15 twips to a pixel, half away from zero).
pixel() {
    echo $((($1 * 2 + 15) / 30))
}

programm_starten
read -r hx hy < <(rahmenecke "$hauptfenster")
[ "$hx $hy" = "$(pixel 1931) $(pixel 2047)" ] ||
    fehler "the main window's frame is at $hx $hy, not at the stored position"

# title | keys that open it | top offset | left offset | keys of the way back
kinder=(
    "FFA-Berechnung|f|0|0|Escape"
    "Katalysator-Berechnung|k|0|0|Escape"
    "Berechnung - erste Umesterung|1|0|0|Escape"
    "Berechnung - zweite Umesterung|2|0|0|Escape"
    "Glycerinverladung|g|0|0|Escape"
    "Produktionsgeschwindigkeit|p|0|0|Escape"
    "Glycerineinstellungen|alt+e Return|945|60|Escape"
    "Info !|alt+i Return|2500|2500|Return"
    "Version|alt+i Down Return|1370|1160|Return"
    "Verlauf|v|0|0|Escape"
    "Chargen|c|0|0|Escape"
)

for kind in "${kinder[@]}"; do
    IFS='|' read -r titel oeffnen oben links zurueck <<<"$kind"
    erwartet="$(pixel $((1931 + links))) $(pixel $((2047 + oben)))"
    for fahrt in $(seq "$fahrten"); do
        # shellcheck disable=SC2086
        xdotool key --delay 30 $oeffnen
        id=$(fokus_fenster_warten "$titel")
        rahmen_warten "$id" "$erwartet" ||
            fehler "$titel, trip $fahrt: frame at $(rahmenecke "$id"), expected $erwartet"
        # shellcheck disable=SC2086
        xdotool key $zurueck
        verschwinden_warten "$id"
        fokus_warten "$hauptfenster"
        rahmen_warten "$hauptfenster" "$hx $hy" ||
            fehler "after $titel, trip $fahrt: main window at $(rahmenecke "$hauptfenster"), was $hx $hy"
    done
done

# One calculation by keyboard alone: Enter confirms each field, the focus goes to "Zurück",
# and Return there is the way back.
xdotool key f
id=$(fenster_warten FFA-Berechnung)
fokus_warten "$id"
xdotool type --delay 20 "10"
xdotool key Return
xdotool type --delay 20 "0,1"
xdotool key Return
xdotool type --delay 20 "10"
xdotool key Return
warten_bis '[ -s "$ordner/ffa.ini" ]' 50 || fehler "the calculation wrote no record"
grep -q $'^Ergebnis = 2,82\r$' "$ordner/ffa.ini" || fehler "unexpected record: $(cat "$ordner/ffa.ini")"
xdotool key Return
verschwinden_warten "$id"
fokus_warten "$hauptfenster"
[ "$(rahmenecke "$hauptfenster")" = "$hx $hy" ] || fehler "main window moved after the calculation"

xdotool key b
ende_warten
[ "$(bytes "$ordner/system.ini")" = "$vorher" ] ||
    fehler "system.ini changed without a move:"$'\n'"$(cat "$ordner/system.ini")"

# Moved by hand: with a window manager the title bar is dragged with the mouse, without one
# the window is moved as a program would move it.
programm_starten
xdotool key f
id=$(fenster_warten FFA-Berechnung)
fokus_warten "$id"
if [ -n "$fenstermanager" ]; then
    read -r fx fy < <(rahmenecke "$id")
    xdotool mousemove $((fx + 60)) $((fy + 8)) mousedown 1
    xdotool mousemove --sync $((fx + 160)) $((fy + 60))
    xdotool mousemove --sync $((fx + 261)) $((fy + 131)) mouseup 1
else
    xdotool windowmove --sync "$id" 390 267
fi
sleep 0.3
read -r gx gy < <(rahmenecke "$id")
[ "$gx $gy" != "$hx $hy" ] || fehler "the window could not be moved"
xdotool key Escape
verschwinden_warten "$id"
fokus_warten "$hauptfenster"
[ "$(rahmenecke "$hauptfenster")" = "$gx $gy" ] ||
    fehler "main window at $(rahmenecke "$hauptfenster"), the moved window was at $gx $gy"
xdotool key b
ende_warten
erwartet=$(printf '[Setup]\r\nglycerindichte=1250\r\ngesamtmasse=40000\r\n\r\n[Fenster]\r\ntop=%d\r\nleft=%d\r\n' \
    $((gy * 15)) $((gx * 15)) | od -An -tx1 -v | tr -d ' \n')
[ "$(bytes "$ordner/system.ini")" = "$erwartet" ] ||
    fehler "system.ini does not hold the place the window was dropped at ($gx $gy):"$'\n'"$(cat "$ordner/system.ini")"

echo "ok${fenstermanager:+ ($fenstermanager)}: $fahrten trips through 9 windows, moved window at $gx $gy"

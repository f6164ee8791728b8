#!/usr/bin/env bash
# The batch window and the history window lie wholly on a small screen: opened from a main
# window where they fit, they take the main window's place; opened from a main window in the
# middle of the screen, they move only as far as they must and are no larger than the screen
# (the batch scrolls, the history's table and chart share less room). By default
# on 1366 x 768; FENSTERPLATZ_SCHIRM and FENSTERPLATZ_SKALIERUNG (QT_SCALE_FACTOR) for others.
#   fensterplatz.sh PROGRAM [WINDOW_MANAGER|ohne]
schirm=${FENSTERPLATZ_SCHIRM:-1366x768}
skalierung=${FENSTERPLATZ_SKALIERUNG:-1}
XSITZUNG_SCHIRM=$schirm
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
programm_kopieren "$1"
export QT_SCALE_FACTOR=$skalierung
breite=${schirm%x*}
hoehe=${schirm#*x}

# "X Y WIDTH HEIGHT" of the window $1 with its frame, in pixels of the screen.
aussenmass() {
    local info links=0 rechts=0 oben=0 unten=0 muster
    info=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null || true)
    muster='= *([0-9]+), *([0-9]+), *([0-9]+), *([0-9]+)'
    if [[ "$info" =~ $muster ]]; then
        links=${BASH_REMATCH[1]} rechts=${BASH_REMATCH[2]}
        oben=${BASH_REMATCH[3]} unten=${BASH_REMATCH[4]}
    fi
    info=$(xwininfo -id "$1")
    muster='Absolute upper-left X: *(-?[0-9]+).*Absolute upper-left Y: *(-?[0-9]+).*Width: *([0-9]+).*Height: *([0-9]+)'
    [[ "$info" =~ $muster ]] || fehler "no geometry of window $1"
    echo "$((BASH_REMATCH[1] - links)) $((BASH_REMATCH[2] - oben))" \
        "$((BASH_REMATCH[3] + links + rechts)) $((BASH_REMATCH[4] + oben + unten))"
}

# Opens the window titled $1 by key $2 from a main window at top $3, left $4 (twips), checks
# that it lies wholly on the screen and prints its frame's corner; leaves it and ends the
# program.
fenster_oeffnen() {
    printf '[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n[Fenster]\r\ntop=%s\r\nleft=%s\r\n' \
        "$3" "$4" >"$ordner/system.ini"
    programm_starten
    xdotool key "$2"
    local kind x y w h
    kind=$(fokus_fenster_warten "$1")
    # Once framed the window is measured again; it may move once more.
    ruhen 1
    read -r x y w h <<<"$(aussenmass "$kind")"
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$breite" ] || [ $((y + h)) -gt "$hoehe" ]; then
        fehler "the window $1 ($w x $h at $x, $y) does not lie on the screen ($schirm)"
    fi
    xdotool key Escape
    verschwinden_warten "$kind"
    fokus_warten "$hauptfenster"
    xdotool key b
    ende_warten
    echo "$x $y"
}

for fenster in Chargen:c Verlauf:v; do
    titel=${fenster%:*} taste=${fenster#*:}
    # At the left edge there is room for the window's width: it keeps the main window's left.
    ecke=$(fenster_oeffnen "$titel" "$taste" 0 1500)
    [ "${ecke%% *}" -eq $((100 * skalierung)) ] || [ "$((breite / skalierung))" -lt 1300 ] ||
        fehler "the window $titel left the main window's place: at $ecke"
    # In the middle it would cross the screen's right and lower edge: it moves in.
    ecke=$(fenster_oeffnen "$titel" "$taste" 4500 9000)
    [ "${ecke%% *}" -lt $((600 * skalierung)) ] || fehler "the window $titel did not move: at $ecke"
done
echo "ok${fenstermanager:+ ($fenstermanager)}: the batch and the history window lie wholly on $schirm at scale $skalierung"

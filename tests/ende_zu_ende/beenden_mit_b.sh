#!/usr/bin/env bash
# Starts the built program in a real window under Xvfb, in a copy of its folder with a known
# system.ini, presses b and checks that the program ended and wrote its window position while
# every other line stayed.
#   beenden_mit_b.sh PROGRAM [WINDOW_MANAGER|ohne]
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
programm_kopieren "$1"

# No window position yet: the program starts at 10 twips and adds section Fenster when it ends.
printf '[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n' >"$ordner/system.ini"
vorher=$(bytes "$ordner/system.ini")

programm_starten
xdotool key b
ende_warten

inhalt=$(cat "$ordner/system.ini")
nachher=$(bytes "$ordner/system.ini")
case "$nachher" in
"$vorher"*) ;;
*) fehler "the lines before the position changed:"$'\n'"$inhalt" ;;
esac
# What was added after the old bytes (the x keeps the final line break from $( )).
ende=$(tail -c +$((${#vorher} / 2 + 1)) "$ordner/system.ini"; echo x)
ende=${ende%x}
muster=$'^\\[Fenster\\]\r\ntop=-?[0-9]+\r\nleft=-?[0-9]+\r\n$'
[[ "$ende" =~ $muster ]] || fehler "system.ini holds no position after its old lines:"$'\n'"$inhalt"
echo "ok${fenstermanager:+ ($fenstermanager)}: $(printf '%s' "$inhalt" | tr -d '\r' | tail -2 | tr '\n' ' ')"

#!/usr/bin/env bash
# A message whose title is empty shows an empty title bar, not the program's name (which the
# platform puts in for an empty title): the success message of the glycerin settings, reached
# by keys alone, with the setting written.
#   leerer_titel.sh PROGRAM [WINDOW_MANAGER|ohne]
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
programm_kopieren "$1"
printf '[Setup]\r\nglycerindichte=1250\r\ngesamtmasse=40000\r\n' >"$ordner/system.ini"
programm_starten

xdotool key alt+e Return
einstellungen=$(fenster_warten Glycerineinstellungen)
fokus_warten "$einstellungen"
# The first change button has the focus; Return presses it.
xdotool key Return
eingabe=$(fenster_warten 'Dichte ändern !')
fokus_warten "$eingabe"
xdotool type --delay 20 "1,2"
xdotool key Return
verschwinden_warten "$eingabe"

# The message is the program's newest visible window besides the two known ones.
meldung=""
for _ in $(seq 100); do
    for id in $(xdotool search --all --onlyvisible --pid "$programm_pid" --name '' 2>/dev/null); do
        [ "$id" = "$hauptfenster" ] || [ "$id" = "$einstellungen" ] || meldung=$id
    done
    [ -n "$meldung" ] && break
    sleep 0.1
done
[ -n "$meldung" ] || fehler "no message after the change"
titel=$(xprop -id "$meldung" _NET_WM_NAME WM_NAME)
grep -q 'Karvolen' <<<"$titel" && fehler "the message with an empty title is titled: $titel"
grep -Eq '^_NET_WM_NAME\(UTF8_STRING\) = " *"$' <<<"$titel" || fehler "unexpected title: $titel"
fokus_warten "$meldung"
xdotool key Return
verschwinden_warten "$meldung"
fokus_warten "$einstellungen"
xdotool key Escape
fokus_warten "$hauptfenster"
xdotool key b
ende_warten
grep -q $'^glycerindichte=1200\r$' "$ordner/system.ini" || fehler "the density was not written"
echo "ok${fenstermanager:+ ($fenstermanager)}: an empty title stays empty"

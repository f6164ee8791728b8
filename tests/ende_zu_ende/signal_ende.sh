#!/usr/bin/env bash
# The system asks the program to end (SIGTERM when the session ends): it ends as when its window
# is closed, writes its window position, and leaves neither its lock file in the settings folder
# nor its socket in the user's runtime folder. A copy killed outright (SIGKILL) leaves both, and
# the next start takes over: a start after it brings that one to the front.
#   signal_ende.sh PROGRAM [WINDOW_MANAGER|ohne]
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
programm_kopieren "$1"
export XDG_RUNTIME_DIR="$arbeit/laufzeit"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n' >"$ordner/system.ini"

programm_starten
[ -e "$ordner/.karvolen.lock" ] || fehler "no lock file in the settings folder"
[ -n "$(ls -A "$XDG_RUNTIME_DIR")" ] || fehler "no socket in the runtime folder"
kill -TERM "$programm_pid"
ende_warten
grep -q '^\[Fenster\]' "$ordner/system.ini" || fehler "no window position written on SIGTERM"
[ ! -e "$ordner/.karvolen.lock" ] || fehler "the lock file stayed after SIGTERM"
[ -z "$(ls -A "$XDG_RUNTIME_DIR")" ] || fehler "left in the runtime folder: $(ls -A "$XDG_RUNTIME_DIR")"

# Killed outright: the next start runs and is found by the one after it.
programm_starten
kill -KILL "$programm_pid"
wait "$programm_pid" 2>/dev/null || true
programm_starten
"$ordner/karvolen" >"$arbeit/dritter.txt" 2>&1 &
dritter=$!
box=$(fenster_warten Hinweis)
fokus_warten "$box"
xdotool key Return
warten_bis "! kill -0 $dritter 2>/dev/null" 50 || fehler "the third start did not end"
kill -0 "$programm_pid" || fehler "the program after the killed one ended"
[ -n "$fenstermanager" ] || xdotool windowfocus --sync "$hauptfenster"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten
echo "ok${fenstermanager:+ ($fenstermanager)}: SIGTERM ends the program cleanly; a killed one is taken over"

#!/usr/bin/env bash
# Two real processes on one program folder: the second start shows a short message that
# Karvolen is already running, fetches the running program (un-minimized), writes nothing into
# the folder and ends; the first runs on. Two starts at the same moment give one program.
#   zweiter_start.sh PROGRAM [WINDOW_MANAGER|ohne]
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
programm_kopieren "$1"

printf '[Setup]\r\nglycerindichte=1250\r\ngesamtmasse=40000\r\n[Fenster]\r\ntop=1500\r\nleft=1500\r\n' \
    >"$ordner/system.ini"
programm_starten
vorher=$(bytes "$ordner/system.ini")
# The folder's files with sizes and times, and the folder's own time (it changes with any file
# made or removed in it).
ordnerstand() {
    ls -lA --time-style=+%s.%N "$ordner"
    stat -c %y "$ordner"
}
inhalt_vorher=$(ordnerstand)

# Minimized, so that coming to the front can be seen (a window manager is needed for that).
[ -n "$fenstermanager" ] && xdotool windowminimize --sync "$hauptfenster"

"$ordner/karvolen" >"$arbeit/zweiter.txt" 2>&1 &
zweiter=$!
box=""
for _ in $(seq 100); do
    box=$(xdotool search --all --onlyvisible --pid "$zweiter" --name '^Hinweis$' 2>/dev/null | head -1 || true)
    [ -n "$box" ] && break
    kill -0 "$zweiter" 2>/dev/null || fehler "the second start ended without a message"
    sleep 0.1
done
[ -n "$box" ] || fehler "the second start showed no message"
[ -z "$(xdotool search --all --onlyvisible --pid "$zweiter" --name '^Karvolen$' 2>/dev/null || true)" ] ||
    fehler "the second start opened a main window"
warten_bis "xwininfo -id $hauptfenster | grep -q IsViewable" 50 ||
    fehler "the running program did not come to the front"

fokus_warten "$box"
xdotool key Return
warten_bis "! kill -0 $zweiter 2>/dev/null" 50 || fehler "the second start did not end"
wait "$zweiter" || fehler "the second start ended with an error"
kill -0 "$programm_pid" || fehler "the running program ended"
[ "$(bytes "$ordner/system.ini")" = "$vorher" ] || fehler "system.ini changed"
[ "$(ordnerstand)" = "$inhalt_vorher" ] ||
    fehler "the second start wrote into the folder"

# Without a window manager nobody hands the focus back once the message is gone: a click.
[ -n "$fenstermanager" ] || xdotool windowfocus --sync "$hauptfenster"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten

# Two starts at the same moment on a fresh folder: one program, one message.
printf '[Setup]\r\nglycerindichte=1250\r\ngesamtmasse=40000\r\n' >"$ordner/system.ini"
"$ordner/karvolen" >/dev/null 2>&1 &
eins=$!
"$ordner/karvolen" >/dev/null 2>&1 &
zwei=$!
programm_pid=$eins
warten_bis '[ "$(xdotool search --onlyvisible --name "^(Karvolen|Hinweis)\$" 2>/dev/null | wc -l)" -ge 2 ]' 100 ||
    fehler "two starts at once: not one main window and one message"
sleep 0.5
haupt=$(xdotool search --onlyvisible --name '^Karvolen$' 2>/dev/null | wc -l)
hinweise=$(xdotool search --onlyvisible --name '^Hinweis$' 2>/dev/null | wc -l)
kill "$eins" "$zwei" 2>/dev/null || true
wait "$eins" "$zwei" 2>/dev/null || true
programm_pid=""
[ "$haupt" = 1 ] && [ "$hinweise" = 1 ] ||
    fehler "two starts at once gave $haupt main windows and $hinweise messages"

echo "ok${fenstermanager:+ ($fenstermanager)}: a second start is refused and writes nothing"

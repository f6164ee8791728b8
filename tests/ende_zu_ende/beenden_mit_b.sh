#!/usr/bin/env bash
# Starts the built program in a real window under Xvfb, in a copy of its folder with a known
# system.ini, presses b and checks that the program ended and wrote its window position while
# every other line stayed. Needs Xvfb, xdotool and xdpyinfo (installed by ./test).
#   beenden_mit_b.sh PROGRAM
set -euo pipefail
programm=$(readlink -f "$1")

ordner=$(mktemp -d)
xvfb_pid=""
programm_pid=""
aufraeumen() {
    [ -n "$programm_pid" ] && kill "$programm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$ordner"
}
trap aufraeumen EXIT

cp "$programm" "$ordner/karvolen"
# No window position yet: the program starts at 10 twips and adds section Fenster when it ends.
printf '[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n' >"$ordner/system.ini"
vorher=$(od -An -tx1 "$ordner/system.ini" | tr -d ' \n')

# Xvfb picks a free display itself and writes its number into the pipe.
exec 3> >(cat >"$ordner/display")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$ordner/display" ] && break
    sleep 0.1
done
[ -s "$ordner/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$ordner/display")"
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
unset QT_QPA_PLATFORM

"$ordner/karvolen" >"$ordner/ausgabe.txt" 2>&1 &
programm_pid=$!
fenster=""
for _ in $(seq 100); do
    fenster=$(xdotool search --onlyvisible --name '^Karvolen$' 2>/dev/null | head -1 || true)
    [ -n "$fenster" ] && break
    sleep 0.1
done
[ -n "$fenster" ] || { echo "the main window did not appear" >&2; cat "$ordner/ausgabe.txt" >&2; exit 1; }
sleep 0.3
xdotool windowfocus --sync "$fenster"
xdotool key b

for _ in $(seq 100); do
    kill -0 "$programm_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$programm_pid" 2>/dev/null; then
    echo "the program did not end after the key b" >&2
    exit 1
fi
wait "$programm_pid" || { echo "the program ended with an error" >&2; exit 1; }
programm_pid=""

inhalt=$(cat "$ordner/system.ini")
nachher=$(od -An -tx1 "$ordner/system.ini" | tr -d ' \n')
case "$nachher" in
"$vorher"*) ;;
*) echo "the lines before the position changed:" >&2; echo "$inhalt" >&2; exit 1 ;;
esac
# What was added after the old bytes (the x keeps the final line break from $( )).
ende=$(tail -c +$((${#vorher} / 2 + 1)) "$ordner/system.ini"; echo x)
ende=${ende%x}
muster=$'^\\[Fenster\\]\r\ntop=-?[0-9]+\r\nleft=-?[0-9]+\r\n$'
if ! [[ "$ende" =~ $muster ]]; then
    echo "system.ini holds no position after its old lines:" >&2
    echo "$inhalt" >&2
    exit 1
fi
echo "ok: $(printf '%s' "$inhalt" | tr -d '\r' | tail -2 | tr '\n' ' ')"

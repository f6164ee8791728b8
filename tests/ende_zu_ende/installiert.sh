#!/usr/bin/env bash
# Installs the program with scripts/installieren into a temporary prefix, makes the prefix
# read-only and runs the installed program under Xvfb and openbox as a user without privileges
# (nobody, when the test runs as root) with a fresh home. It must start without a message, lay
# out its settings from the shipped default, write an FFA record into the user's data folder
# and, at the end, its window position into the user's settings, and change nothing under the
# prefix. scripts/deinstallieren then removes the installation and leaves the user's files.
# Needs Xvfb, openbox, xdotool, xdpyinfo and setpriv (installed by ./test).
#   installiert.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
quelle=$(readlink -f "$1")
bau=$(readlink -f "$2")

ordner=$(mktemp -d)
chmod 755 "$ordner" # the other user must reach the prefix and the home below it
xvfb_pid=""
wm_pid=""
programm_pid=""
aufraeumen() {
    [ -n "$programm_pid" ] && kill "$programm_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    chmod -R u+w "$ordner" 2>/dev/null || true
    rm -rf "$ordner"
}
trap aufraeumen EXIT
scheitern() {
    echo "$*" >&2
    [ -f "$ordner/ausgabe.txt" ] && { echo "--- program output:" >&2; cat "$ordner/ausgabe.txt" >&2; }
    exit 1
}
warten_auf() { # SECONDS COMMAND...: true as soon as the command succeeds
    local zehntel=$(($1 * 10))
    shift
    for _ in $(seq "$zehntel"); do
        "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Install as the documented command does, then take every write permission away.
praefix="$ordner/praefix"
KARVOLEN_BAUORDNER="$bau" "$quelle/scripts/installieren" "$praefix" >"$ordner/installieren.txt" 2>&1 ||
    { cat "$ordner/installieren.txt" >&2; scheitern "scripts/installieren failed"; }
vorgabe="$praefix/share/karvolen/system.ini"
[ -x "$praefix/bin/karvolen" ] && [ -f "$vorgabe" ] || scheitern "the installation is incomplete"
chmod -R a-w "$praefix"
bestand() {
    (cd "$praefix" && find . -printf '%p %y %m %s %T@ %i\n' | sort &&
        find . -type f -exec sha256sum {} + | sort)
}
vorher=$(bestand)

# A user who may not write under the prefix, with an empty home.
heim="$ordner/heim"
laufzeit="$ordner/laufzeit"
mkdir -m 700 "$heim" "$laufzeit"
als=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$heim" "$laufzeit"
    als=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi

exec 3> >(cat >"$ordner/display")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
warten_auf 10 test -s "$ordner/display" || scheitern "Xvfb did not start"
export DISPLAY=":$(cat "$ordner/display")"
warten_auf 5 xdpyinfo >/dev/null || scheitern "no display"
openbox --sm-disable >"$ordner/openbox.txt" 2>&1 &
wm_pid=$!
# (No pipe into grep -q here: with pipefail, xprop cut off by grep would count as failure.)
fensterverwaltung() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK)" == *"window id"* ]]; }
warten_auf 10 fensterverwaltung || scheitern "openbox did not start: $(cat "$ordner/openbox.txt")"

# A sanitizer build keeps its settings; the suppressions go where the other user can read them.
sanitizer=()
for name in ASAN_OPTIONS UBSAN_OPTIONS; do
    if [ -n "${!name:-}" ]; then sanitizer+=("$name=${!name}"); fi
done
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
    cp "${BASH_REMATCH[1]}" "$laufzeit/lsan.supp"
    chmod 644 "$laufzeit/lsan.supp"
    sanitizer+=("LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$laufzeit/lsan.supp}")
fi
"${als[@]}" env -i HOME="$heim" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$laufzeit" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 "${sanitizer[@]}" "$praefix/bin/karvolen" >"$ordner/ausgabe.txt" 2>&1 &
programm_pid=$!

sichtbar() { # the first visible window whose name matches
    local fenster
    fenster=$(xdotool search --onlyvisible --name "$1") || return 1
    [ -n "$fenster" ] && echo "${fenster%%$'\n'*}"
}
warten_auf 10 sichtbar '^Karvolen$' >/dev/null ||
    scheitern "the main window did not appear; visible windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
fenster=$(sichtbar '^Karvolen$')
sleep 0.3
# Messages come before the main window; none may have been shown, nor be open now.
andere=$(xdotool search --onlyvisible --pid "$programm_pid" --name . getwindowname %@ 2>/dev/null |
    grep -vx Karvolen || true)
[ -z "$andere" ] || scheitern "the program shows other windows than its main window: $andere"

einstellungen="$heim/.config/karvolen/system.ini"
[ -f "$einstellungen" ] || scheitern "no settings in $einstellungen"
cmp -s "$vorgabe" "$einstellungen" || scheitern "the settings are not the shipped default"
if [ "$(id -u)" -eq 0 ]; then
    [ "$(stat -c %u "$einstellungen")" = 65534 ] || scheitern "the settings do not belong to the user"
fi
for neu in .config .config/karvolen .local .local/share .local/share/karvolen; do
    [ "$(stat -c %a "$heim/$neu")" = 700 ] || scheitern "$neu is not the user's alone"
done
vorher_knoten=$(stat -c %i "$einstellungen")

# One FFA titration: f opens the window, three values each confirmed with Return.
xdotool windowactivate --sync "$fenster" 2>/dev/null || xdotool windowfocus --sync "$fenster"
xdotool key f
warten_auf 5 sichtbar '^FFA-Berechnung$' >/dev/null || scheitern "the FFA window did not open"
ffa=$(sichtbar '^FFA-Berechnung$')
sleep 0.3
for wert in 10 0.1 10; do
    xdotool type --delay 40 "$wert"
    xdotool key Return
    sleep 0.2
done
protokoll="$heim/.local/share/karvolen/ffa.ini"
warten_auf 5 grep -q '^Ergebnis ' "$protokoll" || scheitern "no FFA record in $protokoll"
[[ "$(head -1 "$protokoll")" =~ ^\[[0-9]{2}\.[0-9]{2}\.[0-9]{4}\ [0-9]{2}:[0-9]{2}:[0-9]{2}\]$'\r'$ ]] ||
    scheitern "the record is not named by date and time: $(head -1 "$protokoll")"

# Back to the main window: after the calculation the focus rests on "Zurück", which the space
# bar presses.
xdotool key space
warten_auf 5 sichtbar '^Karvolen$' >/dev/null || scheitern "the main window did not come back"
! xdotool search --onlyvisible --name '^FFA-Berechnung$' >/dev/null 2>&1 ||
    scheitern "the FFA window is still open"
unset ffa

# Move the main window, so that the position written at the end differs from the shipped one,
# and end the program with b.
xdotool windowmove --sync "$fenster" 300 200 || true
sleep 0.3
xdotool windowactivate --sync "$fenster" 2>/dev/null || xdotool windowfocus --sync "$fenster"
xdotool key b
warten_auf 5 bash -c "! kill -0 $programm_pid" || scheitern "the program did not end after the key b"
wait "$programm_pid" || scheitern "the program ended with an error"
programm_pid=""

# The settings: the shipped lines before the position unchanged, the new position after them,
# written as a new file (the old one replaced at once, never in place).
inhalt=$(tr -d '\r' <"$einstellungen")
kopf=$(sed -n '1,/^\[Fenster\]/p' "$vorgabe")
[ "$(sed -n '1,/^\[Fenster\]/p' "$einstellungen")" = "$kopf" ] ||
    scheitern "the settings' other lines changed: $inhalt"
oben=$(sed -n 's/^top=\(-\{0,1\}[0-9]*\)\r$/\1/p' "$einstellungen")
links=$(sed -n 's/^left=\(-\{0,1\}[0-9]*\)\r$/\1/p' "$einstellungen")
[ -n "$oben" ] && [ -n "$links" ] || scheitern "no position in the settings: $inhalt"
# 300 and 200 pixels are 4500 and 3000 twips; the frame may shift it a little.
[ "$links" -ge 3900 ] && [ "$links" -le 5100 ] && [ "$oben" -ge 2400 ] && [ "$oben" -le 3600 ] ||
    scheitern "the position written is not where the window was moved: top=$oben left=$links"
[ "$(stat -c %i "$einstellungen")" != "$vorher_knoten" ] ||
    scheitern "the settings file was not replaced at the end"

nachher=$(bestand)
[ "$vorher" = "$nachher" ] || scheitern "something under the prefix changed:
$(diff <(echo "$vorher") <(echo "$nachher"))"

# The undo takes the installation away and leaves the user's own files.
chmod -R u+w "$praefix"
"$quelle/scripts/deinstallieren" "$praefix" >"$ordner/deinstallieren.txt" 2>&1 ||
    { cat "$ordner/deinstallieren.txt" >&2; scheitern "scripts/deinstallieren failed"; }
uebrig=$(find "$praefix" -not -type d)
[ -z "$uebrig" ] || scheitern "left under the prefix: $uebrig"
[ -f "$einstellungen" ] && [ -f "$protokoll" ] || scheitern "the user's files went with the program"

echo "ok: settings top=$oben left=$links, record $(head -1 "$protokoll" | tr -d '\r')"

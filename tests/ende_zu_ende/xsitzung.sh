# What the end-to-end tests share, sourced by each of them: an X server of their own (Xvfb),
# optionally a window manager that draws frames, the program in a folder of its own, and
# helpers that wait for windows and read where their frames are. Needs Xvfb, xdotool and
# x11-utils (xdpyinfo, xwininfo, xprop), and the window manager named (installed by ./test).
#
#   source xsitzung.sh
#   xsitzung_starten [WINDOW_MANAGER]     # "" or "ohne" runs a bare X server
#   programm_kopieren PROGRAM             # copies the program into $ordner
#   programm_starten                      # starts it; $programm_pid, $hauptfenster
#   ...
# Everything started is ended when the script exits.

set -euo pipefail

# $arbeit holds what the test itself writes (display number, output of the program and the
# window manager); $ordner is the program's folder inside it, where only the program writes.
arbeit=$(mktemp -d)
ordner=$arbeit/programm
mkdir "$ordner"
xvfb_pid=""
wm_pid=""
bus_pid=""
programm_pid=""
fenstermanager=""

xfenster_pid=""
xsitzung_aufraeumen() {
    [ -n "$programm_pid" ] && kill "$programm_pid" 2>/dev/null || true
    [ -n "$xfenster_pid" ] && kill "$xfenster_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$arbeit"
}
trap xsitzung_aufraeumen EXIT

fehler() {
    echo "FEHLER${fenstermanager:+ ($fenstermanager)}: $*" >&2
    [ -s "$arbeit/ausgabe.txt" ] && sed 's/^/  program: /' "$arbeit/ausgabe.txt" >&2
    [ -s "$arbeit/wm.txt" ] && sed 's/^/  window manager: /' "$arbeit/wm.txt" >&2
    exit 1
}

# A pause without a process of its own: read waits on a pipe that never brings a line.
exec {xsitzung_ruhe}<> <(:)
ruhen() {
    read -r -t "$1" -u "$xsitzung_ruhe" _ || true
}

# Polls a command until it succeeds, for at most $2 tenths of a second (default 100): first
# after 10 ms, the pause doubling up to a tenth of a second, so an answer that comes at once is
# seen at once and a long wait costs little processor time.
warten_bis() {
    local befehl=$1 zehntel=${2:-100} pause=0.01 ende
    ende=$((${EPOCHREALTIME/[.,]/} + zehntel * 100000))
    until eval "$befehl"; do
        [ "${EPOCHREALTIME/[.,]/}" -lt "$ende" ] || return 1
        ruhen "$pause"
        case $pause in
        0.01) pause=0.02 ;;
        0.02) pause=0.04 ;;
        *) pause=0.1 ;;
        esac
    done
}

xsitzung_starten() {
    fenstermanager=${1:-}
    [ "$fenstermanager" = ohne ] && fenstermanager=""
    # Xvfb picks a free display itself and writes its number into the pipe.
    exec 3> >(cat >"$arbeit/display")
    # -noreset: the server does not restart (refusing connections meanwhile) whenever its last
    # client, such as the check below, goes.
    # Wide enough for the batch window (about 1200 px) at the tested place: a window manager
    # keeps a window that would cross the screen's edge inside it, which is not what is tested.
    # XSITZUNG_SCHIRM: another size, for a test of how windows fit on a smaller screen.
    Xvfb -displayfd 3 -screen 0 "${XSITZUNG_SCHIRM:-1600x1200}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    # The number is complete with its line break.
    warten_bis '[ "$(tail -c 1 "$arbeit/display" 2>/dev/null | od -An -c | tr -d " ")" = "\\n" ]' ||
        fehler "Xvfb did not start"
    export DISPLAY=":$(tr -d '\n' <"$arbeit/display")"
    warten_bis 'xdpyinfo >/dev/null 2>&1' 50 || fehler "the X server does not answer"
    unset QT_QPA_PLATFORM
    if [ -n "$fenstermanager" ]; then
        command -v "$fenstermanager" >/dev/null || fehler "window manager $fenstermanager missing"
        case "$fenstermanager" in
        xfwm4)
            # xfwm4 takes its settings over a session bus: one of its own, for it alone (the
            # program does not see it), ended with the test.
            local bus
            bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
                fehler "no session bus for xfwm4"
            bus_pid=$(sed -n 2p <<<"$bus")
            DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus") \
                xfwm4 --compositor=off --sm-client-disable >"$arbeit/wm.txt" 2>&1 &
            ;;
        *) "$fenstermanager" >"$arbeit/wm.txt" 2>&1 & ;;
        esac
        wm_pid=$!
        # A window manager announces itself on the root window once it manages windows.
        warten_bis 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' 100 ||
            fehler "$fenstermanager did not start"
    fi
    # The questions about windows go to xfenster when the build names it: one process for the
    # whole test. Its pipes are copied to plain descriptors, which subshells keep.
    if [ -x "${KARVOLEN_XFENSTER:-}" ]; then
        coproc XFENSTER { "$KARVOLEN_XFENSTER"; }
        xfenster_pid=$XFENSTER_PID
        exec {xfenster_schreiben}>&"${XFENSTER[1]}" {xfenster_lesen}<&"${XFENSTER[0]}"
    fi
}

# xfrage REQUEST...: xfenster's one-line answer to one request (support/xfenster.cpp).
xfrage() {
    local antwort
    printf '%s\n' "$*" >&"$xfenster_schreiben"
    IFS= read -r antwort <&"$xfenster_lesen" || fehler "xfenster gave no answer to: $*"
    echo "$antwort"
}

# The program and, where there is one, its module with the history and batch windows.
programm_kopieren() {
    local programm
    programm=$(readlink -f "$1")
    cp "$programm" "$ordner/karvolen"
    # The program's own library and the journal plugin lie beside it.
    local bibliothek
    for bibliothek in libkarvolen_kern.so libkarvolen_journal.so; do
        if [ -f "$(dirname "$programm")/$bibliothek" ]; then
            cp "$(dirname "$programm")/$bibliothek" "$ordner/"
        fi
    done
}

# The id of the one visible window whose title is exactly $1, once it is there (else fails).
fenster_warten() {
    local titel=$1 id=""
    warten_bis 'id=$(xdotool search --onlyvisible --name "^${titel}\$" 2>/dev/null | head -1 || true); [ -n "$id" ]' ||
        fehler "no window \"$titel\" appeared"
    echo "$id"
}

# The id of the window titled exactly $1 once it holds the keyboard focus (keys typed now reach
# it), else fails: fenster_warten and fokus_warten in one, with one process for each look.
fokus_fenster_warten() {
    local titel=$1 name=""
    if [ -n "$xfenster_pid" ]; then
        name=$(xfrage fokusfenster 10000 "$titel")
        [ "$name" != - ] || fehler "no window \"$titel\" got the keyboard focus"
        echo "$name"
        return
    fi
    warten_bis 'name=$(xdotool getwindowfocus getwindowname 2>/dev/null || true); [ "$name" = "$titel" ]' ||
        fehler "no window \"$titel\" got the keyboard focus (it is on \"$name\")"
    xdotool getwindowfocus
}

# Waits until the window $1 is gone or hidden.
verschwinden_warten() {
    if [ -n "$xfenster_pid" ]; then
        [ "$(xfrage weg 10000 "$1")" = ja ] || fehler "window $1 did not go away"
        return
    fi
    warten_bis "[[ \"\$(xwininfo -id $1 2>/dev/null)\" != *IsViewable* ]]" 100 ||
        fehler "window $1 did not go away"
}

# Waits until the window $1 holds the keyboard focus: keys typed now reach it.
fokus_warten() {
    if [ -n "$xfenster_pid" ]; then
        [ "$(xfrage fokus 10000 "$1")" = ja ] || fehler "window $1 did not get the keyboard focus"
        return
    fi
    warten_bis "[ \"\$(xdotool getwindowfocus 2>/dev/null)\" = $1 ]" 100 ||
        fehler "window $1 did not get the keyboard focus"
}

# "X Y" of the outer top-left corner of the window's frame: its inner corner less the frame's
# left and top sizes that the window manager announces (none without a window manager).
rahmenecke() {
    local info links=0 oben=0 muster
    if [ -n "$xfenster_pid" ]; then
        info=$(xfrage ecke "$1")
        [ "$info" != - ] || return 1
        echo "$info"
        return
    fi
    if [ -n "$fenstermanager" ]; then
        info=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null || true)
        muster='= *([0-9]+), *[0-9]+, *([0-9]+),'
        if [[ "$info" =~ $muster ]]; then
            links=${BASH_REMATCH[1]}
            oben=${BASH_REMATCH[2]}
        fi
    fi
    info=$(xwininfo -id "$1")
    muster='Absolute upper-left X: *(-?[0-9]+).*Absolute upper-left Y: *(-?[0-9]+)'
    [[ "$info" =~ $muster ]] || return 1
    echo "$((BASH_REMATCH[1] - links)) $((BASH_REMATCH[2] - oben))"
}

# Waits up to a second until the frame of window $1 is at "X Y" $2: a window manager may still
# be placing a window that already has the focus.
rahmen_warten() {
    if [ -n "$xfenster_pid" ]; then
        # shellcheck disable=SC2086
        [ "$(xfrage eckewarten 1000 "$1" $2)" = ja ]
        return
    fi
    warten_bis "[ \"\$(rahmenecke $1)\" = \"$2\" ]" 10
}

# Starts the program in $ordner and waits for its focused main window ($hauptfenster).
programm_starten() {
    "$ordner/karvolen" >"$arbeit/ausgabe.txt" 2>&1 &
    programm_pid=$!
    hauptfenster=$(fokus_fenster_warten Karvolen)
}

# Waits until the program has ended, and fails when it ended with an error.
ende_warten() {
    warten_bis "! kill -0 $programm_pid 2>/dev/null" 100 || fehler "the program did not end"
    wait "$programm_pid" || fehler "the program ended with an error"
    programm_pid=""
}

# The bytes of a file as hex, to compare files byte for byte.
bytes() {
    od -An -tx1 -v "$1" | tr -d ' \n'
}

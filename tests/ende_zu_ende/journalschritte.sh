# shellcheck shell=bash
# The history and batch windows at work, for end-to-end tests that source it after xsitzung.sh:
# a logged titration shows in the history (its CSV export holds it), and the batch window opens
# its journal and saves a batch into chargen.db.
#
#   journal_pruefen DATA_FOLDER    # the program runs, its main window has the focus

# Fails when a window of the program other than the main window and the one named shows (a
# message box saying that something could not be opened).
keine_meldung() {
    local andere
    andere=$(xdotool search --onlyvisible --pid "$programm_pid" --name . getwindowname %@ 2>/dev/null |
        grep -vx -e Karvolen -e "$1" || true)
    [ -z "$andere" ] || fehler "with $1 open the program shows: $andere"
}

journal_pruefen() {
    local daten=$1 csv=$arbeit/verlauf.csv

    # One FFA titration: it goes into the data folder's ffa.ini.
    xdotool key f
    local ffa
    ffa=$(fenster_warten FFA-Berechnung)
    fokus_warten "$ffa"
    local wert
    for wert in 10 0.1 10; do
        xdotool type --delay 20 "$wert"
        xdotool key Return
    done
    warten_bis "grep -q '^Ergebnis = 2,82' \"$daten/ffa.ini\" 2>/dev/null" 100 ||
        fehler "no record in $daten/ffa.ini"
    xdotool key Escape
    verschwinden_warten "$ffa"
    fokus_warten "$hauptfenster"

    # The history lists it: "Exportieren …" (bottom left, enabled only when the history shows a
    # record) writes it as CSV.
    xdotool key v
    local verlauf
    verlauf=$(fenster_warten Verlauf)
    sleep 0.5
    keine_meldung Verlauf
    fokus_warten "$verlauf"
    local hoehe
    hoehe=$(xwininfo -id "$verlauf" | awk '/Height:/ { print $2 }')
    xdotool mousemove --window "$verlauf" 40 $((hoehe - 22)) click 1
    local dialog
    dialog=$(fenster_warten 'Verlauf exportieren')
    fokus_warten "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 10 "$csv"
    xdotool key Return
    # Up to 30 s: under the sanitizers, beside other tests on a busy machine, the export's
    # dialog and file take longer than at a desk.
    warten_bis "[ -s \"$csv\" ]" 300 || fehler "the history wrote no CSV"
    verschwinden_warten "$dialog"
    grep -q $';10;0,1;10;2,82\r$' "$csv" || fehler "the history does not list the titration: $(cat "$csv")"
    rm -f "$csv"
    fokus_warten "$verlauf"
    xdotool key Escape
    verschwinden_warten "$verlauf"
    fokus_warten "$hauptfenster"

    # The batch window opens its journal without a message and saves a batch into chargen.db.
    xdotool key c
    local chargen
    chargen=$(fenster_warten Chargen)
    # A journal that cannot be used says so in a box over the window as soon as it shows.
    sleep 0.5
    keine_meldung Chargen
    fokus_warten "$chargen"
    xdotool key ctrl+a
    xdotool type --delay 20 E2E-017
    xdotool key alt+s
    warten_bis "grep -qa E2E-017 \"$daten/chargen.db\" \"$daten/chargen.db-wal\" 2>/dev/null" 100 ||
        fehler "the batch did not reach $daten/chargen.db"
    keine_meldung Chargen
    xdotool key Escape
    verschwinden_warten "$chargen"
    fokus_warten "$hauptfenster"
    xdotool key b
    ende_warten

    # Closed with the program: everything in the one file, in the data folder and nowhere else.
    grep -qa E2E-017 "$daten/chargen.db" || fehler "the batch is not in $daten/chargen.db"
    [ ! -e "$daten/chargen.db-wal" ] || fehler "chargen.db-wal stays after the end"
    # (The day's backup, made before its first change, holds a copy in the data folder's folder
    # of backups.)
    [ "$(find "$arbeit" -name chargen.db -not -path "$daten/Sicherungen/*" | wc -l)" -eq 1 ] ||
        fehler "chargen.db is elsewhere too"
}

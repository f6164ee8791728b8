#!/usr/bin/env bash
# The installed program (scripts/installieren into a temporary prefix) with its data folder
# ($XDG_DATA_HOME) named in two ways a folder name can differ from plain ASCII: no valid UTF-8
# (a Latin-1 "ü") and blanks with letters of three scripts. In each the history lists a
# titration logged there and the batch window saves a batch into the data folder's chargen.db.
#   journal_installiert.sh SOURCE_DIR BUILD_DIR [WINDOW_MANAGER|ohne]
source "$(dirname "$0")/xsitzung.sh"
source "$(dirname "$0")/journalschritte.sh"
quelle=$(readlink -f "$1")
bau=$(readlink -f "$2")
xsitzung_starten "${3:-openbox}"

praefix=$arbeit/praefix
KARVOLEN_BAUORDNER="$bau" "$quelle/scripts/installieren" "$praefix" >"$arbeit/installieren.txt" 2>&1 ||
    fehler "scripts/installieren failed: $(cat "$arbeit/installieren.txt")"
[ -x "$praefix/bin/karvolen" ] || fehler "the installation is incomplete"

for name in $'Pr\xfcfung' 'Ölmühle Ωμέγα Дизель'; do
    heim=$arbeit/heim
    mkdir -p "$heim"
    HOME=$heim XDG_DATA_HOME=$arbeit/$name XDG_CONFIG_HOME="" \
        "$praefix/bin/karvolen" >"$arbeit/ausgabe.txt" 2>&1 &
    programm_pid=$!
    hauptfenster=$(fenster_warten Karvolen)
    fokus_warten "$hauptfenster"
    [ -d "$arbeit/$name/karvolen" ] || fehler "no data folder $arbeit/$name/karvolen"
    journal_pruefen "$arbeit/$name/karvolen"
    rm -rf "${arbeit:?}/$name" "$heim"
done
echo "ok${fenstermanager:+ ($fenstermanager)}: history and batch journal in data folders named in Latin-1 and in three scripts"

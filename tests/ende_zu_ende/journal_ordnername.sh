#!/usr/bin/env bash
# The program folder, with the journal plugin beside the program, named in two ways a folder
# name can differ from plain ASCII: no valid UTF-8 (a Latin-1 "ü", as an old USB stick or a
# copied archive brings it) and blanks with letters of three scripts. In each the plugin loads,
# the history lists a titration logged there and the batch window saves a batch into the
# folder's chargen.db.
#   journal_ordnername.sh PROGRAM [WINDOW_MANAGER|ohne]
source "$(dirname "$0")/xsitzung.sh"
source "$(dirname "$0")/journalschritte.sh"
xsitzung_starten "${2:-}"

for name in $'Pr\xfcfung' 'Ölmühle Ωμέγα Дизель'; do
    ordner=$arbeit/$name
    mkdir "$ordner"
    programm_kopieren "$1"
    [ -f "$ordner/libkarvolen_journal.so" ] || fehler "no plugin beside $1"
    printf '[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n' >"$ordner/system.ini"
    programm_starten
    journal_pruefen "$ordner"
    rm -rf "$ordner"
done
echo "ok${fenstermanager:+ ($fenstermanager)}: history and batch journal in program folders named in Latin-1 and in three scripts"

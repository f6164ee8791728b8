#!/usr/bin/env bash
# The setup program at work under Wine, in real windows (Xvfb, openbox):
#   tests/windows/beweis.sh PACKAGE_FOLDER ARTEFACT_FOLDER
# PACKAGE_FOLDER holds karvolen-VERSION-setup.exe (scripts/windows_programm makes it). A fresh
# Wine prefix (a copy of one made once per Wine version in the project's cache) gets the
# program installed silently; the installed program starts, writes an FFA titration that
# Windows' own profile functions read back, shows it in the history, saves a batch that sqlite3
# reads, hands a second start over to itself, ends; the uninstaller removes the program and
# leaves the user's files; the portable ZIP, unpacked, keeps its files beside the program.
# Screenshots of the main window and the history go to ARTEFACT_FOLDER. Everything started is ended when the script exits.
set -euo pipefail
hier=$(dirname "$(readlink -f "$0")")
quelle=$(readlink -f "$hier/../..")
pakete=$(readlink -f "$1")
artefakte=$(readlink -f "$2")
setup=$(find "$pakete" -maxdepth 1 -name 'karvolen-*-setup.exe' | head -1)
[ -n "$setup" ] || { echo "FEHLER: kein Setup-Programm in $pakete" >&2; exit 1; }
rm -rf "$artefakte"
mkdir -p "$artefakte"

# shellcheck source=../ende_zu_ende/xsitzung.sh
source "$quelle/tests/ende_zu_ende/xsitzung.sh"
source "$quelle/scripts/gemeinsam.sh"

wine=$(command -v wine || command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
export WINEDEBUG=-all
# No offer to install Mono or Gecko, no menu entries written into the user's home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The prefix as Wine's first start leaves it, made once per Wine version into the cache (beside
# the core tests' prefix, not shared with it), renamed into place when complete.
vorlage="$KARVOLEN_CACHE/windows/wine-programm-$(dpkg-query -W -f='${Version}' wine64)"
if [ ! -f "$vorlage/system.reg" ]; then
    mkdir -p "$KARVOLEN_CACHE/windows"
    neu=$(mktemp -d "$KARVOLEN_CACHE/windows/wine-programm.XXXXXX")
    (
        unset DISPLAY
        export WINEPREFIX=$neu/p
        "$wine" wineboot --init >/dev/null 2>&1
        # Wine's server writes the prefix's registry files when it ends.
        "$wineserver" -w
    )
    mv -T "$neu/p" "$vorlage" 2>/dev/null || true
    rm -rf "$neu"
fi
export WINEPREFIX=$arbeit/wine
cp -a "$vorlage" "$WINEPREFIX"

beweis_aufraeumen() {
    "$wineserver" -k 2>/dev/null || true
    xsitzung_aufraeumen
}
trap beweis_aufraeumen EXIT

# A longer wait than the Linux tests': Wine starts a program in one to three seconds, more on a
# busy machine.
lange=600
fenster_lange_warten() {
    local titel=$1 id=""
    warten_bis 'id=$(xdotool search --onlyvisible --name "^${titel}\$" 2>/dev/null | head -1 || true); [ -n "$id" ]' $lange ||
        fehler "no window \"$titel\" appeared"
    echo "$id"
}
fokus_lange_warten() {
    warten_bis "[ \"\$(xdotool getwindowfocus 2>/dev/null)\" = $1 ]" $lange ||
        fehler "window $1 did not get the keyboard focus"
}
verschwinden_lange_warten() {
    warten_bis "[[ \"\$(xwininfo -id $1 2>/dev/null)\" != *IsViewable* ]]" $lange ||
        fehler "window $1 did not go away"
}
bild() {
    import -window root "$artefakte/$1.png"
}

xsitzung_starten openbox
# One server for the whole test, so each call below does not start its own.
"$wineserver" -p
"$wine" cmd /c exit

# Silent install, into Program Files.
"$wine" "$setup" /S || fehler "the setup program failed"
c="$WINEPREFIX/drive_c"
installiert="$c/Program Files/Karvolen"
for datei in karvolen.exe karvolen_kern.dll karvolen_journal.dll deinstallieren.exe \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll Qt6Sql.dll Qt6PrintSupport.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll sqldrivers/qsqlite.dll \
    translations/qtbase_de.qm libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    vorgabe/system.ini index.htm; do
    [ -f "$installiert/$datei" ] || fehler "the setup program did not install $datei"
done
menue="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Karvolen.lnk"
[ -f "$menue" ] || fehler "no Start-menu entry"
anmeldung='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Karvolen'
eintrag=$("$wine" reg query "$anmeldung" /v UninstallString 2>/dev/null || true)
[[ "$eintrag" == *'"C:\Program Files\Karvolen\deinstallieren.exe"'* ]] ||
    fehler "the uninstaller is not registered: $eintrag"
vorher=$(cd "$installiert" && find . | sort)

# A window program: Windows opens no console beside it.
kopf=$(x86_64-w64-mingw32-objdump -p "$installiert/karvolen.exe")
grep -qE '^Subsystem[[:space:]]+00000002[[:space:]]' <<<"$kopf" || fehler "karvolen.exe is no window program"

# Wine names each DLL it loads (+loaddll) in the program's output.
starten() {
    WINEDEBUG=+loaddll "$wine" 'C:\Program Files\Karvolen\karvolen.exe' >>"$arbeit/ausgabe.txt" 2>&1 &
}
# The installed program: its main window, the user's folders made and the shipped settings
# copied at the first start.
starten
programm_pid=$!
hauptfenster=$(fenster_lange_warten Karvolen)
fokus_lange_warten "$hauptfenster"
bild hauptfenster
benutzer=$(find "$c/users" -mindepth 1 -maxdepth 1 ! -name Public | head -1)
einstellungen="$benutzer/AppData/Roaming/Karvolen"
daten="$benutzer/AppData/Local/Karvolen"
cmp -s "$einstellungen/system.ini" "$installiert/vorgabe/system.ini" ||
    fehler "the shipped system.ini was not copied into $einstellungen"
[ -d "$daten" ] || fehler "no data folder $daten"

# One FFA titration into the log in the local application data folder.
xdotool key f
ffa=$(fenster_lange_warten FFA-Berechnung)
fokus_lange_warten "$ffa"
for wert in 10 0,1 10; do
    xdotool type --delay 20 "$wert"
    xdotool key Return
done
warten_bis "grep -qa '^Ergebnis = 2,82' \"$daten/ffa.ini\" 2>/dev/null" $lange ||
    fehler "no record in $daten/ffa.ini"
xdotool key Escape
verschwinden_lange_warten "$ffa"
fokus_lange_warten "$hauptfenster"

# As Windows writes a profile file: every line ends in CR LF, the key in Windows-1252.
LC_ALL=C grep -q $'^Normalit\xe4t = 0,1\r$' "$daten/ffa.ini" ||
    fehler "ffa.ini holds no Windows-1252 \"Normalität\" line: $(od -c "$daten/ffa.ini" | head)"
[ "$(LC_ALL=C grep -vc $'\r$' "$daten/ffa.ini")" -eq 0 ] || fehler "a line of ffa.ini ends without CR"
# And Windows' own profile functions read the record back.
x86_64-w64-mingw32-gcc-posix -O2 -static -o "$arbeit/profil_lesen.exe" "$hier/profil_lesen.c"
gelesen=$("$wine" "$arbeit/profil_lesen.exe" 'C:\users\'"$(basename "$benutzer")"'\AppData\Local\Karvolen\ffa.ini' | tr -d '\r')
erwartet="Einwaage=10
Normalitaet=0,1
Titriermenge=10
Ergebnis=2,82"
[ "$(sed 1d <<<"$gelesen")" = "$erwartet" ] ||
    fehler "GetPrivateProfileStringA reads: $gelesen"
[[ "$(head -1 <<<"$gelesen")" =~ ^\[[0-9]{2}\.[0-9]{2}\.[0-9]{4}\ [0-9]{2}:[0-9]{2}:[0-9]{2}\]$ ]] ||
    fehler "the record's section is no date and time: $(head -1 <<<"$gelesen")"

# The history shows it: one row, which its export writes out.
xdotool key v
verlauf=$(fenster_lange_warten Verlauf)
fokus_lange_warten "$verlauf"
ruhen 0.5
bild verlauf
hoehe=$(xwininfo -id "$verlauf" | awk '/Height:/ { print $2 }')
xdotool mousemove --window "$verlauf" 40 $((hoehe - 22)) click 1
dialog=$(fenster_lange_warten 'Verlauf exportieren')
fokus_lange_warten "$dialog"
csv="$arbeit/verlauf.csv"
xdotool key ctrl+a
xdotool type --delay 10 "Z:${csv//\//\\}"
xdotool key Return
warten_bis "[ -s \"$csv\" ]" $lange || fehler "the history wrote no CSV"
verschwinden_lange_warten "$dialog"
LC_ALL=C grep -q $';10;0,1;10;2,82\r$' "$csv" || fehler "the history does not list the titration: $(cat "$csv")"
fokus_lange_warten "$verlauf"
xdotool key Escape
verschwinden_lange_warten "$verlauf"
fokus_lange_warten "$hauptfenster"

# A batch saved in the batch window.
xdotool key c
chargen=$(fenster_lange_warten Chargen)
fokus_lange_warten "$chargen"
xdotool key ctrl+a
xdotool type --delay 20 WIN-042
xdotool key alt+s
warten_bis "grep -qa WIN-042 \"$daten/chargen.db\" \"$daten/chargen.db-wal\" 2>/dev/null" $lange ||
    fehler "the batch did not reach $daten/chargen.db"
xdotool key Escape
verschwinden_lange_warten "$chargen"
fokus_lange_warten "$hauptfenster"

# The Qt plugins came from the program's folder: the platform, the native style, the SQLite
# driver of the batch store; the journal plugin beside the program.
# Wine writes each backslash of the path twice.
for dll in 'platforms\\qwindows.dll' 'styles\\qwindowsvistastyle.dll' 'sqldrivers\\qsqlite.dll' \
    'karvolen_journal.dll'; do
    grep -qF "Loaded L\"C:\\\\Program Files\\\\Karvolen\\\\$dll\"" "$arbeit/ausgabe.txt" ||
        fehler "the program did not load $dll from its folder"
done

# A second start hands over to the first: it says so and ends, and the first stays alone.
starten
zweiter=$!
hinweis=$(fenster_lange_warten Hinweis)
fokus_lange_warten "$hinweis"
xdotool key Return
warten_bis "! kill -0 $zweiter 2>/dev/null" $lange || fehler "the second start did not end"
wait "$zweiter" || fehler "the second start ended with an error"
[ "$(xdotool search --onlyvisible --name '^Karvolen$' | wc -l)" -eq 1 ] ||
    fehler "more than one main window"
fokus_lange_warten "$hauptfenster"

# Ended with its key: the batch store is whole in its one file.
xdotool key b
warten_bis "! kill -0 $programm_pid 2>/dev/null" $lange || fehler "the program did not end"
wait "$programm_pid" || fehler "the program ended with an error"
programm_pid=""
[ "$(sqlite3 "$daten/chargen.db" "SELECT nummer FROM charge")" = WIN-042 ] ||
    fehler "sqlite3 does not read the batch from chargen.db"
[ ! -e "$daten/chargen.db-wal" ] || fehler "chargen.db-wal stays after the end"
# Nothing was written into the program's folder.
[ "$(cd "$installiert" && find . | sort)" = "$vorher" ] ||
    fehler "the program wrote into its folder: $(cd "$installiert" && find . | sort | diff <(echo "$vorher") - || true)"

# Uninstalled silently: the program, its menu entry and its registration go, the user's files
# stay. The uninstaller runs as a copy of itself and returns at once: wait for the folder.
"$wine" 'C:\Program Files\Karvolen\deinstallieren.exe' /S
warten_bis "[ ! -e \"$installiert\" ]" $lange || fehler "the uninstaller left $(find "$installiert" | head)"
[ ! -e "$menue" ] || fehler "the Start-menu entry stays"
! "$wine" reg query "$anmeldung" >/dev/null 2>&1 || fehler "the registration stays"
for datei in "$einstellungen/system.ini" "$daten/ffa.ini" "$daten/chargen.db"; do
    [ -f "$datei" ] || fehler "uninstalling removed $datei"
done
# Portable: the ZIP unpacked anywhere; the program keeps its files beside itself.
zip=$(find "$pakete" -maxdepth 1 -name 'karvolen-*-portabel.zip' | head -1)
[ -n "$zip" ] || fehler "no portable ZIP in $pakete"
unzip -q "$zip" -d "$c/portabel"
portabel=$(find "$c/portabel" -mindepth 1 -maxdepth 1 -type d | head -1)
[ -f "$portabel/system.ini" ] && [ ! -e "$portabel/vorgabe" ] ||
    fehler "the ZIP holds no system.ini beside the program, or a vorgabe folder"
"$wine" "C:\\portabel\\$(basename "$portabel")\\karvolen.exe" >>"$arbeit/ausgabe.txt" 2>&1 &
programm_pid=$!
hauptfenster=$(fenster_lange_warten Karvolen)
fokus_lange_warten "$hauptfenster"
xdotool key f
ffa=$(fenster_lange_warten FFA-Berechnung)
fokus_lange_warten "$ffa"
for wert in 10 0,1 10; do
    xdotool type --delay 20 "$wert"
    xdotool key Return
done
warten_bis "grep -qa '^Ergebnis = 2,82' \"$portabel/ffa.ini\" 2>/dev/null" $lange ||
    fehler "the portable program wrote no record beside itself"
xdotool key Escape
verschwinden_lange_warten "$ffa"
fokus_lange_warten "$hauptfenster"
xdotool key b
warten_bis "! kill -0 $programm_pid 2>/dev/null" $lange || fehler "the portable program did not end"
wait "$programm_pid" || fehler "the portable program ended with an error"
programm_pid=""
[ "$(grep -c '^Ergebnis' "$daten/ffa.ini")" -eq 1 ] ||
    fehler "the portable program wrote into the installed program's data folder"

cp "$arbeit/ausgabe.txt" "$artefakte/ausgabe.txt"
echo "Beweis unter Wine bestanden (Bildschirmfotos in $artefakte)"

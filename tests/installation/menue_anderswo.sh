#!/usr/bin/env bash
# scripts/installieren into a folder no desktop reads menu entries from (/opt/karvolen, say) puts
# a copy of the entry into the user's applications folder, with the program and the icon named
# by their full paths; scripts/deinstallieren takes it away again. Installed where desktops look,
# no copy is made, and an entry another installation put there is left alone.
#   menue_anderswo.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
quelle=$(readlink -f "$1")
bau=$(readlink -f "$2")

ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
export HOME="$ordner/heim"
unset XDG_DATA_HOME
export XDG_DATA_DIRS=/usr/local/share:/usr/share
mkdir -p "$HOME"
fehler() { echo "$*" >&2; exit 1; }
installieren() { KARVOLEN_BAUORDNER="$bau" "$quelle/scripts/installieren" "$@" >"$ordner/ausgabe.txt"; }
anwendungen="$HOME/.local/share/applications"
kopie="$anwendungen/karvolen.desktop"

praefix="$ordner/opt/Kar volen"
installieren "$praefix"
[ -f "$kopie" ] || fehler "no menu entry in $anwendungen"
grep -qxF "Exec=\"$praefix/bin/karvolen\"" "$kopie" || fehler "Exec line: $(grep '^Exec=' "$kopie")"
grep -qxF "Icon=$praefix/share/icons/hicolor/scalable/apps/karvolen.svg" "$kopie" ||
    fehler "Icon line: $(grep '^Icon=' "$kopie")"
[ -f "$praefix/share/icons/hicolor/scalable/apps/karvolen.svg" ] || fehler "the icon it names is missing"
desktop-file-validate "$kopie" >"$ordner/validate.txt" 2>&1 && ! grep -Eq '(error|warning):' "$ordner/validate.txt" ||
    { cat "$ordner/validate.txt" >&2; exit 1; }
# Installed again over itself: the copy is renewed, not taken for another installation's.
installieren "$praefix"
grep -q "anderen Installation" "$ordner/ausgabe.txt" && fehler "a second install took its own entry for another's"
"$quelle/scripts/deinstallieren" "$praefix" >/dev/null
[ ! -e "$kopie" ] || fehler "deinstallieren left the menu entry in $anwendungen"

# Where a desktop reads the entry already, nothing is copied.
XDG_DATA_DIRS="$ordner/usr/share:/usr/share" installieren "$ordner/usr"
[ ! -e "$kopie" ] || fehler "an entry was copied although $ordner/usr/share is read by desktops"
"$quelle/scripts/deinstallieren" "$ordner/usr" >/dev/null

# An entry of another installation stays, and the user is told.
mkdir -p "$anwendungen"
printf '[Desktop Entry]\nType=Application\nName=Karvolen\nExec=/anderswo/karvolen\n' >"$kopie"
cp "$kopie" "$ordner/fremd.desktop"
installieren "$praefix"
cmp -s "$kopie" "$ordner/fremd.desktop" || fehler "another installation's entry was overwritten"
grep -q "gehört zu einer anderen Installation" "$ordner/ausgabe.txt" || fehler "no word about the other entry"
"$quelle/scripts/deinstallieren" "$praefix" >/dev/null
cmp -s "$kopie" "$ordner/fremd.desktop" || fehler "deinstallieren took another installation's entry"
echo "ok"

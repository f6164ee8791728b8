#!/usr/bin/env bash
# Installs into a prefix whose path holds a blank, a dollar sign and a percent sign, and checks
# that the menu entry passes desktop-file-validate and that its Exec line, unquoted as a desktop
# reads it, names the installed program.
#   menueeintrag.sh BUILD_DIR
set -euo pipefail
bau=$(readlink -f "$1")

ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
praefix="$ordner/Mein \$Ordner 100%"
cmake --install "$bau" --prefix "$praefix" >"$ordner/install.txt" 2>&1 ||
    { cat "$ordner/install.txt" >&2; exit 1; }

eintrag="$praefix/share/applications/karvolen.desktop"
[ -f "$eintrag" ] || { echo "no menu entry at $eintrag" >&2; exit 1; }
grep -qxF "$eintrag" "$bau/install_manifest.txt" || { echo "the menu entry is not in the install manifest" >&2; exit 1; }
if ! desktop-file-validate "$eintrag" >"$ordner/validate.txt" 2>&1 ||
    grep -Eq '(error|warning):' "$ordner/validate.txt"; then
    cat "$ordner/validate.txt" >&2
    exit 1
fi

# In quotes, $ takes a backslash; the string value doubles it; % is doubled for itself.
erwartet="Exec=\"$ordner/Mein \\\\\$Ordner 100%%/bin/karvolen\""
zeile=$(grep '^Exec=' "$eintrag")
if [ "$zeile" != "$erwartet" ]; then
    echo "Exec line:    $zeile" >&2
    echo "expected:     $erwartet" >&2
    exit 1
fi
[ -x "$praefix/bin/karvolen" ] || { echo "no program at $praefix/bin/karvolen" >&2; exit 1; }
echo "ok: $zeile"

#!/usr/bin/env bash
# The rooms of the code and the one way their includes run: every include of a project header
# names its folder, and a folder includes only from the folders below it. calc/ and settings/
# include no Qt header; numbers/ only in its entry field. No header includes itself through
# others (no circle of includes).
#   pfeile.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# What each folder may include, besides itself.
declare -A erlaubt=(
    [numbers]=""
    [settings]="numbers"
    [calc]="settings numbers"
    [pfade]="settings numbers"
    [windows]="pfade calc settings numbers"
    [journal]="windows pfade calc settings numbers"
    [app]="windows pfade calc settings numbers"
)
fehler=0
falsch() {
    echo "$*" >&2
    fehler=1
}

for ordner in "${!erlaubt[@]}"; do
    while IFS=: read -r datei _ include; do
        ziel=$(sed -E 's/^#include "([^"]+)".*/\1/' <<<"$include")
        [[ "$ziel" == */* ]] || { falsch "$datei: $include names no folder"; continue; }
        zielordner=${ziel%%/*}
        [ "$zielordner" = "$ordner" ] && continue
        [[ " ${erlaubt[$ordner]} " == *" $zielordner "* ]] ||
            falsch "$datei includes $ziel: $ordner/ may not include from $zielordner/"
    done < <(grep -Hn '^#include "' "$ordner"/*.h "$ordner"/*.cpp 2>/dev/null || true)
done

# Qt stays out of the Qt-free core.
qt=$(grep -ln '^#include <Q' calc/*.h calc/*.cpp settings/*.h settings/*.cpp 2>/dev/null || true)
[ -z "$qt" ] || falsch "Qt in the Qt-free core: $qt"
qt=$(grep -ln '^#include <Q' numbers/*.h numbers/*.cpp | grep -v '^numbers/Eingabefeld\.' || true)
[ -z "$qt" ] || falsch "Qt in the number functions: $qt"

# No circle: every header and what it includes, sorted so that each comes after what it needs.
kanten=$(for kopf in */*.h; do
    grep -h '^#include "' "$kopf" | sed -E 's/^#include "([^"]+)".*/\1/' |
        while read -r ziel; do [ -f "$ziel" ] && echo "$ziel $kopf"; done
    echo "$kopf $kopf"
done)
if ! tsort <<<"$kanten" >/dev/null 2>"${TMPDIR:-/tmp}/pfeile.$$"; then
    falsch "headers include each other in a circle:"$'\n'"$(cat "${TMPDIR:-/tmp}/pfeile.$$")"
fi
rm -f "${TMPDIR:-/tmp}/pfeile.$$"

[ "$fehler" = 0 ] && echo "ok: $(ls -d "${!erlaubt[@]}" | tr '\n' ' ')each includes only from below it, no circle"
exit "$fehler"

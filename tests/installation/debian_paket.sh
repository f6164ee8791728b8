#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what it holds: the program, its own
# library, the journal plugin and its shipped files and nothing else, all root's; the default
# settings the build folder starts with; a menu entry that desktop-file-validate accepts and that starts /usr/bin/karvolen; the
# icon as SVG and as 48 px PNG; an AppStream entry that appstreamcli accepts and the licence in
# Debian's copyright file; Depends naming the Qt 6 libraries the program links and the
# platform plugins it loads; and that apt can install it.
#   debian_paket.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
quelle=$(readlink -f "$1")
bau=$(readlink -f "$2")

ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
fehler=0
falsch() {
    echo "$*" >&2
    fehler=1
}

(cd "$bau" && cpack -G DEB -B "$ordner/paket") >"$ordner/cpack.txt" 2>&1 ||
    { cat "$ordner/cpack.txt" >&2; echo "cpack failed" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$bau/CMakeCache.txt")
deb="$ordner/paket/karvolen_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$ordner/paket" >&2; echo "no $deb" >&2; exit 1; }

# Contents: exactly these files (folders aside), owned by root.
erwartet=(./usr/bin/karvolen
    ./usr/lib/karvolen/libkarvolen_journal.so
    ./usr/lib/karvolen/libkarvolen_kern.so
    ./usr/share/applications/karvolen.desktop
    ./usr/share/doc/karvolen/copyright
    ./usr/share/icons/hicolor/48x48/apps/karvolen.png
    ./usr/share/icons/hicolor/scalable/apps/karvolen.svg
    ./usr/share/karvolen/index.htm
    ./usr/share/karvolen/system.ini
    ./usr/share/metainfo/de.karvolen.karvolen.metainfo.xml)
dpkg-deb -c "$deb" >"$ordner/inhalt.txt"
dateien=$(awk '$1 !~ /^d/ {print $6}' "$ordner/inhalt.txt" | sort)
if [ "$dateien" != "$(printf '%s\n' "${erwartet[@]}")" ]; then
    falsch "the package holds other files than expected:"
    cat "$ordner/inhalt.txt" >&2
fi
fremd=$(awk '$2 != "root/root"' "$ordner/inhalt.txt")
[ -z "$fremd" ] || falsch "files not owned by root:
$fremd"
grep -q '^-rwxr-xr-x .* \./usr/bin/karvolen$' "$ordner/inhalt.txt" || falsch "the program is not executable"

# Control fields.
feld() { dpkg-deb -f "$deb" "$1"; }
[ "$(feld Package)" = karvolen ] || falsch "Package: $(feld Package)"
[ "$(feld Version)" = "$version" ] || falsch "Version: $(feld Version)"
[ "$(feld Section)" = science ] || falsch "Section: $(feld Section)"
[[ "$(feld Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || falsch "Maintainer: $(feld Maintainer)"
beschreibung=$(feld Description)
grep -q 'Biodiesel' <<<"$beschreibung" || falsch "Description: $beschreibung"
grep -q 'biodiesel' <<<"$beschreibung" || falsch "Description has no English part: $beschreibung"
abhaengig=$(feld Depends)
# (libqt6sql6 and libqt6printsupport6 for the plugin with the history and batch windows.)
for paket in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6printsupport6 \
    libc6 libstdc++6; do
    # Found by dpkg-shlibdeps, so with the version the program was built against.
    grep -Eq "(^|, )${paket//+/\\+} \(>= [0-9]" <<<"$abhaengig" || falsch "Depends lacks $paket: $abhaengig"
done
# The history's chart is drawn by the plugin itself: the package pulls in no Qt Charts.
! grep -q "libqt6charts" <<<"$abhaengig" || falsch "Depends names Qt Charts: $abhaengig"
grep -Eq "(^|, )qt6-qpa-plugins(,|$)" <<<"$abhaengig" || falsch "Depends lacks qt6-qpa-plugins: $abhaengig"
grep -Eq "(^|, )qt6-translations-l10n(,|$)" <<<"$(feld Recommends)" ||
    falsch "Recommends lacks qt6-translations-l10n: $(feld Recommends)"

# The files themselves.
wurzel="$ordner/wurzel"
dpkg-deb -x "$deb" "$wurzel"
cmake -DZIEL="$ordner/vorgabe.ini" -P "$quelle/app/system.ini.cmake"
cmp -s "$ordner/vorgabe.ini" "$wurzel/usr/share/karvolen/system.ini" ||
    falsch "the shipped system.ini is not the default the build folder starts with"
cmp -s "$quelle/app/index.htm" "$wurzel/usr/share/karvolen/index.htm" || falsch "index.htm differs"

eintrag="$wurzel/usr/share/applications/karvolen.desktop"
if ! desktop-file-validate "$eintrag" >"$ordner/validate.txt" 2>&1 ||
    grep -Eq '(error|warning):' "$ordner/validate.txt"; then
    falsch "desktop-file-validate:"
    cat "$ordner/validate.txt" >&2
fi
grep -qx 'Exec=/usr/bin/karvolen' "$eintrag" || falsch "$(grep Exec "$eintrag")"
grep -qx 'Icon=karvolen' "$eintrag" || falsch "$(grep Icon "$eintrag")"

# The software centres' entry: valid, naming the menu entry and the licence.
metainfo="$wurzel/usr/share/metainfo/de.karvolen.karvolen.metainfo.xml"
if ! appstreamcli validate --no-net --pedantic "$metainfo" >"$ordner/appstream.txt" 2>&1 ||
    grep -Eq '^[EWI]: ' "$ordner/appstream.txt"; then
    falsch "appstreamcli validate:"
    cat "$ordner/appstream.txt" >&2
fi
grep -q '<launchable type="desktop-id">karvolen.desktop</launchable>' "$metainfo" ||
    falsch "the metainfo does not name karvolen.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || falsch "the metainfo names another version"
grep -q '^License: GPL-3.0-or-later$' "$wurzel/usr/share/doc/karvolen/copyright" ||
    falsch "the package's copyright names no GPL-3.0-or-later"

# The PNG's header: width and height, four bytes each, after the signature and chunk head.
groesse=$(od -An -tu1 -j16 -N8 "$wurzel/usr/share/icons/hicolor/48x48/apps/karvolen.png" | tr -s ' ')
[ "$groesse" = " 0 0 0 48 0 0 0 48" ] || falsch "the PNG is not 48 x 48:$groesse"
rsvg-convert -w 16 -h 16 -o "$ordner/klein.png" "$wurzel/usr/share/icons/hicolor/scalable/apps/karvolen.svg" ||
    falsch "the SVG cannot be drawn"

# A program that still looks for libraries in the build folder works only on this machine: the
# only library path allowed is the program's own folder, named relative to the file itself.
for datei in "$wurzel/usr/bin/karvolen" "$wurzel/usr/lib/karvolen/libkarvolen_kern.so" \
    "$wurzel/usr/lib/karvolen/libkarvolen_journal.so"; do
    pfade=$(readelf -d "$datei" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
    case "$(basename "$datei")" in
    karvolen) erlaubt='$ORIGIN/../lib/karvolen' ;;
    *) erlaubt='$ORIGIN' ;;
    esac
    [ "$pfade" = "$erlaubt" ] || falsch "the installed $(basename "$datei") looks for libraries in '$pfade'"
done

# apt resolves the package as it would install it (a simulation, nothing changes).
if ! apt-get -s -o Debug::NoLocking=1 install "$deb" >"$ordner/apt.txt" 2>&1 ||
    ! grep -q '^Inst karvolen ' "$ordner/apt.txt"; then
    falsch "apt-get cannot install the package:"
    cat "$ordner/apt.txt" >&2
fi

[ "$fehler" -eq 0 ] || exit 1
echo "ok: $(basename "$deb"), Depends: $abhaengig"

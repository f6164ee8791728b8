# shellcheck shell=bash
# What the build and test scripts share, sourced by each of them from the source root:
# installing missing Debian packages, the project's cache outside any clone (ccache, and what the
# Windows check keeps between runs), configuring a build folder with Ninja and ccache, and
# naming the stages of a run, whose times scripts/zeitmessung collects.

# pakete_installieren PACKAGE...: installs those that are missing (as root, or through sudo).
pakete_installieren() {
    local paket fehlend=() als_root=()
    for paket in "$@"; do
        dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q 'install ok installed' ||
            fehlend+=("$paket")
    done
    [ ${#fehlend[@]} -gt 0 ] || return 0
    [ "$(id -u)" -eq 0 ] || als_root=(sudo)
    echo "Installiere: ${fehlend[*]}"
    "${als_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update
    "${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y --no-install-recommends "${fehlend[@]}"
}

# The project's cache: one per machine and user, outside every clone, so a fresh clone starts
# from what an earlier one compiled. KARVOLEN_CACHE names another.
if [ -z "${KARVOLEN_CACHE:-}" ]; then
    if [ "$(id -u)" -eq 0 ]; then
        KARVOLEN_CACHE=/var/cache/karvolen
    else
        KARVOLEN_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/karvolen
    fi
fi
export KARVOLEN_CACHE

# ccache keeps its objects in the project's cache unless the caller chose a folder. Paths below
# the clone are hashed relative to it, and the working folder is left out of the hash of
# objects with debug information: so two clones in different places share their objects (their
# debug information then names the folder of the clone that compiled first). Precompiled
# headers are cached too (what they need: the same macros, their time stamps not compared).
export CCACHE_DIR=${CCACHE_DIR:-$KARVOLEN_CACHE/ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

# konfigurieren FOLDER CMAKE_ARGUMENTS...: configures a build folder for Ninja with ccache as
# the compiler launcher, when it is new or the arguments changed (else Ninja runs CMake itself
# when a CMakeLists.txt changes). A folder made with another generator is configured afresh.
konfigurieren() {
    local ordner=$1
    shift
    local argumente="$*"
    if [ -f "$ordner/CMakeCache.txt" ] &&
        ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$ordner/CMakeCache.txt"; then
        rm -rf "$ordner/CMakeCache.txt" "$ordner/CMakeFiles"
    fi
    if [ -f "$ordner/CMakeCache.txt" ] && [ -f "$ordner/build.ninja" ] &&
        [ "$(cat "$ordner/.karvolen-konfiguration" 2>/dev/null)" = "$argumente" ]; then
        return 0
    fi
    cmake -S . -B "$ordner" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache "$@" >"$ordner.konfiguration.txt" 2>&1 ||
        { cat "$ordner.konfiguration.txt" >&2; rm -f "$ordner.konfiguration.txt"; return 1; }
    rm -f "$ordner.konfiguration.txt"
    printf '%s' "$argumente" >"$ordner/.karvolen-konfiguration"
}

# stufe NAME COMMAND...: runs one stage of a run and names it in the output. With
# KARVOLEN_ZEITEN naming a file (scripts/zeitmessung sets it), appends a line to it: the name,
# start and end (seconds since 1970), and the processor time (user and system, seconds) of
# everything the stage ran and waited for.
stufe() {
    local name=$1
    shift
    echo "== $name"
    if [ -z "${KARVOLEN_ZEITEN:-}" ]; then
        "$@"
        return
    fi
    local beginn=$EPOCHREALTIME vorher nachher status
    vorher=$(kinderzeit)
    # In a subshell of its own, so that set -e still ends the stage at its first failure (the
    # stage's status is read here, which a "|| status=$?" would have switched off).
    set +e
    (
        set -e
        "$@"
    )
    status=$?
    set -e
    nachher=$(kinderzeit)
    printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$beginn" "$EPOCHREALTIME" "$vorher" "$nachher" \
        >>"$KARVOLEN_ZEITEN"
    return $status
}

# User and system time of this shell's children that ended, in clock ticks (fields 16 and 17 of
# /proc/PID/stat, counted after the name in parentheses).
kinderzeit() {
    local stat
    stat=$(</proc/$$/stat)
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${14} + ${15}))
}

# tests_ausfuehren FOLDER CTEST_ARGUMENTS...: runs CTest in a build folder, as many tests at a
# time as there are processors, and then counts the GoogleTest cases that ran, from the result
# files the test programs write (a CTest entry is a whole test program).
tests_ausfuehren() {
    local ordner=$1 status=0
    shift
    rm -rf "$ordner/gtest"
    ctest --test-dir "$ordner" --output-on-failure -j"$(nproc)" "$@" || status=$?
    gtest_zaehlen "$ordner"
    return $status
}

# gtest_zaehlen FOLDER: one line with the number of GoogleTest cases in FOLDER/gtest/*.xml.
gtest_zaehlen() {
    local dateien=("$1"/gtest/*.xml)
    [ -f "${dateien[0]}" ] || return 0
    awk -v ordner="$(basename "$1")" '
        /<testsuites / {
            programme++
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^tests="/) { split($i, w, "\""); faelle += w[2] }
                if ($i ~ /^failures="/) { split($i, w, "\""); fehler += w[2] }
                if ($i ~ /^disabled="/) { split($i, w, "\""); aus += w[2] }
            }
        }
        /<skipped/ { uebersprungen++ }
        END {
            printf "GoogleTest: %d Fälle aus %d Programmen in %s, %d fehlgeschlagen, %d übersprungen, %d abgeschaltet\n",
                faelle, programme, ordner, fehler, uebersprungen, aus
        }' "${dateien[@]}"
}

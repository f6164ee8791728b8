#!/usr/bin/env bash
# The history and batch windows come from the program's module: a start maps none of the
# libraries only they need (Qt Charts, Qt SQL, Qt PrintSupport); the first "Verlauf" loads the
# module and opens the window. The module is also found where an installed program keeps it
# (lib/karvolen beside the program's folder). Without any module, the key gives a message that
# names the missing file, and the main window stays as it was. A start shows no picture, so it
# loads none of Qt's image-format plugins either.
#   zusatzmodul.sh PROGRAM [WINDOW_MANAGER|ohne]
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
programm_kopieren "$1"
[ -f "$ordner/libkarvolen_zusatz.so" ] || fehler "no module beside $1"
printf '[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n[Fenster]\r\ntop=1500\r\nleft=1500\r\n' \
    >"$ordner/system.ini"

zusatzbibliotheken() { # the libraries of the module mapped into the program, one per line
    grep -oE 'lib(karvolen_zusatz|Qt6Charts|Qt6Sql|Qt6PrintSupport)\.so[.0-9]*' \
        "/proc/$programm_pid/maps" | sed 's/\.so.*//' | sort -u || true
}

bildformate() { # the image-format plugins mapped into the program
    grep -oE 'imageformats/lib[a-z0-9]+\.so' "/proc/$programm_pid/maps" | sort -u || true
}

programm_starten
[ -z "$(zusatzbibliotheken)" ] || fehler "a start maps $(zusatzbibliotheken | tr '\n' ' ')"
[ -z "$(bildformate)" ] || fehler "a start loads $(bildformate | tr '\n' ' ')"
xdotool key v
verlauf=$(fenster_warten Verlauf)
[ "$(zusatzbibliotheken | tr '\n' ' ')" = "libQt6Charts libQt6PrintSupport libQt6Sql libkarvolen_zusatz " ] ||
    fehler "with the history open: $(zusatzbibliotheken | tr '\n' ' ')"
fokus_warten "$verlauf"
xdotool key Escape
verschwinden_warten "$verlauf"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten

# The module where an installed program has it: the batch window opens from there.
mkdir -p "$arbeit/lib/karvolen"
mv "$ordner/libkarvolen_zusatz.so" "$arbeit/lib/karvolen/"
programm_starten
xdotool key c
chargen=$(fenster_warten Chargen)
fokus_warten "$chargen"
xdotool key Escape
verschwinden_warten "$chargen"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten

# The same program without any module.
rm "$arbeit/lib/karvolen/libkarvolen_zusatz.so"
programm_starten
xdotool key c
box=$(fenster_warten 'Fehler !')
fokus_warten "$box"
[ -z "$(xdotool search --onlyvisible --name '^Chargen$' 2>/dev/null || true)" ] ||
    fehler "a batch window opened without the module"
xdotool key Return
verschwinden_warten "$box"
xwininfo -id "$hauptfenster" | grep -q IsViewable || fehler "the main window went away"
[ -n "$fenstermanager" ] || xdotool windowfocus --sync "$hauptfenster"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten
echo "ok${fenstermanager:+ ($fenstermanager)}: the module loads at the first history window, and its absence is told"

#!/usr/bin/env bash
# The history and batch windows come from the journal plugin: a start maps none of the
# libraries only they need (Qt SQL, Qt PrintSupport); the first "Verlauf" loads the plugin and
# opens the window (its chart is the plugin's own drawing: Qt Charts is never mapped). The
# plugin is also found where an installed program keeps it (lib/karvolen beside the program's
# folder). Without any plugin, the key gives a message that names the missing file, and the main
# window stays as it was. A start shows no picture, so it
# loads none of Qt's image-format plugins either.
#   journalmodul.sh PROGRAM [WINDOW_MANAGER|ohne]
source "$(dirname "$0")/xsitzung.sh"
xsitzung_starten "${2:-}"
programm_kopieren "$1"
[ -f "$ordner/libkarvolen_journal.so" ] || fehler "no plugin beside $1"
printf '[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n[Fenster]\r\ntop=1500\r\nleft=1500\r\n' \
    >"$ordner/system.ini"

pluginbibliotheken() { # the libraries of the plugin mapped into the program, one per line
    grep -oE 'lib(karvolen_journal|Qt6Charts|Qt6Sql|Qt6PrintSupport)\.so[.0-9]*' \
        "/proc/$programm_pid/maps" | sed 's/\.so.*//' | sort -u || true
}

bildformate() { # the image-format plugins mapped into the program
    grep -oE 'imageformats/lib[a-z0-9]+\.so' "/proc/$programm_pid/maps" | sort -u || true
}

programm_starten
[ -z "$(pluginbibliotheken)" ] || fehler "a start maps $(pluginbibliotheken | tr '\n' ' ')"
[ -z "$(bildformate)" ] || fehler "a start loads $(bildformate | tr '\n' ' ')"
xdotool key v
verlauf=$(fenster_warten Verlauf)
[ "$(pluginbibliotheken | tr '\n' ' ')" = "libQt6PrintSupport libQt6Sql libkarvolen_journal " ] ||
    fehler "with the history open: $(pluginbibliotheken | tr '\n' ' ')"
fokus_warten "$verlauf"
xdotool key Escape
verschwinden_warten "$verlauf"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten

# The plugin where an installed program has it: the batch window opens from there.
mkdir -p "$arbeit/lib/karvolen"
mv "$ordner/libkarvolen_journal.so" "$arbeit/lib/karvolen/"
programm_starten
xdotool key c
chargen=$(fenster_warten Chargen)
fokus_warten "$chargen"
xdotool key Escape
verschwinden_warten "$chargen"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten

# The same program without any plugin.
rm "$arbeit/lib/karvolen/libkarvolen_journal.so"
programm_starten
xdotool key c
box=$(fenster_warten 'Fehler !')
fokus_warten "$box"
[ -z "$(xdotool search --onlyvisible --name '^Chargen$' 2>/dev/null || true)" ] ||
    fehler "a batch window opened without the plugin"
xdotool key Return
verschwinden_warten "$box"
xwininfo -id "$hauptfenster" | grep -q IsViewable || fehler "the main window went away"
[ -n "$fenstermanager" ] || xdotool windowfocus --sync "$hauptfenster"
fokus_warten "$hauptfenster"
xdotool key b
ende_warten
echo "ok${fenstermanager:+ ($fenstermanager)}: the plugin loads at the first history window, and its absence is told"

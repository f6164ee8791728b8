// What the end-to-end tests ask the X server about windows, answered by one process that stays
// for the whole test instead of a new xdotool, xwininfo or xprop for every look: the scripts
// start it as a coprocess (tests/ende_zu_ende/xsitzung.sh), write one request per line and read
// one answer per line. Waiting requests look every 5 ms until the answer is there or the time
// (milliseconds) is up.
//
//   fokusfenster MS TITLE   id of the window with the keyboard focus once its title is TITLE,
//                           else "-"
//   fokus MS ID             "ja" once window ID has the keyboard focus, else "nein"
//   weg MS ID               "ja" once window ID is hidden or gone, else "nein"
//   ecke ID                 "X Y" of the outer top-left corner of the window's frame, else "-"
//   eckewarten MS ID X Y    "ja" once that corner is at X Y, else "nein"
//
// The window with the focus is the top-level window that holds it (the one with a WM_CLASS), as
// `xdotool getwindowfocus` names it; the corner is the window's own corner less the frame sizes
// the window manager announces (_NET_FRAME_EXTENTS), as the scripts computed it from xwininfo
// and xprop.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

Display* anzeige = nullptr;

// A window that went away between two requests is no error here, only no answer.
int fehler_uebergehen(Display*, XErrorEvent*) {
    return 0;
}

// The X server ends with the test, maybe before this process: then it ends too, quietly (a
// request still open gets no answer, which the script reports).
int verbindung_weg(Display*) {
    std::exit(0);
}

bool hat_eigenschaft(Window fenster, Atom eigenschaft) {
    int anzahl = 0;
    Atom* liste = XListProperties(anzeige, fenster, &anzahl);
    bool gefunden = false;
    for (int i = 0; i < anzahl; ++i)
        gefunden = gefunden || liste[i] == eigenschaft;
    if (liste)
        XFree(liste);
    return gefunden;
}

Window fokusfenster() {
    Window fenster = None;
    int art = 0;
    XGetInputFocus(anzeige, &fenster, &art);
    if (fenster == None || fenster == PointerRoot)
        return None;
    const Window wurzel = DefaultRootWindow(anzeige);
    while (fenster != wurzel && !hat_eigenschaft(fenster, XA_WM_CLASS)) {
        Window w = None, eltern = None;
        Window* kinder = nullptr;
        unsigned anzahl = 0;
        if (!XQueryTree(anzeige, fenster, &w, &eltern, &kinder, &anzahl))
            return None;
        if (kinder)
            XFree(kinder);
        fenster = eltern;
    }
    return fenster == wurzel ? None : fenster;
}

std::string titel(Window fenster) {
    const Atom utf8 = XInternAtom(anzeige, "UTF8_STRING", False);
    const Atom netname = XInternAtom(anzeige, "_NET_WM_NAME", False);
    Atom art = None;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    if (XGetWindowProperty(anzeige, fenster, netname, 0, 1024, False, utf8, &art, &format, &anzahl,
                           &rest, &daten) == Success &&
        daten && art == utf8) {
        std::string name(reinterpret_cast<char*>(daten), anzahl);
        XFree(daten);
        return name;
    }
    if (daten)
        XFree(daten);
    char* name = nullptr;
    if (XFetchName(anzeige, fenster, &name) && name) {
        std::string ergebnis(name);
        XFree(name);
        return ergebnis;
    }
    return {};
}

bool sichtbar(Window fenster) {
    XWindowAttributes attribute{};
    return XGetWindowAttributes(anzeige, fenster, &attribute) && attribute.map_state == IsViewable;
}

std::optional<std::pair<int, int>> ecke(Window fenster) {
    XWindowAttributes attribute{};
    if (!XGetWindowAttributes(anzeige, fenster, &attribute))
        return std::nullopt;
    int x = 0, y = 0;
    Window kind = None;
    if (!XTranslateCoordinates(anzeige, fenster, attribute.root, -attribute.border_width,
                               -attribute.border_width, &x, &y, &kind))
        return std::nullopt;
    const Atom ausmass = XInternAtom(anzeige, "_NET_FRAME_EXTENTS", False);
    Atom art = None;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    if (XGetWindowProperty(anzeige, fenster, ausmass, 0, 4, False, XA_CARDINAL, &art, &format,
                           &anzahl, &rest, &daten) == Success &&
        daten && format == 32 && anzahl == 4) {
        const auto* rand = reinterpret_cast<const long*>(daten);
        x -= static_cast<int>(rand[0]);
        y -= static_cast<int>(rand[2]);
    }
    if (daten)
        XFree(daten);
    return std::make_pair(x, y);
}

// Asks until the check holds or the milliseconds are up; true when it held.
template <typename Pruefung> bool warten(long ms, Pruefung pruefung) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        XSync(anzeige, False);
        if (pruefung())
            return true;
        if (std::chrono::steady_clock::now() >= ende)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string antwort(const std::string& zeile) {
    std::istringstream ein(zeile);
    std::string befehl;
    long ms = 0;
    unsigned long id = 0;
    ein >> befehl;
    if (befehl == "fokusfenster") {
        ein >> ms;
        std::string gesucht;
        std::getline(ein >> std::ws, gesucht);
        Window gefunden = None;
        warten(ms, [&] {
            gefunden = fokusfenster();
            return gefunden != None && titel(gefunden) == gesucht;
        });
        return gefunden != None && titel(gefunden) == gesucht ? std::to_string(gefunden) : "-";
    }
    if (befehl == "fokus") {
        ein >> ms >> id;
        return warten(ms, [&] { return fokusfenster() == id; }) ? "ja" : "nein";
    }
    if (befehl == "weg") {
        ein >> ms >> id;
        return warten(ms, [&] { return !sichtbar(id); }) ? "ja" : "nein";
    }
    if (befehl == "ecke") {
        ein >> id;
        XSync(anzeige, False);
        const auto punkt = ecke(id);
        return punkt ? std::to_string(punkt->first) + " " + std::to_string(punkt->second) : "-";
    }
    if (befehl == "eckewarten") {
        int x = 0, y = 0;
        ein >> ms >> id >> x >> y;
        return warten(ms, [&] { return ecke(id) == std::make_pair(x, y); }) ? "ja" : "nein";
    }
    return "? " + befehl;
}

} // namespace

int main() {
    anzeige = XOpenDisplay(nullptr);
    if (!anzeige) {
        std::cerr << "xfenster: keine Verbindung zum X-Server\n";
        return 2;
    }
    XSetErrorHandler(fehler_uebergehen);
    XSetIOErrorHandler(verbindung_weg);
    std::string zeile;
    while (std::getline(std::cin, zeile))
        std::cout << antwort(zeile) << std::endl;
    XCloseDisplay(anzeige);
    return 0;
}

#include "settings/profildatei.h"

#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"
#include "settings/inizeilen.h"
#include "settings/zeichensatz.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <functional>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view zeilenende = "\r\n";

// The pieces in which files are read.
constexpr std::size_t stueckgroesse = std::size_t{1} << 16;

// How far back from the end of a log an append looks for the last section.
constexpr std::uint64_t schwanz_reichweite = std::uint64_t{1} << 20;

std::string kodieren(std::string_view text, bool utf8) {
    return utf8 ? std::string(text) : utf8_zu_cp1252(text);
}

std::string ohne_zeilenumbruch(std::string_view text) {
    std::string s(text);
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return s;
}

// ---- Reading a file line by line ----------------------------------------------------------------

// The lines of an open file, read from its start in pieces through the file layer.
class Dateizeilen {
public:
    Dateizeilen(Dateisystem& dateien, Dateisystem::Griff griff)
        : m_fs(dateien)
        , m_griff(griff)
        , m_stueck(stueckgroesse, '\0') {}

    // The text form of the file, nothing on a read error.
    std::optional<Textform> textform() {
        while (!m_leser.anfang_bekannt()) {
            if (!nachladen())
                return std::nullopt;
        }
        return m_leser.textform();
    }

    // The next line; false at the end of the file or on a read error (then fehler()).
    bool naechste(std::string_view& zeile) {
        Zeilenleser::Zeile z;
        while (!m_leser.naechste(z)) {
            if (m_am_ende || !nachladen())
                return false;
        }
        zeile = z.inhalt;
        return true;
    }

    bool fehler() const { return m_fehler; }

private:
    bool nachladen() {
        const auto n = m_fs.lesen(m_griff, m_dateipos, m_stueck.data(), m_stueck.size());
        if (!n) {
            m_fehler = true;
            return false;
        }
        m_dateipos += *n;
        if (*n == 0) {
            m_am_ende = true;
            m_leser.beenden();
        } else {
            m_leser.zufuehren(std::string_view(m_stueck.data(), *n));
        }
        return true;
    }

    Dateisystem& m_fs;
    Dateisystem::Griff m_griff;
    Zeilenleser m_leser;
    std::string m_stueck; // the piece read last
    std::uint64_t m_dateipos = 0;
    bool m_am_ende = false;
    bool m_fehler = false;
};

Dateizustand zustand_von(Dateisystem::Oeffnung oeffnung) {
    switch (oeffnung) {
    case Dateisystem::Oeffnung::offen:
        return Dateizustand::lesbar;
    case Dateisystem::Oeffnung::fehlt:
        return Dateizustand::fehlt;
    case Dateisystem::Oeffnung::keine_datei:
        return Dateizustand::keine_datei;
    case Dateisystem::Oeffnung::verweigert:
        break;
    }
    return Dateizustand::nicht_lesbar;
}

struct Fund {
    Dateizustand zustand = Dateizustand::lesbar;
    std::optional<std::string> wert; // raw, in the file's encoding
    bool utf8 = false;
};

// Looks for the key in the first section of the name, reading no further than needed. With no
// section or key to look for (an empty abschnitt pointer) it reads the whole file.
Fund suchen(const fs::path& datei, const std::string_view* abschnitt, std::string_view schluessel) {
    Dateisystem& dateien = dateisystem();
    OffeneDatei offen(dateien);
    const auto oeffnung = offen.oeffnen(datei, false);
    if (oeffnung != Dateisystem::Oeffnung::offen)
        return {zustand_von(oeffnung), std::nullopt, false};

    Dateizeilen leser(dateien, offen.griff());
    const auto textform = leser.textform();
    if (!textform)
        return {Dateizustand::nicht_lesbar, std::nullopt, false};
    if (*textform == Textform::fremd)
        return {Dateizustand::kein_profil, std::nullopt, false};
    Fund fund;
    fund.utf8 = *textform == Textform::utf8;

    const std::string name =
        abschnitt ? kodieren(ohne_leerzeichen(*abschnitt), fund.utf8) : std::string();
    const std::string gesucht = kodieren(ohne_leerzeichen(schluessel), fund.utf8);
    bool im_abschnitt = false;
    std::string_view zeile;
    while (leser.naechste(zeile)) {
        if (!abschnitt)
            continue;
        if (const auto n = abschnittsname(zeile)) {
            if (im_abschnitt)
                break; // only the first section of the name counts
            im_abschnitt = namen_gleich(*n, name, fund.utf8);
            continue;
        }
        if (!im_abschnitt)
            continue;
        if (const auto e = inieintrag(zeile);
            e && namen_gleich(e->schluessel, gesucht, fund.utf8)) {
            fund.wert = std::string(e->wert);
            return fund;
        }
    }
    if (leser.fehler())
        return {Dateizustand::nicht_lesbar, std::nullopt, false};
    return fund;
}

// At most n characters of a text in the file's encoding (in UTF-8 a character may take
// several bytes).
std::string kuerzen(std::string bytes, std::size_t n, bool utf8) {
    std::size_t zeichen = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool folgebyte = utf8 && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
        if (!folgebyte && zeichen++ == n) {
            bytes.resize(i);
            break;
        }
    }
    return bytes;
}

// A value found (raw, in the file's encoding) as the readers hand it out: UTF-8, at most
// platz - 1 characters, the default when nothing was found.
std::string als_text(const std::optional<std::string>& wert, bool utf8, std::string_view vorgabe,
                     std::size_t platz) {
    const std::size_t n = platz > 0 ? platz - 1 : 0;
    if (wert)
        return utf8 ? kuerzen(*wert, n, true) : cp1252_zu_utf8(kuerzen(*wert, n, false));
    return kuerzen(std::string(vorgabe), n, true);
}

// A value found as a whole number: an optional sign, digits up to the first other character,
// held at the ends of long long; the default when nothing or an empty text was found.
long long als_zahl(const std::optional<std::string>& wert, long long vorgabe) {
    if (!wert || wert->empty())
        return vorgabe;
    std::string_view s = *wert;
    bool negativ = false;
    if (s.front() == '+' || s.front() == '-') {
        negativ = s.front() == '-';
        s.remove_prefix(1);
    }
    long long zahl = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        const int ziffer = c - '0';
        if (zahl > (LLONG_MAX - ziffer) / 10) {
            zahl = LLONG_MAX;
            break;
        }
        zahl = zahl * 10 + ziffer;
    }
    return negativ ? -zahl : zahl;
}

// ---- A file held in memory for a change
// ----------------------------------------------------------

using Zeile = Zeilenleser::Zeile;

// The lines of a file, each kept with its own ending so it can be written back as it was. The
// lines point into the bytes they were split from, or into texts the profile holds itself. A
// UTF-8 byte-order mark at the start of the bytes is written back in front of them.
class Profil {
public:
    Profil(std::string_view bytes, bool utf8)
        : m_utf8(utf8) {
        Zeilenleser leser(Zeilenleser::unbegrenzt);
        leser.zufuehren(bytes);
        leser.beenden();
        const std::less<const char*> vor;
        Zeile z;
        while (leser.naechste(z)) {
            // The reader hands out the lines where they lie, apart from a file of fewer bytes
            // than it needs to know the text form: those it has copied.
            const char* anfang = z.inhalt.data();
            if (vor(anfang, bytes.data()) || vor(bytes.data() + bytes.size(), anfang))
                z.inhalt = behalten(std::string(z.inhalt));
            m_zeilen.push_back(z);
        }
        m_bom = leser.textform() == Textform::utf8;
    }

    void setzen(std::string_view abschnitt, const Eintraege& eintraege);

    std::string bytes() const {
        std::size_t laenge = 0;
        for (const Zeile& z : m_zeilen)
            laenge += z.inhalt.size() + z.ende.size();
        std::string ergebnis;
        ergebnis.reserve(laenge + utf8_bom.size());
        if (m_bom)
            ergebnis += utf8_bom;
        for (const Zeile& z : m_zeilen) {
            ergebnis += z.inhalt;
            ergebnis += z.ende;
        }
        return ergebnis;
    }

private:
    struct Bereich {
        std::size_t kopf; // index of the header line
        std::size_t ende; // index one past the section's last line
    };

    std::string_view behalten(std::string text) {
        m_texte.push_back(std::move(text));
        return m_texte.back();
    }

    std::optional<Bereich> abschnitt_finden(std::string_view name) const {
        for (std::size_t i = 0; i < m_zeilen.size(); ++i) {
            const auto n = abschnittsname(m_zeilen[i].inhalt);
            if (n && namen_gleich(*n, name, m_utf8)) {
                std::size_t ende = i + 1;
                while (ende < m_zeilen.size() && !abschnittsname(m_zeilen[ende].inhalt))
                    ++ende;
                return Bereich{i, ende};
            }
        }
        return std::nullopt;
    }

    std::optional<std::size_t> schluessel_finden(Bereich b, std::string_view name) const {
        const std::string_view gesucht = ohne_leerzeichen(name);
        for (std::size_t i = b.kopf + 1; i < b.ende; ++i) {
            const auto e = inieintrag(m_zeilen[i].inhalt);
            if (e && namen_gleich(e->schluessel, gesucht, m_utf8))
                return i;
        }
        return std::nullopt;
    }

    // A last line without an ending gets one before anything is added after it.
    void abschliessen(std::size_t index) {
        if (index < m_zeilen.size() && m_zeilen[index].ende.empty())
            m_zeilen[index].ende = zeilenende;
    }

    bool m_utf8;
    bool m_bom = false;
    std::vector<Zeile> m_zeilen;
    std::deque<std::string> m_texte; // a deque: its elements stay where they are
};

void Profil::setzen(std::string_view abschnitt, const Eintraege& eintraege) {
    const std::string name = kodieren(ohne_zeilenumbruch(abschnitt), m_utf8);
    // Names compare as the reader takes them from a header: without blanks at their ends.
    auto bereich = abschnitt_finden(ohne_leerzeichen(name));
    if (!bereich) {
        if (!m_zeilen.empty())
            abschliessen(m_zeilen.size() - 1);
        m_zeilen.push_back(Zeile{behalten("[" + name + "]"), zeilenende});
        bereich = Bereich{m_zeilen.size() - 1, m_zeilen.size()};
    }
    for (const auto& [schluessel, wert] : eintraege) {
        const std::string k = kodieren(ohne_zeilenumbruch(schluessel), m_utf8);
        const Zeile neu{behalten(k + "=" + kodieren(ohne_zeilenumbruch(wert), m_utf8)), zeilenende};
        if (const auto i = schluessel_finden(*bereich, k)) {
            m_zeilen[*i].inhalt = neu.inhalt;
            continue;
        }
        // After the last line of the section that is not blank, so that blank lines between
        // sections stay where they are.
        std::size_t nach = bereich->kopf;
        for (std::size_t i = bereich->kopf + 1; i < bereich->ende; ++i) {
            if (!ohne_leerzeichen(m_zeilen[i].inhalt).empty())
                nach = i;
        }
        abschliessen(nach);
        m_zeilen.insert(m_zeilen.begin() + static_cast<std::ptrdiff_t>(nach) + 1, neu);
        ++bereich->ende;
    }
}

// ---- The end of a log
// ------------------------------------------------------------------------------

// What an append needs to know about the end of the file, read backwards from the end and never
// more than schwanz_reichweite of it.
struct Schwanz {
    std::uint64_t ende = 0;            // the size without zero bytes at the end
    std::uint64_t textanfang = 0;      // where the lines begin (after a byte-order mark)
    std::optional<std::uint64_t> kopf; // the start of the last section's header line
    std::string abschnitt;             // the bytes from kopf to ende
    char letztes = '\n';               // the byte before ende ('\n' for an empty file)
};

bool bytes_lesen(Dateisystem& dateien, Dateisystem::Griff griff, std::uint64_t von,
                 std::uint64_t bis, std::string& bytes) {
    bytes.assign(static_cast<std::size_t>(bis - von), '\0');
    std::size_t gelesen = 0;
    while (gelesen < bytes.size()) {
        const auto n =
            dateien.lesen(griff, von + gelesen, bytes.data() + gelesen, bytes.size() - gelesen);
        if (!n || *n == 0)
            return false;
        gelesen += *n;
    }
    return true;
}

// The start of the last header line in bytes (a line start after "\n", or the very start when
// ganz_vorne), if there is one.
std::optional<std::size_t> letzter_kopf(std::string_view bytes, bool ganz_vorne) {
    std::size_t zeile_ende = bytes.size();
    for (std::size_t pos = bytes.size(); pos > 0; --pos) {
        if (bytes[pos - 1] != '\n')
            continue;
        if (abschnittsname(bytes.substr(pos, zeile_ende - pos)))
            return pos;
        zeile_ende = pos - 1;
    }
    if (ganz_vorne && abschnittsname(bytes.substr(0, zeile_ende)))
        return 0;
    return std::nullopt;
}

std::optional<Schwanz> schwanz_lesen(Dateisystem& dateien, Dateisystem::Griff griff,
                                     std::uint64_t groesse, std::uint64_t textanfang) {
    Schwanz s;
    s.textanfang = textanfang;
    s.ende = groesse;
    std::string bytes;
    std::uint64_t von = groesse;

    // Zero bytes at the end are what a crash can leave where the system had grown the file but
    // not yet written it. The piece read last is kept for the search below.
    for (;;) {
        if (s.ende == textanfang)
            return s;
        von = s.ende - std::min<std::uint64_t>(stueckgroesse, s.ende - textanfang);
        if (!bytes_lesen(dateien, griff, von, s.ende, bytes))
            return std::nullopt;
        const std::size_t letztes = bytes.find_last_not_of('\0');
        if (letztes != std::string::npos) {
            bytes.resize(letztes + 1);
            s.ende = von + letztes + 1;
            break;
        }
        s.ende = von;
    }
    s.letztes = bytes.back();

    // The last header line; the window grows until it holds one or reaches its limit.
    for (std::uint64_t fenster = stueckgroesse;;) {
        if (const auto kopf = letzter_kopf(bytes, von == textanfang)) {
            s.kopf = von + *kopf;
            s.abschnitt = bytes.substr(*kopf);
            return s;
        }
        if (von == textanfang || fenster >= schwanz_reichweite)
            return s;
        fenster *= 4;
        von = s.ende - std::min(fenster, s.ende - textanfang);
        if (!bytes_lesen(dateien, griff, von, s.ende, bytes))
            return std::nullopt;
    }
}

// True when the bytes are the beginning, and not the whole, of a section as profil_anhaengen
// writes it with these entries: a header line, then one line per entry starting with its key
// and "=", in order, every line ending in CR LF. Such a rest at the end of a log is what an
// append leaves when it is killed halfway.
bool ist_abgebrochener_satz(std::string_view rest, const std::vector<std::string>& schluessel) {
    if (!rest.starts_with('['))
        return false;
    std::size_t zeilen = 0;
    for (;;) {
        const std::size_t crlf = rest.find(zeilenende);
        if (crlf == std::string_view::npos)
            break;
        const std::string_view zeile = rest.substr(0, crlf);
        if (zeile.find('\n') != std::string_view::npos)
            return false;
        if (zeilen == 0) {
            if (!zeile.ends_with(']'))
                return false;
        } else if (zeilen > schluessel.size() || !zeile.starts_with(schluessel[zeilen - 1])) {
            return false;
        }
        ++zeilen;
        rest.remove_prefix(crlf + zeilenende.size());
    }
    if (rest.ends_with('\r'))
        rest.remove_suffix(1);
    if (rest.find_first_of("\r\n") != std::string_view::npos)
        return false;
    if (rest.empty())
        return zeilen <= schluessel.size(); // a header and fewer entries than written
    if (zeilen == 0)
        return rest.find(']') == std::string_view::npos || rest.ends_with(']');
    if (zeilen > schluessel.size())
        return false;
    const std::string& k = schluessel[zeilen - 1];
    return rest.starts_with(k) || std::string_view(k).starts_with(rest);
}

// The key part ("key=") of each entry as profil_anhaengen writes it.
std::vector<std::string> schluesselteile(const Eintraege& eintraege, bool utf8) {
    std::vector<std::string> teile;
    for (const auto& e : eintraege)
        teile.push_back(kodieren(ohne_zeilenumbruch(e.first), utf8) + "=");
    return teile;
}

} // namespace

Dateizustand profil_pruefen(const fs::path& datei) {
    return suchen(datei, nullptr, {}).zustand;
}

std::string profil_text_lesen(const fs::path& datei, std::string_view abschnitt,
                              std::string_view schluessel, std::string_view vorgabe,
                              std::size_t platz, Dateizustand* zustand) {
    const Fund fund = suchen(datei, &abschnitt, schluessel);
    if (zustand)
        *zustand = fund.zustand;
    return als_text(fund.wert, fund.utf8, vorgabe, platz);
}

long long profil_zahl_lesen(const fs::path& datei, std::string_view abschnitt,
                            std::string_view schluessel, long long vorgabe, Dateizustand* zustand) {
    const Fund fund = suchen(datei, &abschnitt, schluessel);
    if (zustand)
        *zustand = fund.zustand;
    return als_zahl(fund.wert, vorgabe);
}

Profilauszug::Profilauszug(const fs::path& datei, std::initializer_list<Frage> fragen)
    : m_werte(fragen.size()) {
    Dateisystem& dateien = dateisystem();
    OffeneDatei offen(dateien);
    const auto oeffnung = offen.oeffnen(datei, false);
    if (oeffnung != Dateisystem::Oeffnung::offen) {
        m_zustand = zustand_von(oeffnung);
        return;
    }
    Dateizeilen leser(dateien, offen.griff());
    const auto textform = leser.textform();
    if (!textform) {
        m_zustand = Dateizustand::nicht_lesbar;
        return;
    }
    if (*textform == Textform::fremd) {
        m_zustand = Dateizustand::kein_profil;
        return;
    }
    m_utf8 = *textform == Textform::utf8;

    // The asked names in the file's encoding; a section counts in its first occurrence only.
    struct Gesucht {
        std::string abschnitt;
        std::string schluessel;
    };
    std::vector<Gesucht> gesucht;
    for (const Frage& f : fragen) {
        gesucht.push_back({kodieren(ohne_leerzeichen(f.abschnitt), m_utf8),
                           kodieren(ohne_leerzeichen(f.schluessel), m_utf8)});
    }
    std::vector<std::string> gesehen;     // sections met so far, of the asked names
    const std::string* aktuell = nullptr; // the asked section being read in its first occurrence
    std::string_view zeile;
    while (leser.naechste(zeile)) {
        // Most lines of a long file are entries of sections nobody asked for: for them only
        // the test for a header is needed.
        if (!aktuell && ohne_leerzeichen(zeile).substr(0, 1) != "[")
            continue;
        if (const auto n = abschnittsname(zeile)) {
            aktuell = nullptr;
            for (const Gesucht& g : gesucht) {
                if (!namen_gleich(*n, g.abschnitt, m_utf8))
                    continue;
                const bool schon =
                    std::any_of(gesehen.begin(), gesehen.end(), [&](const std::string& name) {
                        return namen_gleich(name, g.abschnitt, m_utf8);
                    });
                if (!schon) {
                    gesehen.push_back(g.abschnitt);
                    aktuell = &g.abschnitt;
                }
                break;
            }
            continue;
        }
        const auto e = aktuell ? inieintrag(zeile) : std::nullopt;
        if (!e)
            continue;
        for (std::size_t i = 0; i < gesucht.size(); ++i) {
            if (!m_werte[i] && namen_gleich(gesucht[i].abschnitt, *aktuell, m_utf8) &&
                namen_gleich(e->schluessel, gesucht[i].schluessel, m_utf8))
                m_werte[i] = std::string(e->wert);
        }
    }
    if (leser.fehler()) {
        m_zustand = Dateizustand::nicht_lesbar;
        std::fill(m_werte.begin(), m_werte.end(), std::nullopt);
    }
}

std::string Profilauszug::text(std::size_t frage, std::string_view vorgabe,
                               std::size_t platz) const {
    return als_text(m_werte.at(frage), m_utf8, vorgabe, platz);
}

long long Profilauszug::zahl(std::size_t frage, long long vorgabe) const {
    return als_zahl(m_werte.at(frage), vorgabe);
}

bool profil_schreiben(const fs::path& datei, std::string_view abschnitt,
                      const Eintraege& eintraege) {
    Dateisystem& dateien = dateisystem();
    const Schreibvorgang vorgang(dateien, datei);
    if (!vorgang.bereit())
        return false;
    const fs::path& ziel = vorgang.ziel();

    std::string bytes;
    bool vorhanden = false;
    switch (dateien.art(ziel)) {
    case Dateisystem::Art::fehlt:
        break;
    case Dateisystem::Art::datei: {
        if (!dateien.darf_schreiben(ziel))
            return false;
        OffeneDatei alt(dateien);
        if (alt.oeffnen(ziel, false) != Dateisystem::Oeffnung::offen)
            return false;
        auto inhalt = ganz_lesen(dateien, alt.griff());
        if (!inhalt || textform_von(std::string_view(*inhalt).substr(0, 4)) == Textform::fremd)
            return false;
        bytes = std::move(*inhalt);
        vorhanden = true;
        break;
    }
    default:
        return false;
    }

    Profil profil(bytes, bytes.starts_with(utf8_bom));
    profil.setzen(abschnitt, eintraege);
    const std::string neu = profil.bytes();
    return atomar_ersetzen(dateien, ziel, vorhanden,
                           [&neu](Ausgabe& ausgabe) { return ausgabe.schreiben(neu); });
}

bool profil_anhaengen(const fs::path& datei, std::string_view abschnitt, const Eintraege& eintraege,
                      Gleichnamig gleichnamig) {
    Dateisystem& dateien = dateisystem();
    const Schreibvorgang vorgang(dateien, datei);
    if (!vorgang.bereit())
        return false;
    const fs::path& ziel = vorgang.ziel();

    switch (dateien.art(ziel)) {
    case Dateisystem::Art::fehlt: {
        // A new log comes into being whole or not at all.
        Profil neu({}, false);
        neu.setzen(abschnitt, eintraege);
        const std::string bytes = neu.bytes();
        return atomar_ersetzen(dateien, ziel, false,
                               [&bytes](Ausgabe& ausgabe) { return ausgabe.schreiben(bytes); });
    }
    case Dateisystem::Art::datei:
        break;
    default:
        return false;
    }
    if (!dateien.darf_schreiben(ziel))
        return false;
    OffeneDatei log(dateien);
    if (log.oeffnen(ziel, true) != Dateisystem::Oeffnung::offen)
        return false;
    const auto groesse = dateien.groesse(log.griff());
    if (!groesse)
        return false;
    std::string anfang;
    if (!bytes_lesen(dateien, log.griff(), 0, std::min<std::uint64_t>(*groesse, 4), anfang))
        return false;
    const Textform textform = textform_von(anfang);
    if (textform == Textform::fremd)
        return false; // never append to a file that could not be read as a profile file
    const bool utf8 = textform == Textform::utf8;
    const auto schwanz = schwanz_lesen(dateien, log.griff(), *groesse, utf8 ? utf8_bom.size() : 0);
    if (!schwanz)
        return false;

    std::uint64_t ende = schwanz->ende;
    char letztes = schwanz->letztes;
    const std::string name = kodieren(ohne_zeilenumbruch(abschnitt), utf8);
    if (schwanz->kopf) {
        if (ist_abgebrochener_satz(schwanz->abschnitt, schluesselteile(eintraege, utf8))) {
            ende = *schwanz->kopf;
            letztes = '\n';
        } else if (gleichnamig == Gleichnamig::ersetzen &&
                   namen_gleich(
                       *abschnittsname(schwanz->abschnitt.substr(0, schwanz->abschnitt.find('\n'))),
                       ohne_leerzeichen(name), utf8)) {
            // The same second as the last record: its entries take the new values. This is
            // rare, so the whole file is replaced atomically, copied in pieces.
            Profil letzter(schwanz->abschnitt, utf8);
            letzter.setzen(abschnitt, eintraege);
            const std::string neu = letzter.bytes();
            const std::uint64_t kopf = *schwanz->kopf;
            const Dateisystem::Griff quelle = log.griff();
            return atomar_ersetzen(dateien, ziel, true, [&](Ausgabe& ausgabe) {
                // The log is closed once copied: Windows moves no file over one that is open.
                return ausgabe.kopieren(quelle, 0, kopf) && ausgabe.schreiben(neu) &&
                       (log.schliessen() || true);
            });
        }
    }

    Profil satz({}, utf8);
    satz.setzen(abschnitt, eintraege);
    std::string bytes;
    if (ende > schwanz->textanfang && letztes != '\n')
        bytes = letztes == '\r' ? "\n" : "\r\n"; // the last line gets its ending first
    bytes += satz.bytes();

    // One write at the end; on failure the file is cut back to where it ended.
    if (!dateien.schreiben(log.griff(), ende, bytes)) {
        dateien.kuerzen(log.griff(), ende);
        return false;
    }
    if (ende + bytes.size() < *groesse && !dateien.kuerzen(log.griff(), ende + bytes.size())) {
        dateien.kuerzen(log.griff(), ende);
        return false;
    }
    if (!dateien.sichern(log.griff())) {
        dateien.kuerzen(log.griff(), ende);
        return false;
    }
    // The record is on the disk; closing a file opened for it cannot lose it any more.
    log.schliessen();
    return true;
}

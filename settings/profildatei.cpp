#include "settings/profildatei.h"

#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"
#include "settings/zeichensatz.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
constexpr std::string_view zeilenende = "\r\n";

// Pieces in which files are read, and the longest line the reader keeps whole: a longer line
// (no profile file has one) counts with its beginning only, so that memory does not grow with a
// file that has no line breaks.
constexpr std::size_t stueckgroesse = std::size_t{1} << 16;
constexpr std::size_t laengste_zeile = std::size_t{1} << 20;

// How far back from the end of a log an append looks for the last section.
constexpr std::uint64_t schwanz_reichweite = std::uint64_t{1} << 20;

// ---- Text form ---------------------------------------------------------------------------------

enum class Kodierung { cp1252, utf8, fremd };

// The text form, from the first bytes of a file (at least four, or all of a shorter file).
// UTF-16 and UTF-32 are recognised by their byte-order mark, which the editors that write them
// put in front. Without one a file is read as Windows-1252: a guess from zero bytes could take
// a file the program wrote itself for UTF-16 after the next write.
Kodierung kodierung_von(std::string_view anfang) {
    if (anfang.starts_with(utf8_bom))
        return Kodierung::utf8;
    if (anfang.starts_with("\xFF\xFE") || anfang.starts_with("\xFE\xFF") ||
        anfang.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return Kodierung::fremd;
    return Kodierung::cp1252;
}

std::string kodieren(std::string_view text, bool utf8) {
    return utf8 ? std::string(text) : utf8_zu_cp1252(text);
}

// ---- Lines
// ---------------------------------------------------------------------------------------

std::string_view ohne_leerzeichen(std::string_view s) {
    const auto anfang = s.find_first_not_of(" \t");
    if (anfang == std::string_view::npos)
        return {};
    return s.substr(anfang, s.find_last_not_of(" \t") - anfang + 1);
}

// Case folding of Windows-1252 letters; in a UTF-8 file this folds the ASCII letters, which is
// all the program's names need.
unsigned char klein(unsigned char c, bool utf8) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (utf8)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return c + 0x10;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

bool gleich_ohne_case(std::string_view a, std::string_view b, bool utf8) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (klein(static_cast<unsigned char>(a[i]), utf8) !=
            klein(static_cast<unsigned char>(b[i]), utf8))
            return false;
    }
    return true;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> abschnittsname(std::string_view zeile) {
    zeile = ohne_leerzeichen(zeile);
    if (!zeile.starts_with('['))
        return std::nullopt;
    zeile.remove_prefix(1);
    return ohne_leerzeichen(zeile.substr(0, zeile.find(']')));
}

struct Eintrag {
    std::string_view schluessel;
    std::string_view wert;
};

// Key and value of an entry line, or nothing for a line without "=" and for comment lines.
std::optional<Eintrag> eintrag(std::string_view zeile) {
    const std::size_t gleich = zeile.find('=');
    if (gleich == std::string_view::npos || ohne_leerzeichen(zeile).starts_with(';'))
        return std::nullopt;
    return Eintrag{ohne_leerzeichen(zeile.substr(0, gleich)),
                   ohne_leerzeichen(zeile.substr(gleich + 1))};
}

std::string ohne_zeilenumbruch(std::string_view text) {
    std::string s(text);
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return s;
}

// ---- Reading a file line by line ----------------------------------------------------------------

// Reads an open file from the start in pieces and hands out its lines without their endings
// ("\r\n" or "\n"; a last line may have none).
class Zeilenleser {
public:
    Zeilenleser(Dateisystem& dateien, Dateisystem::Griff griff)
        : m_fs(dateien)
        , m_griff(griff) {}

    // The first bytes of the file (at least n, or the whole of a shorter file), nothing on a read
    // error. They stay to be handed out as lines; ueberspringen drops some of them.
    std::optional<std::string_view> anfang(std::size_t n) {
        while (m_puffer.size() < n && !m_am_ende) {
            if (!nachladen())
                return std::nullopt;
        }
        return std::string_view(m_puffer).substr(0, n);
    }
    void ueberspringen(std::size_t n) { m_pos = m_suche = n; }

    // The next line; false at the end of the file or on a read error (then fehler()).
    bool naechste(std::string_view& zeile) {
        for (;;) {
            const std::size_t lf = m_puffer.find('\n', m_suche);
            if (lf != std::string::npos) {
                zeile = zeile_bis(lf);
                m_pos = m_suche = lf + 1;
                return true;
            }
            if (m_am_ende) {
                if (m_pos >= m_puffer.size())
                    return false;
                zeile = zeile_bis(m_puffer.size());
                m_pos = m_suche = m_puffer.size();
                return true;
            }
            m_puffer.erase(0, m_pos);
            m_pos = 0;
            m_suche = m_puffer.size();
            if (!nachladen())
                return false;
        }
    }

    bool fehler() const { return m_fehler; }

private:
    std::string_view zeile_bis(std::size_t lf) const {
        std::string_view z(m_puffer.data() + m_pos, lf - m_pos);
        if (lf < m_puffer.size() && z.ends_with('\r'))
            z.remove_suffix(1);
        return z;
    }

    // Appends the next piece of the file to the buffer. Of a line longer than laengste_zeile
    // only the beginning is kept: the rest up to its line break is read and dropped.
    bool nachladen() {
        m_stueck.resize(stueckgroesse);
        const auto n = m_fs.lesen(m_griff, m_dateipos, m_stueck.data(), m_stueck.size());
        if (!n) {
            m_fehler = true;
            return false;
        }
        m_dateipos += *n;
        if (*n == 0) {
            m_am_ende = true;
            return true;
        }
        std::string_view stueck(m_stueck.data(), *n);
        if (m_ueberspringen) {
            const std::size_t lf = stueck.find('\n');
            if (lf == std::string_view::npos)
                return true;
            stueck.remove_prefix(lf);
            m_ueberspringen = false;
        }
        m_puffer += stueck;
        // Up to m_suche the line is known to have no break.
        if (m_puffer.size() - m_pos > laengste_zeile &&
            m_puffer.find('\n', m_suche) == std::string::npos) {
            m_puffer.resize(m_pos + laengste_zeile);
            m_suche = m_puffer.size();
            m_ueberspringen = true;
        }
        return true;
    }

    Dateisystem& m_fs;
    Dateisystem::Griff m_griff;
    std::string m_stueck; // the piece read last
    std::string m_puffer;
    std::size_t m_pos = 0;   // the start of the next line in m_puffer
    std::size_t m_suche = 0; // where the search for its end goes on
    std::uint64_t m_dateipos = 0;
    bool m_am_ende = false;
    bool m_fehler = false;
    bool m_ueberspringen = false;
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

    Zeilenleser leser(dateien, offen.griff());
    const auto kopf = leser.anfang(4);
    if (!kopf)
        return {Dateizustand::nicht_lesbar, std::nullopt, false};
    Fund fund;
    switch (kodierung_von(*kopf)) {
    case Kodierung::fremd:
        return {Dateizustand::kein_profil, std::nullopt, false};
    case Kodierung::utf8:
        fund.utf8 = true;
        leser.ueberspringen(utf8_bom.size());
        break;
    case Kodierung::cp1252:
        break;
    }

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
            im_abschnitt = gleich_ohne_case(*n, name, fund.utf8);
            continue;
        }
        if (!im_abschnitt)
            continue;
        if (const auto e = eintrag(zeile);
            e && gleich_ohne_case(e->schluessel, gesucht, fund.utf8)) {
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

struct Zeile {
    std::string_view inhalt; // without the line ending
    std::string_view ende;   // "\r\n", "\n" or "" for a last line without one
};

// The lines of a file, each kept with its own ending so it can be written back as it was. The
// lines point into the bytes they were split from, or into texts the profile holds itself.
class Profil {
public:
    Profil(std::string_view bytes, bool utf8)
        : m_utf8(utf8) {
        while (!bytes.empty()) {
            const std::size_t lf = bytes.find('\n');
            Zeile z;
            if (lf == std::string_view::npos) {
                z.inhalt = bytes;
                bytes = {};
            } else {
                const bool cr = lf > 0 && bytes[lf - 1] == '\r';
                z.inhalt = bytes.substr(0, cr ? lf - 1 : lf);
                z.ende = bytes.substr(cr ? lf - 1 : lf, cr ? 2 : 1);
                bytes.remove_prefix(lf + 1);
            }
            m_zeilen.push_back(z);
        }
    }

    void setzen(std::string_view abschnitt, const Eintraege& eintraege);

    std::string bytes() const {
        std::size_t laenge = 0;
        for (const Zeile& z : m_zeilen)
            laenge += z.inhalt.size() + z.ende.size();
        std::string ergebnis;
        ergebnis.reserve(laenge);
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
            if (n && gleich_ohne_case(*n, name, m_utf8)) {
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
            const auto e = eintrag(m_zeilen[i].inhalt);
            if (e && gleich_ohne_case(e->schluessel, gesucht, m_utf8))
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
    Zeilenleser leser(dateien, offen.griff());
    const auto kopf = leser.anfang(4);
    if (!kopf) {
        m_zustand = Dateizustand::nicht_lesbar;
        return;
    }
    switch (kodierung_von(*kopf)) {
    case Kodierung::fremd:
        m_zustand = Dateizustand::kein_profil;
        return;
    case Kodierung::utf8:
        m_utf8 = true;
        leser.ueberspringen(utf8_bom.size());
        break;
    case Kodierung::cp1252:
        break;
    }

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
                if (!gleich_ohne_case(*n, g.abschnitt, m_utf8))
                    continue;
                const bool schon =
                    std::any_of(gesehen.begin(), gesehen.end(), [&](const std::string& name) {
                        return gleich_ohne_case(name, g.abschnitt, m_utf8);
                    });
                if (!schon) {
                    gesehen.push_back(g.abschnitt);
                    aktuell = &g.abschnitt;
                }
                break;
            }
            continue;
        }
        const auto e = aktuell ? eintrag(zeile) : std::nullopt;
        if (!e)
            continue;
        for (std::size_t i = 0; i < gesucht.size(); ++i) {
            if (!m_werte[i] && gleich_ohne_case(gesucht[i].abschnitt, *aktuell, m_utf8) &&
                gleich_ohne_case(e->schluessel, gesucht[i].schluessel, m_utf8))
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
        if (!inhalt || kodierung_von(std::string_view(*inhalt).substr(0, 4)) == Kodierung::fremd)
            return false;
        bytes = std::move(*inhalt);
        vorhanden = true;
        break;
    }
    default:
        return false;
    }

    const bool utf8 = bytes.starts_with(utf8_bom);
    const std::string_view bom = utf8 ? utf8_bom : std::string_view();
    Profil profil(std::string_view(bytes).substr(bom.size()), utf8);
    profil.setzen(abschnitt, eintraege);
    const std::string neu = std::string(bom) + profil.bytes();
    return atomar_ersetzen(dateien, ziel, vorhanden,
                           [&neu](Ausgabe& ausgabe) { return ausgabe.schreiben(neu); });
}

bool profil_anhaengen(const fs::path& datei, std::string_view abschnitt,
                      const Eintraege& eintraege) {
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
    const Kodierung kodierung = kodierung_von(anfang);
    if (kodierung == Kodierung::fremd)
        return false; // never append to a file that could not be read as a profile file
    const bool utf8 = kodierung == Kodierung::utf8;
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
        } else if (gleich_ohne_case(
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

#include "calc/verlauf.h"

#include "numbers/zahlen.h"
#include "settings/zeichensatz.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// The four keys of a record, folded as schluessel_falten folds, in the order of Titration.
constexpr std::string_view schluessel[4] = {"einwaage", "normalit\xC3\xA4t", "titriermenge",
                                            "ergebnis"};

std::string_view ohne_leerzeichen(std::string_view s) {
    const auto anfang = s.find_first_not_of(" \t");
    if (anfang == std::string_view::npos)
        return {};
    return s.substr(anfang, s.find_last_not_of(" \t") - anfang + 1);
}

bool nur_ascii(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool gueltiges_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int folgebytes = 0;
        char32_t z = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            folgebytes = 1;
            z = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            folgebytes = 2;
            z = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            folgebytes = 3;
            z = b & 0x07;
        } else {
            return false;
        }
        if (s.size() - i <= static_cast<std::size_t>(folgebytes))
            return false;
        for (int n = 1; n <= folgebytes; ++n) {
            const auto f = static_cast<unsigned char>(s[i + n]);
            if ((f & 0xC0) != 0x80)
                return false;
            z = (z << 6) | (f & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF are no valid UTF-8.
        if ((folgebytes == 2 && (z < 0x800 || (z >= 0xD800 && z <= 0xDFFF))) ||
            (folgebytes == 3 && (z < 0x10000 || z > 0x10FFFF)))
            return false;
        i += folgebytes + 1;
    }
    return true;
}

// Bytes of a line as UTF-8 (see the reading rules in the header). Text that is valid UTF-8 is
// taken as such; in a file marked as UTF-8, a byte that is none was typed in another code page
// and is read as Windows-1252 rather than shown as garbage.
std::string dekodieren(std::string_view bytes) {
    if (nur_ascii(bytes) || gueltiges_utf8(bytes))
        return std::string(bytes);
    return cp1252_zu_utf8(bytes);
}

// Lower case for the keys: ASCII letters and the letters of Latin-1 ("Ä" to "ä").
std::string schluessel_falten(std::string_view bytes) {
    std::string s = dekodieren(bytes);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            s[i] = static_cast<char>(c + 0x20);
        } else if (c == 0xC3 && i + 1 < s.size()) {
            const auto f = static_cast<unsigned char>(s[i + 1]);
            if (f >= 0x80 && f <= 0x9E && f != 0x97)
                s[i + 1] = static_cast<char>(f + 0x20);
            ++i;
        }
    }
    return s;
}

int schluessel_index(std::string_view bytes) {
    const std::string gefaltet = schluessel_falten(bytes);
    for (int i = 0; i < 4; ++i) {
        if (gefaltet == schluessel[i])
            return i;
    }
    return -1;
}

bool ziffern(std::string_view s, std::size_t pos, std::size_t n, int& wert) {
    wert = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        wert = wert * 10 + (s[i] - '0');
    }
    return true;
}

int tage_im_monat(int jahr, int monat) {
    static constexpr int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool schaltjahr = (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
    return monat == 2 && schaltjahr ? 29 : tage[monat - 1];
}

void zweistellig(std::string& ziel, int wert) {
    ziel += static_cast<char>('0' + wert / 10 % 10);
    ziel += static_cast<char>('0' + wert % 10);
}

} // namespace

std::optional<Zeitpunkt> zeitpunkt_lesen(std::string_view text) {
    text = ohne_leerzeichen(text);
    // TT.MM.JJJJ HH:MM:SS
    if (text.size() != 19 || text[2] != '.' || text[5] != '.' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    Zeitpunkt z;
    if (!ziffern(text, 0, 2, z.tag) || !ziffern(text, 3, 2, z.monat) ||
        !ziffern(text, 6, 4, z.jahr) || !ziffern(text, 11, 2, z.stunde) ||
        !ziffern(text, 14, 2, z.minute) || !ziffern(text, 17, 2, z.sekunde))
        return std::nullopt;
    if (z.jahr < 1 || z.monat < 1 || z.monat > 12 || z.tag < 1 ||
        z.tag > tage_im_monat(z.jahr, z.monat) || z.stunde > 23 || z.minute > 59 || z.sekunde > 59)
        return std::nullopt;
    return z;
}

std::string datum_text(const Zeitpunkt& z) {
    std::string s;
    zweistellig(s, z.tag);
    s += '.';
    zweistellig(s, z.monat);
    s += '.';
    zweistellig(s, z.jahr / 100);
    zweistellig(s, z.jahr % 100);
    return s;
}

std::string uhrzeit_text(const Zeitpunkt& z) {
    std::string s;
    zweistellig(s, z.stunde);
    s += ':';
    zweistellig(s, z.minute);
    s += ':';
    zweistellig(s, z.sekunde);
    return s;
}

std::string schaden_text(Schaden s) {
    switch (s) {
    case Schaden::kein_datum:
        return "Abschnittsname ist kein Datum mit Uhrzeit";
    case Schaden::abgebrochen:
        return "Eintrag endet mitten in einem Wert";
    case Schaden::schluessel_fehlt:
        return "Wert fehlt";
    case Schaden::keine_zahl:
        return "Wert ist keine Zahl";
    }
    return {};
}

void Verlaufsleser::erwarten(std::uintmax_t bytes) {
    // Up to some 250,000 records at once; a larger log grows as usual from there.
    const std::uintmax_t saetze = std::min<std::uintmax_t>(bytes / 160 + 1, 1u << 18);
    m_verlauf.saetze.reserve(static_cast<std::size_t>(saetze));
}

void Verlaufsleser::lesen(std::string_view stueck) {
    if (m_anfang) {
        // The mark may be split over pieces: wait until three bytes decide it.
        m_rest.append(stueck);
        if (m_rest.size() < utf8_bom.size() && utf8_bom.starts_with(m_rest))
            return;
        m_anfang = false;
        if (m_rest.starts_with(utf8_bom))
            m_rest.erase(0, utf8_bom.size());
        std::string anfang;
        anfang.swap(m_rest);
        lesen(anfang);
        return;
    }
    if (!m_rest.empty()) {
        const std::size_t lf = stueck.find('\n');
        if (lf == std::string_view::npos) {
            m_rest.append(stueck);
            return;
        }
        m_rest.append(stueck.substr(0, lf));
        zeile_verarbeiten(m_rest, true);
        m_rest.clear();
        stueck.remove_prefix(lf + 1);
    }
    for (std::size_t lf = stueck.find('\n'); lf != std::string_view::npos; lf = stueck.find('\n')) {
        zeile_verarbeiten(stueck.substr(0, lf), true);
        stueck.remove_prefix(lf + 1);
    }
    m_rest.assign(stueck);
}

Verlauf Verlaufsleser::ende() {
    if (m_anfang) {
        // Fewer than three bytes in all, each a prefix of the mark: no mark.
        m_anfang = false;
        std::string anfang;
        anfang.swap(m_rest);
        lesen(anfang);
    }
    if (!m_rest.empty())
        zeile_verarbeiten(m_rest, false);
    m_rest.clear();
    satz_abschliessen();
    Verlauf v = std::move(m_verlauf);
    m_verlauf = {};
    return v;
}

void Verlaufsleser::zeile_verarbeiten(std::string_view zeile, bool mit_zeilenende) {
    ++m_zeile;
    if (mit_zeilenende && zeile.ends_with('\r'))
        zeile.remove_suffix(1);
    const std::string_view inhalt = ohne_leerzeichen(zeile);
    if (inhalt.starts_with('[')) {
        satz_abschliessen();
        const std::string_view name = inhalt.substr(1);
        m_im_abschnitt = true;
        m_kopfzeile = m_zeile;
        m_abschnitt.assign(ohne_leerzeichen(name.substr(0, name.find(']'))));
        for (int i = 0; i < 4; ++i) {
            m_werte[i].clear();
            m_gefunden[i] = false;
        }
        m_abgebrochen = false;
        return;
    }
    if (!m_im_abschnitt || inhalt.starts_with(';'))
        return;
    const std::size_t gleich = zeile.find('=');
    if (gleich == std::string_view::npos)
        return;
    const int i = schluessel_index(ohne_leerzeichen(zeile.substr(0, gleich)));
    if (i < 0 || m_gefunden[i])
        return;
    m_gefunden[i] = true;
    m_werte[i].assign(ohne_leerzeichen(zeile.substr(gleich + 1)));
    // The writer ends every line; a value at the very end without one may be cut short.
    if (!mit_zeilenende)
        m_abgebrochen = true;
}

void Verlaufsleser::satz_abschliessen() {
    if (!m_im_abschnitt)
        return;
    m_im_abschnitt = false;
    auto schaden = [this](Schaden art) {
        m_verlauf.beschaedigt.push_back({m_kopfzeile, dekodieren(m_abschnitt), art});
    };
    const auto zeitpunkt = zeitpunkt_lesen(m_abschnitt);
    if (!zeitpunkt)
        return schaden(Schaden::kein_datum);
    if (m_abgebrochen)
        return schaden(Schaden::abgebrochen);
    for (bool gefunden : m_gefunden) {
        if (!gefunden)
            return schaden(Schaden::schluessel_fehlt);
    }
    double werte[4];
    for (int i = 0; i < 4; ++i) {
        werte[i] = zahl_lesen(m_werte[i]);
        if (!std::isfinite(werte[i]))
            return schaden(Schaden::keine_zahl);
    }
    Titration t;
    t.zeitpunkt = *zeitpunkt;
    // Texts that pass as numbers are ASCII: the same in every code page.
    t.einwaage.swap(m_werte[0]);
    t.norm.swap(m_werte[1]);
    t.menge.swap(m_werte[2]);
    t.ergebnis.swap(m_werte[3]);
    t.einwaage_wert = werte[0];
    t.norm_wert = werte[1];
    t.menge_wert = werte[2];
    t.ergebnis_wert = werte[3];
    m_verlauf.saetze.push_back(std::move(t));
}

Verlauf verlauf_lesen(const std::filesystem::path& datei) {
    std::error_code fehler;
    const auto status = std::filesystem::status(datei, fehler);
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    Verlauf fehlschlag;
    fehlschlag.lesefehler = true;
    if (fehler || status.type() != std::filesystem::file_type::regular)
        return fehlschlag;
    std::ifstream ein(datei, std::ios::binary);
    if (!ein)
        return fehlschlag;

    // read() turns a failing read into the bad bit instead of an exception.
    Verlaufsleser leser;
    if (const auto groesse = std::filesystem::file_size(datei, fehler); !fehler)
        leser.erwarten(groesse);
    std::string puffer(std::size_t{1} << 16, '\0');
    while (true) {
        ein.read(puffer.data(), static_cast<std::streamsize>(puffer.size()));
        const auto gelesen = static_cast<std::size_t>(ein.gcount());
        if (gelesen > 0)
            leser.lesen(std::string_view(puffer.data(), gelesen));
        if (!ein)
            break;
    }
    Verlauf v = leser.ende();
    v.lesefehler = ein.bad();
    return v;
}

std::string csv_feld(std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string s = "\"";
    for (char c : text) {
        if (c == '"')
            s += '"';
        s += c;
    }
    s += '"';
    return s;
}

std::string verlauf_csv(std::span<const Titration> saetze) {
    std::string bytes(utf8_bom);
    bytes += "Datum;Uhrzeit;Einwaage;Normalit\xC3\xA4t;Titriermenge;Ergebnis\r\n";
    for (const Titration& t : saetze) {
        bytes += csv_feld(datum_text(t.zeitpunkt));
        for (const std::string& feld :
             {uhrzeit_text(t.zeitpunkt), zahl_anzeigen(t.einwaage_wert), zahl_anzeigen(t.norm_wert),
              zahl_anzeigen(t.menge_wert), zahl_anzeigen(t.ergebnis_wert)}) {
            bytes += ';';
            bytes += csv_feld(feld);
        }
        bytes += "\r\n";
    }
    return bytes;
}

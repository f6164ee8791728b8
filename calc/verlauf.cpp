#include "calc/verlauf.h"

#include "calc/datum.h"
#include "calc/protokoll.h"
#include "numbers/zahlen.h"
#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"
#include "settings/zeichensatz.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The index of a record's key (the order of Titration, the order of logschluessel::alle), or -1.
// The key's bytes are UTF-8 or Windows-1252 (see the reading rules in the header); in
// Windows-1252 they compare as the keys of every profile file do, "NORMALITÄT" as "Normalität".
int schluessel_index(std::string_view bytes) {
    static const std::array<std::string, 4> gesucht = [] {
        std::array<std::string, 4> namen;
        for (std::size_t i = 0; i < namen.size(); ++i)
            namen[i] = utf8_zu_cp1252(logschluessel::alle[i]);
        return namen;
    }();
    std::string umgesetzt;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && ist_utf8(bytes)) {
        umgesetzt = utf8_zu_cp1252(bytes);
        bytes = umgesetzt;
    }
    for (std::size_t i = 0; i < gesucht.size(); ++i) {
        if (namen_gleich(bytes, gesucht[i], false))
            return static_cast<int>(i);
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
    m_zeilen.zufuehren(stueck);
    zeilen_verarbeiten();
}

Verlauf Verlaufsleser::ende() {
    m_zeilen.beenden();
    zeilen_verarbeiten();
    satz_abschliessen();
    Verlauf v = std::move(m_verlauf);
    m_verlauf = {};
    return v;
}

void Verlaufsleser::zeilen_verarbeiten() {
    Zeilenleser::Zeile zeile;
    while (m_zeilen.naechste(zeile))
        zeile_verarbeiten(zeile);
}

void Verlaufsleser::zeile_verarbeiten(const Zeilenleser::Zeile& zeile) {
    ++m_zeile;
    if (const auto name = abschnittsname(zeile.inhalt)) {
        satz_abschliessen();
        m_im_abschnitt = true;
        m_kopfzeile = m_zeile;
        m_abschnitt.assign(*name);
        for (int i = 0; i < 4; ++i) {
            m_werte[i].clear();
            m_gefunden[i] = false;
        }
        m_abgebrochen = false;
        return;
    }
    if (!m_im_abschnitt)
        return;
    const auto eintrag = inieintrag(zeile.inhalt);
    if (!eintrag)
        return;
    const int i = schluessel_index(eintrag->schluessel);
    if (i < 0 || m_gefunden[i])
        return;
    m_gefunden[i] = true;
    m_werte[i].assign(eintrag->wert);
    // The writer ends every line; a value at the very end without one may be cut short.
    if (zeile.ende.empty())
        m_abgebrochen = true;
}

void Verlaufsleser::satz_abschliessen() {
    if (!m_im_abschnitt)
        return;
    m_im_abschnitt = false;
    auto schaden = [this](Schaden art) {
        m_verlauf.beschaedigt.push_back({m_kopfzeile, utf8_oder_cp1252_zu_utf8(m_abschnitt), art});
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
    Dateisystem& dateien = dateisystem();
    OffeneDatei offen(dateien);
    switch (offen.oeffnen(datei, false)) {
    case Dateisystem::Oeffnung::offen:
        break;
    case Dateisystem::Oeffnung::fehlt:
        return {};
    case Dateisystem::Oeffnung::keine_datei:
    case Dateisystem::Oeffnung::verweigert: {
        Verlauf fehlschlag;
        fehlschlag.lesefehler = true;
        return fehlschlag;
    }
    }

    Verlaufsleser leser;
    if (const auto groesse = dateien.groesse(offen.griff()))
        leser.erwarten(*groesse);
    std::string puffer(std::size_t{1} << 16, '\0');
    std::uint64_t pos = 0;
    bool lesefehler = false;
    for (;;) {
        const auto gelesen = dateien.lesen(offen.griff(), pos, puffer.data(), puffer.size());
        if (!gelesen) {
            lesefehler = true;
            break;
        }
        if (*gelesen == 0)
            break;
        pos += *gelesen;
        leser.lesen(std::string_view(puffer.data(), *gelesen));
    }
    Verlauf v = leser.ende();
    v.lesefehler = lesefehler;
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
    bytes += "Datum;Uhrzeit";
    for (const std::string_view schluessel : logschluessel::alle) {
        bytes += ';';
        bytes += schluessel;
    }
    bytes += "\r\n";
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

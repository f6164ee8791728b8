/*
 * Reads titration logs into records and writes records out as CSV. A log is a profile-style text
 * whose section names are "TT.MM.JJJJ HH:MM:SS" timestamps, each section holding the four values
 * under its keys. Verlaufsleser takes the bytes in chunks through m_zeilen, keeps each section's
 * first value per key, and when the next header comes or the input ends turns the section into a
 * record in a Satzliste or into a damage entry. Satzliste stores records column-wise: a key per
 * record, four doubles per record, and the texts packed as length-prefixed strings found through a
 * 32-bit offset per record. verlauf_lesen reads a whole file, while Logdatei reads byte ranges and
 * finds where the last sections begin, so stretches can be read apart and joined with
 * Verlaufsdaten::anfuegen.
 */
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
#include <limits>

namespace {

// The index of a record's key (the order of Titration, the order of logschluessel::alle), or -1.
// The key's bytes are UTF-8 or Windows-1252 (see the reading rules in the header); in
// Windows-1252 they compare as the keys of every profile file do, "NORMALITÄT" as "Normalität".
int schluessel_index(std::string_view bytes) {
    // Built once, on the first call: the keys in Windows-1252, in the order of
    // logschluessel::alle, so that keys in either encoding are compared against one form.
    static const std::array<std::string, 4> gesucht = [] {
        std::array<std::string, 4> namen;
        for (std::size_t i = 0; i < namen.size(); ++i)
            namen[i] = utf8_zu_cp1252(logschluessel::alle[i]);
        return namen;
    }();
    std::string umgesetzt;
    // Pure ASCII reads the same in both encodings. Only non-ASCII bytes that form valid UTF-8 are
    // converted; any other bytes are taken as Windows-1252 already. umgesetzt is declared outside
    // the if because bytes points into it afterwards.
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

// Reads n decimal digits starting at pos; the caller must ensure pos + n is within s. It returns
// false at the first non-digit, leaving wert partly built.
bool ziffern(std::string_view s, std::size_t pos, std::size_t n, int& wert) {
    wert = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        wert = wert * 10 + (s[i] - '0');
    }
    return true;
}

// Writes only the last two digits of wert with a leading zero, e.g. 5 gives "05". datum_text
// therefore writes the year in two halves: 2026 gives "20" and then "26".
void zweistellig(std::string& ziel, int wert) {
    ziel += static_cast<char>('0' + wert / 10 % 10);
    ziel += static_cast<char>('0' + wert % 10);
}

} // namespace

// The key is the decimal number JJJJMMTTHHMMSS: 20261213071245 gives jahr 2026, monat 12, tag 13,
// stunde 7, minute 12 and sekunde 45.
Zeitpunkt Zeitpunkt::aus_schluessel(long long schluessel) {
    Zeitpunkt z;
    z.sekunde = static_cast<int>(schluessel % 100);
    z.minute = static_cast<int>(schluessel / 100 % 100);
    z.stunde = static_cast<int>(schluessel / 10'000 % 100);
    z.tag = static_cast<int>(schluessel / 1'000'000 % 100);
    z.monat = static_cast<int>(schluessel / 100'000'000 % 100);
    z.jahr = static_cast<int>(schluessel / 10'000'000'000);
    return z;
}

// The text must be exactly 19 characters, with the separators at fixed places once
// ohne_leerzeichen has run, so "1.2.2026 7:12:45" is refused.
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
    // The day is checked against the month's length from tage_im_monat, so a date that does not
    // exist is refused as well as one out of range.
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

// --- Satzliste ----------------------------------------------------------------------------------

void Satzliste::reservieren(std::size_t saetze) {
    // The value column reserves four doubles per record, one for each field.
    m_schluessel.reserve(saetze);
    m_werte.reserve(4 * saetze);
    m_textanfang.reserve(saetze);
    // "10,5", "0,1", "1,5", "0,4" and their lengths.
    m_texte.reserve(18 * saetze);
}

// Counts capacities, not sizes, so the figure covers what reservieren set aside even before it is
// filled.
std::size_t Satzliste::speicherbedarf() const {
    return m_schluessel.capacity() * sizeof(long long) + m_werte.capacity() * sizeof(double) +
           m_textanfang.capacity() * sizeof(std::uint32_t) + m_texte.capacity();
}

// Each text is stored behind a single length byte. A longer text is replaced by its value as
// zahl_anzeigen shows it, and if that is still too long, it is cut to laengster_text - 3 bytes
// plus the 3-byte UTF-8 ellipsis.
bool Satzliste::anhaengen(const Zeitpunkt& zeitpunkt, const std::string_view (&texte)[4],
                          const double (&werte)[4]) {
    std::string ersatz[4];
    std::string_view t[4];
    std::size_t bytes = 0;
    for (int k = 0; k < 4; ++k) {
        t[k] = texte[k];
        if (t[k].size() > laengster_text) {
            ersatz[k] = zahl_anzeigen(werte[k]);
            // A value of hundreds of digits: its beginning, and that it goes on.
            if (ersatz[k].size() > laengster_text)
                ersatz[k] = ersatz[k].substr(0, laengster_text - 3) + "\xE2\x80\xA6";
            t[k] = ersatz[k];
        }
        // Counts one length byte plus the text for each of the four fields.
        bytes += 1 + t[k].size();
    }
    // Offsets are 32-bit, so the record is refused before anything is appended, and the list stays
    // unchanged.
    if (m_texte.size() + bytes > std::numeric_limits<std::uint32_t>::max())
        return false;
    // The offset is taken before the texts are appended, so it points at this record's first
    // length byte.
    m_textanfang.push_back(static_cast<std::uint32_t>(m_texte.size()));
    for (const std::string_view text : t) {
        m_texte += static_cast<char>(text.size());
        m_texte += text;
    }
    m_schluessel.push_back(zeitpunkt.schluessel());
    m_werte.insert(m_werte.end(), std::begin(werte), std::end(werte));
    return true;
}

bool Satzliste::anhaengen(const Titration& t) {
    const std::string_view texte[4] = {t.einwaage, t.norm, t.menge, t.ergebnis};
    const double werte[4] = {t.einwaage_wert, t.norm_wert, t.menge_wert, t.ergebnis_wert};
    return anhaengen(t.zeitpunkt, texte, werte);
}

// The other list's offsets are shifted by this list's current text length. If this list holds 100
// bytes of text, a record the other list had at 0 lands at 100.
void Satzliste::anhaengen(const Satzliste& andere) {
    const std::size_t versatz = m_texte.size();
    m_schluessel.insert(m_schluessel.end(), andere.m_schluessel.begin(), andere.m_schluessel.end());
    m_werte.insert(m_werte.end(), andere.m_werte.begin(), andere.m_werte.end());
    for (const std::uint32_t anfang : andere.m_textanfang)
        m_textanfang.push_back(static_cast<std::uint32_t>(versatz + anfang));
    m_texte += andere.m_texte;
}

// Walks from the record's start over feld length-prefixed texts; the length byte is read as
// unsigned char, so lengths up to 255 decode correctly.
std::string_view Satzliste::text(std::size_t i, Feld feld) const {
    const char* p = m_texte.data() + m_textanfang[i];
    for (int k = 0; k < feld; ++k)
        p += 1 + static_cast<unsigned char>(*p);
    return {p + 1, static_cast<unsigned char>(*p)};
}

Titration Satzliste::titration(std::size_t i) const {
    Titration t;
    t.zeitpunkt = zeitpunkt(i);
    t.einwaage = text(i, einwaage);
    t.norm = text(i, normalitaet);
    t.menge = text(i, titriermenge);
    t.ergebnis = text(i, ergebnis);
    t.einwaage_wert = wert(i, einwaage);
    t.norm_wert = wert(i, normalitaet);
    t.menge_wert = wert(i, titriermenge);
    t.ergebnis_wert = wert(i, ergebnis);
    return t;
}

// The checks run in order, so a record dated in the future with a negative result is reported only
// as zukunft. spaetester is a key in the same form as schluessel.
Zweifel zweifel(const Satzliste& saetze, std::size_t i, long long spaetester) {
    if (saetze.schluessel(i) > spaetester)
        return Zweifel::zukunft;
    const double ergebnis = saetze.wert(i, Satzliste::ergebnis);
    if (ergebnis < 0)
        return Zweifel::ergebnis_negativ;
    if (ergebnis > 100)
        return Zweifel::ergebnis_zu_gross;
    return Zweifel::keiner;
}

std::string zweifel_text(Zweifel z) {
    switch (z) {
    case Zweifel::keiner:
        return {};
    case Zweifel::zukunft:
        return "Datum liegt in der Zukunft";
    case Zweifel::ergebnis_negativ:
        return "Ergebnis unter 0 %";
    case Zweifel::ergebnis_zu_gross:
        return "Ergebnis über 100 %";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// --- Reading ----------------------------------------------------------------------------------

std::string beschaedigt_name(std::string_view bytes) {
    // Shortens a section name to at most laengster_name characters for display. Valid UTF-8 is
    // counted by characters through utf8_zeichen; any other bytes are taken as Windows-1252, one
    // character each, and converted. An ellipsis marks a cut.
    constexpr std::size_t n = Beschaedigt::laengster_name;
    std::string name;
    std::size_t zeichen = 0;
    if (ist_utf8(bytes)) {
        std::size_t pos = 0;
        while (pos < bytes.size() && zeichen < n) {
            utf8_zeichen(bytes, pos);
            ++zeichen;
        }
        name.assign(bytes.substr(0, pos));
        if (pos < bytes.size())
            name += "\xE2\x80\xA6";
        return name;
    }
    // Windows-1252: a byte is a character.
    name = cp1252_zu_utf8(bytes.substr(0, n));
    if (bytes.size() > n)
        name += "\xE2\x80\xA6";
    return name;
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

// For example, 1,500,000 bytes gives 10,001 records reserved. The cap of 2^24 records keeps a huge
// or wrong size from reserving without bound.
void Verlaufsleser::erwarten(std::uintmax_t bytes) {
    // A record the program writes takes some 160 bytes of the file and 60 of the list; a
    // longer log grows as usual from there.
    const std::uintmax_t saetze = std::min<std::uintmax_t>(bytes / 150 + 1, 1u << 24);
    m_daten.saetze.reservieren(static_cast<std::size_t>(saetze));
}

// Only the lines that m_zeilen yields from what it has received so far are processed now.
void Verlaufsleser::lesen(std::string_view stueck) {
    m_zeilen.zufuehren(stueck);
    zeilen_verarbeiten();
}

// The order matters. beenden releases the last line, which has no line break, so that it is
// processed before the open section is closed and the line count is taken.
void Verlaufsleser::abschliessen() {
    m_zeilen.beenden();
    zeilen_verarbeiten();
    satz_abschliessen();
    m_daten.zeilen = m_zeile;
}

// Converts each packed record into a Titration and then empties the reader's data and damage list.
Verlauf Verlaufsleser::ende() {
    abschliessen();
    Verlauf v;
    v.saetze.reserve(m_daten.saetze.size());
    for (std::size_t i = 0; i < m_daten.saetze.size(); ++i)
        v.saetze.push_back(m_daten.saetze.titration(i));
    v.beschaedigt = std::move(m_alle_schaeden);
    v.lesefehler = m_daten.lesefehler;
    m_daten = {};
    m_alle_schaeden = {};
    return v;
}

// Keeps the packed list and only the first genannte_schaeden damages, while schaeden still counts
// every one of them.
Verlaufsdaten Verlaufsleser::ende_kompakt() {
    abschliessen();
    m_daten.beschaedigt.assign(m_alle_schaeden.begin(),
                               m_alle_schaeden.begin() +
                                   static_cast<std::ptrdiff_t>(std::min(
                                       m_alle_schaeden.size(), Verlaufsdaten::genannte_schaeden)));
    m_alle_schaeden = {};
    Verlaufsdaten d = std::move(m_daten);
    m_daten = {};
    return d;
}

void Verlaufsdaten::anfuegen(const Verlaufsdaten& danach) {
    saetze.anhaengen(danach.saetze);
    for (const Beschaedigt& b : danach.beschaedigt) {
        if (beschaedigt.size() >= genannte_schaeden)
            break;
        beschaedigt.push_back({b.zeile + zeilen, b.abschnitt, b.art});
    }
    schaeden += danach.schaeden;
    zeilen += danach.zeilen;
    lesefehler = lesefehler || danach.lesefehler;
}

void Verlaufsleser::zeilen_verarbeiten() {
    Zeilenleser::Zeile zeile;
    while (m_zeilen.naechste(zeile))
        zeile_verarbeiten(zeile);
}

// A header line closes the previous section first and then clears the four slots. Lines before the
// first header, lines that are not entries, unknown keys and repeated keys are ignored, so only
// the first value of each key counts.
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

// m_im_abschnitt is cleared first, so a second call without a new header does nothing. Only the
// first failing check is recorded, in the order: date, cut value, missing key, not a number.
void Verlaufsleser::satz_abschliessen() {
    if (!m_im_abschnitt)
        return;
    m_im_abschnitt = false;
    auto schaden = [this](Schaden art) {
        ++m_daten.schaeden;
        m_alle_schaeden.push_back({m_kopfzeile, beschaedigt_name(m_abschnitt), art});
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
        // isfinite refuses NaN as well as infinities.
        if (!std::isfinite(werte[i]))
            return schaden(Schaden::keine_zahl);
    }
    // Texts that pass as numbers are ASCII: the same in every code page.
    const std::string_view texte[4] = {m_werte[0], m_werte[1], m_werte[2], m_werte[3]};
    // A list of 4 GiB of texts takes no more: the log counts as not read to its end.
    if (!m_daten.saetze.anhaengen(*zeitpunkt, texte, werte))
        m_daten.lesefehler = true;
}

// A missing file gives an empty Verlauf that is not marked as an error. A path that is no file, or
// a refused one, gives lesefehler. Reads go in 64 KiB chunks at explicit offsets until a read
// returns 0; a failed read stops the loop, but the records read up to then are kept.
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
    v.lesefehler = v.lesefehler || lesefehler;
    return v;
}

// --- In stretches ---------------------------------------------------------------------------

Logdatei::Logdatei(const std::filesystem::path& datei)
    : m_dateien(dateisystem()) {
    // The handle stays open for the object's life and is closed in the destructor only when it was
    // opened. The size is fixed here and bounds every later read.
    switch (m_dateien.oeffnen(datei, false, m_griff)) {
    case Dateisystem::Oeffnung::offen:
        m_offen = true;
        if (const auto groesse = m_dateien.groesse(m_griff))
            m_groesse = *groesse;
        else
            m_lesefehler = true;
        break;
    case Dateisystem::Oeffnung::fehlt:
        break;
    case Dateisystem::Oeffnung::keine_datei:
    case Dateisystem::Oeffnung::verweigert:
        m_lesefehler = true;
        break;
    }
}

Logdatei::~Logdatei() {
    if (m_offen)
        m_dateien.schliessen(m_griff);
}

// Returns the offset of the first section header whose line begins inside the last umfang bytes.
// It returns 0, meaning the whole file must be read, when the file fits in umfang, is not open, is
// of a foreign text form, cannot be read, or has no such header. For size 10,000 and umfang 4,000,
// bytes 6,000 to 9,999 are read; a break at index 120 followed by a header gives 6,121.
std::uint64_t Logdatei::letzte_abschnitte(std::uint64_t umfang) {
    if (!m_offen || m_lesefehler || m_groesse <= umfang)
        return 0;
    // A file of UTF-16 or UTF-32 has no lines this reader finds: read whole, as any other.
    char kopf[4];
    const auto kopf_gelesen = m_dateien.lesen(m_griff, 0, kopf, sizeof kopf);
    if (!kopf_gelesen || textform_von(std::string_view(kopf, *kopf_gelesen)) == Textform::fremd)
        return 0;
    const std::uint64_t anfang = m_groesse - umfang;
    std::string bytes(static_cast<std::size_t>(umfang), '\0');
    std::size_t da = 0;
    while (da < bytes.size()) {
        const auto gelesen =
            m_dateien.lesen(m_griff, anfang + da, bytes.data() + da, bytes.size() - da);
        if (!gelesen || *gelesen == 0)
            return 0;
        da += *gelesen;
    }
    // The first line that begins after a line break within these bytes and opens a section.
    for (std::size_t lf = bytes.find('\n'); lf != std::string::npos;
         lf = bytes.find('\n', lf + 1)) {
        const std::size_t zeile = lf + 1;
        std::string_view inhalt = std::string_view(bytes).substr(zeile);
        inhalt = inhalt.substr(0, inhalt.find('\n'));
        // Lines ending in CRLF are checked without the CR.
        if (inhalt.ends_with('\r'))
            inhalt.remove_suffix(1);
        if (abschnittsname(inhalt))
            return anfang + zeile;
    }
    return 0;
}

// Reads the range from von up to bis, clipped to the size. Cancelling is checked before each chunk
// and counts as lesefehler, so partial data is not taken as complete. gelesen_zahl accumulates the
// bytes read and uses only relaxed increments.
Verlaufsdaten Logdatei::lesen(std::uint64_t von, std::uint64_t bis,
                              std::atomic<std::uint64_t>* gelesen_zahl,
                              const std::atomic<bool>* abbrechen) {
    Verlaufsleser leser;
    bool lesefehler = m_lesefehler;
    if (m_offen && !m_lesefehler) {
        bis = std::min(bis, m_groesse);
        leser.erwarten(bis > von ? bis - von : 0);
        std::string puffer(std::size_t{1} << 16, '\0');
        std::uint64_t pos = von;
        while (pos < bis) {
            if (abbrechen && abbrechen->load(std::memory_order_relaxed)) {
                lesefehler = true;
                break;
            }
            const std::size_t anzahl =
                static_cast<std::size_t>(std::min<std::uint64_t>(puffer.size(), bis - pos));
            const auto gelesen = m_dateien.lesen(m_griff, pos, puffer.data(), anzahl);
            if (!gelesen) {
                lesefehler = true;
                break;
            }
            // The file ends before its size said (it was cut meanwhile).
            if (*gelesen == 0)
                break;
            pos += *gelesen;
            leser.lesen(std::string_view(puffer.data(), *gelesen));
            if (gelesen_zahl)
                gelesen_zahl->fetch_add(*gelesen, std::memory_order_relaxed);
        }
    }
    Verlaufsdaten d = leser.ende_kompakt();
    d.lesefehler = d.lesefehler || lesefehler;
    return d;
}

// Quotes a field only when it holds a semicolon, a quote or a line break, doubling the quotes
// inside: a;"b becomes "a;""b".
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

// Starts with the UTF-8 byte-order mark and then names each key with its unit, the fourth unit
// being the titration's, such as "% FFA". Fields are separated by semicolons and the line ends in
// CRLF.
std::string csv_kopf(std::string_view einheit) {
    std::string bytes(utf8_bom);
    bytes += "Datum;Uhrzeit";
    const std::string_view einheiten[4] = {"g", "mol/l", "ml", einheit};
    for (std::size_t i = 0; i < logschluessel::alle.size(); ++i) {
        bytes += ';';
        bytes +=
            csv_feld(std::string(logschluessel::alle[i]) + " (" + std::string(einheiten[i]) + ")");
    }
    bytes += "\r\n";
    return bytes;
}

void csv_zeile(std::string& ziel, const Zeitpunkt& zeitpunkt, const double (&werte)[4]) {
    // Dates, times and numbers as the number functions show them hold no ";", quote or line
    // break: no field needs quotes.
    ziel += datum_text(zeitpunkt);
    ziel += ';';
    ziel += uhrzeit_text(zeitpunkt);
    for (const double wert : werte) {
        ziel += ';';
        ziel += zahl_anzeigen(wert);
    }
    ziel += "\r\n";
}

// Exports the numeric values, not the stored texts, so a text shortened in a Satzliste does not
// shorten the exported number.
std::string verlauf_csv(std::span<const Titration> saetze, std::string_view einheit) {
    std::string bytes = csv_kopf(einheit);
    for (const Titration& t : saetze)
        csv_zeile(bytes, t.zeitpunkt,
                  {t.einwaage_wert, t.norm_wert, t.menge_wert, t.ergebnis_wert});
    return bytes;
}

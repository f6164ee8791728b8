// The profile-file reader and writer on arbitrary bytes, in a file system held in memory whose
// reads come back in small pieces and one of whose steps may fail. Nothing may crash or throw;
// a written value reads back; every line not written stays; a failed write leaves the file as
// it was; no file stays open, no lock held, no temporary file behind.
#include "settings/Dateisystem.h"
#include "settings/profildatei.h"
#include "settings/zeichensatz.h"

#include "fuzz/Speicherdateisystem.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

namespace fs = std::filesystem;

// What the run is about, printed when a check fails.
std::string kontext;

std::string sichtbar(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text += static_cast<char>(c);
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
        }
    }
    return text;
}

void pruefen(bool bedingung, const char* was) {
    if (!bedingung) {
        std::cerr << "violated: " << was << "\n" << kontext << "\n";
        std::abort();
    }
}

std::string_view ohne_leerzeichen(std::string_view s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

bool gleich_ascii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto k = [](char c) {
                   return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
               };
               return k(x) == k(y);
           });
}

// A section or key name: a few letters, digits and signs, as the program's names are.
std::string name(FuzzedDataProvider& ein) {
    static constexpr char zeichen[] = "AaBbSsTt09 .:-_";
    std::string n = ein.ConsumeRandomLengthString(12);
    for (char& c : n)
        c = zeichen[static_cast<unsigned char>(c) % (sizeof zeichen - 1)];
    return ohne_leerzeichen(n).empty() ? "S" : n;
}

struct Zeile {
    std::string_view inhalt;
    std::string_view ende;
};

std::vector<Zeile> zeilen(std::string_view b) {
    std::vector<Zeile> liste;
    while (!b.empty()) {
        const auto lf = b.find('\n');
        if (lf == std::string_view::npos) {
            liste.push_back({b, {}});
            break;
        }
        const bool cr = lf > 0 && b[lf - 1] == '\r';
        liste.push_back({b.substr(0, cr ? lf - 1 : lf), b.substr(cr ? lf - 1 : lf, cr ? 2 : 1)});
        b.remove_prefix(lf + 1);
    }
    return liste;
}

bool ist_kopf(std::string_view zeile) {
    return ohne_leerzeichen(zeile).starts_with('[');
}

// Where the last header line starts (after a BOM of length anfang), or the end of the text
// without zero bytes at its end when there is none.
std::size_t letzter_kopf(std::string_view b, std::size_t anfang) {
    std::size_t ende = b.size();
    while (ende > anfang && b[ende - 1] == '\0')
        --ende;
    std::size_t kopf = ende;
    std::size_t pos = anfang;
    while (pos < ende) {
        const auto lf = b.find('\n', pos);
        const std::size_t zeilenende = std::min(lf == std::string_view::npos ? ende : lf, ende);
        if (ist_kopf(b.substr(pos, zeilenende - pos)))
            kopf = pos;
        if (lf == std::string_view::npos || lf >= ende)
            break;
        pos = lf + 1;
    }
    return kopf;
}

// The value a written text reads back as, in the file's bytes: line breaks became blanks, the
// text went through the file's encoding, and blanks at its ends go.
std::string roh_erwartet(std::string_view wert, bool utf8) {
    std::string w(wert);
    std::replace_if(
        w.begin(), w.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    if (!utf8)
        w = utf8_zu_cp1252(w);
    return std::string(ohne_leerzeichen(w));
}

bool fremde_kodierung(std::string_view b) {
    return b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF") ||
           b.starts_with(std::string_view("\0\0\xFE\xFF", 4));
}

// Every line of the old file stays, in order and unchanged, apart from the entries of the
// written keys; a header of the section may come at the end, and a last line without an ending
// may gain one.
void andere_zeilen_bleiben(std::string_view alt, std::string_view neu, std::string_view abschnitt,
                           const Eintraege& eintraege) {
    auto andere = [&eintraege](std::string_view bytes) {
        std::vector<Zeile> liste;
        for (const Zeile& z : zeilen(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes)) {
            const auto gleich = z.inhalt.find('=');
            const bool geschrieben =
                gleich != std::string_view::npos && !ist_kopf(z.inhalt) &&
                std::any_of(eintraege.begin(), eintraege.end(), [&](const auto& e) {
                    return gleich_ascii(ohne_leerzeichen(z.inhalt.substr(0, gleich)),
                                        ohne_leerzeichen(e.first));
                });
            if (!geschrieben)
                liste.push_back(z);
        }
        return liste;
    };
    const auto a = andere(alt);
    auto n = andere(neu);
    if (n.size() == a.size() + 1) {
        pruefen(ist_kopf(n.back().inhalt) &&
                    n.back().inhalt.find(ohne_leerzeichen(abschnitt)) != std::string_view::npos,
                "the one line more is the section's header at the end");
        n.pop_back();
    }
    pruefen(n.size() == a.size(), "no other line comes or goes");
    for (std::size_t i = 0; i < a.size(); ++i) {
        pruefen(n[i].inhalt == a[i].inhalt, "a line not written stays as it was");
        pruefen(n[i].ende == a[i].ende || (a[i].ende.empty() && n[i].ende == "\r\n"),
                "a line keeps its ending (a last line may gain one)");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    FuzzedDataProvider ein(daten, groesse);
    Speicherdateisystem speicher;
    dateisystem_einsetzen(&speicher);

    const bool anhaengen = ein.ConsumeBool();
    const bool vorhanden = ein.ConsumeBool();
    speicher.hoechstens_gelesen = ein.ConsumeIntegralInRange<std::size_t>(1, 80);
    const auto fehler = ein.ConsumeIntegral<std::uint8_t>();
    const std::string abschnitt = name(ein);
    Eintraege eintraege;
    const int anzahl = ein.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < anzahl; ++i) {
        std::string schluessel = name(ein);
        std::string wert = ein.ConsumeRandomLengthString(40);
        const bool doppelt = std::any_of(eintraege.begin(), eintraege.end(), [&](const auto& e) {
            return gleich_ascii(ohne_leerzeichen(e.first), ohne_leerzeichen(schluessel));
        });
        if (!doppelt)
            eintraege.emplace_back(std::move(schluessel), std::move(wert));
    }
    const std::string alt = ein.ConsumeRemainingBytesAsString();

    const fs::path datei = "/p/datei.ini";
    const auto jetzt = std::chrono::system_clock::now();
    speicher.dateien["/p/anderes.ini"] =
        std::make_shared<Speicherdateisystem::Datei>(Speicherdateisystem::Datei{"x", jetzt});
    if (vorhanden) {
        speicher.dateien[datei] =
            std::make_shared<Speicherdateisystem::Datei>(Speicherdateisystem::Datei{alt, jetzt});
    }

    // Reading anything never fails hard.
    Dateizustand zustand{};
    (void)profil_pruefen(datei);
    for (const auto& e : eintraege) {
        (void)profil_text_lesen(datei, abschnitt, e.first, "", 25, &zustand);
        (void)profil_zahl_lesen(datei, abschnitt, e.first, 5, &zustand);
    }

    speicher.schritte = 0;
    speicher.fehlschritt = fehler < 96 ? fehler : std::size_t(-1);
    const bool ok = anhaengen ? profil_anhaengen(datei, abschnitt, eintraege)
                              : profil_schreiben(datei, abschnitt, eintraege);
    const bool fehler_eingetreten = speicher.schritte > speicher.fehlschritt;
    speicher.fehlschritt = std::size_t(-1);

    pruefen(speicher.offene_griffe == 0, "every file is closed");
    pruefen(speicher.gehaltene_sperren == 0, "the lock is given back");
    for (const auto& [pfad, inhalt] : speicher.dateien)
        pruefen(pfad == datei || pfad == "/p/anderes.ini", "no temporary file stays");

    const bool jetzt_da = speicher.dateien.contains(datei);
    const std::string neu = jetzt_da ? speicher.dateien[datei]->bytes : std::string();
    kontext = std::string(anhaengen ? "append" : "write") + " [" + sichtbar(abschnitt) + "]";
    for (const auto& [k, w] : eintraege)
        kontext += " " + sichtbar(k) + "=" + sichtbar(w);
    kontext += "\nold: " + (vorhanden ? sichtbar(alt) : "(none)") + "\nnew: " + sichtbar(neu);
    kontext +=
        "\nfailing step " + std::to_string(fehler) + " of " + std::to_string(speicher.schritte);
    if (!ok) {
        pruefen(fehler_eingetreten || (vorhanden && fremde_kodierung(alt)),
                "a write fails only when a step failed or the file is in another encoding");
        pruefen(jetzt_da == vorhanden, "a failed write neither creates nor removes the file");
        if (vorhanden && anhaengen)
            pruefen(alt.starts_with(neu), "a failed append leaves the file, or cuts off a rest");
        else if (vorhanden)
            pruefen(neu == alt, "a failed write leaves the file as it was");
        return 0;
    }

    pruefen(jetzt_da, "the file exists after a write");
    const bool utf8 = vorhanden && alt.starts_with("\xEF\xBB\xBF");
    if (!anhaengen) {
        for (const auto& [schluessel, wert] : eintraege) {
            const std::string gelesen =
                profil_text_lesen(datei, abschnitt, schluessel, "\x01", std::size_t{1} << 20);
            const std::string roh = roh_erwartet(wert, utf8);
            pruefen(gelesen == (utf8 ? roh : cp1252_zu_utf8(roh)), "a written value reads back");
        }
        if (vorhanden)
            andere_zeilen_bleiben(alt, neu, abschnitt, eintraege);
        return 0;
    }

    // An append changes nothing before the last section of the old file.
    const std::size_t anfang = utf8 ? 3 : 0;
    const std::size_t kopf = vorhanden ? letzter_kopf(alt, anfang) : 0;
    pruefen(neu.compare(0, kopf, alt, 0, kopf) == 0, "an append keeps what came before");
    // The file's last section is the record, holding the values written.
    const std::size_t letzter = letzter_kopf(neu, anfang);
    pruefen(letzter < neu.size(), "the file ends with a section");
    const auto z = zeilen(std::string_view(neu).substr(letzter));
    std::string_view kopfzeile = ohne_leerzeichen(z[0].inhalt).substr(1);
    kopfzeile = ohne_leerzeichen(kopfzeile.substr(0, kopfzeile.find(']')));
    std::string name_roh = roh_erwartet(abschnitt, utf8);
    pruefen(gleich_ascii(kopfzeile, name_roh), "the last section has the record's name");
    for (const auto& [schluessel, wert] : eintraege) {
        bool gefunden = false;
        for (std::size_t i = 1; i < z.size() && !gefunden; ++i) {
            const auto gleich = z[i].inhalt.find('=');
            if (gleich == std::string_view::npos ||
                ohne_leerzeichen(z[i].inhalt).starts_with(';') ||
                !gleich_ascii(ohne_leerzeichen(z[i].inhalt.substr(0, gleich)),
                              ohne_leerzeichen(schluessel)))
                continue;
            pruefen(ohne_leerzeichen(z[i].inhalt.substr(gleich + 1)) == roh_erwartet(wert, utf8),
                    "an appended value reads back");
            gefunden = true;
        }
        pruefen(gefunden, "every entry is in the record");
    }
    return 0;
}

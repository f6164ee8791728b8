#include "calc/protokoll.h"

#include "settings/profildatei.h"

namespace {

// "Key = value": the key with a blank after it, the value with one before it.
std::pair<std::string, std::string> eintrag(std::string_view schluessel, const std::string& wert) {
    return {std::string(schluessel) + " ", " " + wert};
}

Eintraege satz(const std::string& einwaage, const std::string& norm, const std::string& menge,
               const std::string& ergebnis) {
    return {eintrag(logschluessel::einwaage, einwaage),
            eintrag(logschluessel::normalitaet, norm),
            eintrag(logschluessel::titriermenge, menge),
            eintrag(logschluessel::ergebnis, ergebnis),
            {" ", std::string(logtrenner)}};
}

} // namespace

bool log_schreiben(const std::filesystem::path& datei, const std::string& abschnitt,
                   const std::string& einwaage, const std::string& norm, const std::string& menge,
                   const std::string& ergebnis) {
    // The whole record in one append, so a second copy of the program writing the same log can
    // never mix its entries into this record, and the cost does not grow with the log.
    return profil_anhaengen(datei, abschnitt, satz(einwaage, norm, menge, ergebnis));
}

bool log_anfuegen(const std::filesystem::path& datei, const std::string& abschnitt,
                  const std::string& einwaage, const std::string& norm, const std::string& menge,
                  const std::string& ergebnis) {
    return profil_anhaengen(datei, abschnitt, satz(einwaage, norm, menge, ergebnis),
                            Gleichnamig::anfuegen);
}

#include "calc/protokoll.h"

#include "settings/profildatei.h"

bool log_schreiben(const std::filesystem::path& datei, const std::string& abschnitt,
                   const std::string& einwaage, const std::string& norm, const std::string& menge,
                   const std::string& ergebnis) {
    // The whole record in one append, so a second copy of the program writing the same log can
    // never mix its entries into this record, and the cost does not grow with the log.
    return profil_anhaengen(
        datei, abschnitt,
        {{"Einwaage ", " " + einwaage},
         {"Normalität ", " " + norm},
         {"Titriermenge ", " " + menge},
         {"Ergebnis ", " " + ergebnis},
         {" ", "------------------------------------------------------------------- "}});
}

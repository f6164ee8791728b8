#include "calc/protokoll.h"

#include "settings/profildatei.h"

bool log_schreiben(const std::filesystem::path& datei, const std::string& abschnitt,
                   const std::string& einwaage, const std::string& norm, const std::string& menge,
                   const std::string& ergebnis) {
    // One write for the whole record, so a second copy of the program writing the same log
    // can never mix its entries into this record.
    return profil_schreiben(
        datei, abschnitt,
        {{"Einwaage ", " " + einwaage},
         {"Normalität ", " " + norm},
         {"Titriermenge ", " " + menge},
         {"Ergebnis ", " " + ergebnis},
         {" ", "------------------------------------------------------------------- "}});
}

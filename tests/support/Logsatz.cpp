#include "tests/support/Logsatz.h"

std::string logsatz(const std::string& abschnitt, const std::string& einwaage,
                    const std::string& norm, const std::string& menge,
                    const std::string& ergebnis) {
    return "[" + abschnitt + "]\r\n" + "Einwaage = " + einwaage + "\r\n" +
           "Normalit\xE4t = " + norm + "\r\n" + "Titriermenge = " + menge + "\r\n" +
           "Ergebnis = " + ergebnis + "\r\n" +
           " =------------------------------------------------------------------- \r\n";
}

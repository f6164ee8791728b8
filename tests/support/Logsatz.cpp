/*
 * Builds the expected text of one log record for tests, with CR LF line ends and every value
 * appended unconverted.
 */
#include "tests/support/Logsatz.h"

#include "calc/protokoll.h"
#include "settings/zeichensatz.h"

namespace {

// Only the key is converted to Windows-1252; the value is used as the caller's bytes.
std::string zeile(std::string_view schluessel, const std::string& wert) {
    return utf8_zu_cp1252(schluessel) + " = " + wert + "\r\n";
}

} // namespace

std::string logsatz(const std::string& abschnitt, const std::string& einwaage,
                    const std::string& norm, const std::string& menge,
                    const std::string& ergebnis) {
    return "[" + abschnitt + "]\r\n" + zeile(logschluessel::einwaage, einwaage) +
           zeile(logschluessel::normalitaet, norm) + zeile(logschluessel::titriermenge, menge) +
           zeile(logschluessel::ergebnis, ergebnis) + " =" + std::string(logtrenner) + "\r\n";
}

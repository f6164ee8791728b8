#pragma once

#include <string>

// One titration record as it must stand in a log file: the section, an entry for each key of
// logschluessel (calc/protokoll.h) with the blank that ends each key and begins each value, the
// separator line of a blank key and 67 dashes and a blank; Windows-1252 (the E4 of
// "Normalität"), CR LF.
std::string logsatz(const std::string& abschnitt, const std::string& einwaage,
                    const std::string& norm, const std::string& menge, const std::string& ergebnis);

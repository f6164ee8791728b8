#pragma once

#include <filesystem>
#include <functional>
#include <string>

// How a message should look; the window layer turns it into a message box.
enum class Symbol { keins, information, warnung, kritisch };

// Shows one message and returns when the user has confirmed it.
using Melder = std::function<void(const std::string& text, const std::string& titel, Symbol)>;

// The settings file in the program's directory.
std::filesystem::path systemdatei(const std::filesystem::path& verzeichnis);

// Fills the store from the settings file: glycerindichte, gesamtmasse, oben, links, in this
// order, reporting faulty values one after another through melden.
void variablen_laden(const std::filesystem::path& verzeichnis, const Melder& melden);

// Writes the store's oben and links as top and left of section "Fenster". False when the write
// failed; ending the program is the caller's step.
bool daten_speichern(const std::filesystem::path& verzeichnis);

// True when a plain file (not a folder) exists at the path.
bool Datei_check(const std::filesystem::path& pfad);

// Deletes a plain file. False when it is still there afterwards: a file or folder without any
// write permission counts as read-only and is kept, also for a user whom the system would let
// delete it.
bool datei_loeschen(const std::filesystem::path& pfad);

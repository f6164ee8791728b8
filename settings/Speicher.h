#pragma once

#include <string>

// The values all windows share, held as text (numbers with a decimal comma). The program makes
// one and hands it to every window through the window's environment; every field holds
// "Text1", which is no number, until something sets it.
struct Speicher {
    static constexpr const char* unbelegt = "Text1";

    std::string oben = unbelegt;           // top of the main window, twips
    std::string links = unbelegt;          // left of the main window, twips
    std::string gesamtmasse = unbelegt;    // permissible total mass of the lorry, kg
    std::string glycerindichte = unbelegt; // density of glycerin, g/cm3
};

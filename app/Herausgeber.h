#pragma once

// The data of whoever ships the program: the publication the calculations rest on and the two
// persons the info window names, each with a contact address. Fill these in before shipping;
// until then they are neutral texts with addresses of the reserved example.org domain.
namespace herausgeber {
inline constexpr const char* veroeffentlichung = "Grundlagen der Biodiesel-Herstellung";
inline constexpr const char* autor_name = "Autorin der Berechnungen";
inline constexpr const char* autor_adresse = "berechnungen@example.org";
inline constexpr const char* programmierer_name = "Programmierung Karvolen";
inline constexpr const char* programmierer_adresse = "programmierung@example.org";
} // namespace herausgeber

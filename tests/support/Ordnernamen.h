#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

// Names of folders the program must live in as well as in any other: one that is no valid UTF-8
// (a Latin-1 "ü", as an old USB stick or a copied archive brings it; on Windows, where names are
// UTF-16, the same letter in the ANSI code page), and one with blanks and letters of three
// scripts. A table's rows, named for the test output.
struct Ordnername {
    const char* name;
    std::filesystem::path ordner;
};

inline std::ostream& operator<<(std::ostream& os, const Ordnername& o) {
    return os << o.name;
}

inline std::vector<Ordnername> besondere_ordnernamen() {
    return {{"KeinUtf8", std::filesystem::path("Pr\xFC"
                                               "fung")},
            {"LeerzeichenUndSchriften", std::filesystem::path(u8"Ölmühle Ωμέγα Дизель")}};
}

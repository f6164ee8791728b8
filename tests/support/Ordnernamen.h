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
#ifdef _WIN32
    const std::filesystem::path latin1(L"Pr\u00FCfung");
#else
    const std::filesystem::path latin1("Pr\xFC"
                                       "fung");
#endif
    return {{"KeinUtf8", latin1},
            {"LeerzeichenUndSchriften", std::filesystem::path(u8"Ölmühle Ωμέγα Дизель")}};
}

#pragma once

#include <array>
#include <limits>

// The process an oil needs, read from its free fatty acids (FFA, per cent): the bands a
// producer goes by. The batch window's hint and the history chart's bands both come from here.

enum class Verfahren {
    einstufig,    // FFA up to and including 2 %
    zweistufig,   // above 2 % up to and including 5 %
    vorbehandlung // above 5 %: acid pre-treatment before the transesterification
};

// One band: FFA above von (the first band from 0 on) up to and including bis.
struct Verfahrensband {
    double von;
    double bis; // infinity for the last band
    Verfahren verfahren;
    const char* bezeichnung; // the band's label in the history chart
    const char* hinweis;     // the hint shown beside an FFA mean
};

inline constexpr std::array<Verfahrensband, 3> verfahrensbaender{{
    {0, 2, Verfahren::einstufig, "bis 2 %: einstufiges Verfahren",
     "FFA bis 2 %: einstufige Umesterung genügt"},
    {2, 5, Verfahren::zweistufig, "2 bis 5 %: zweistufiges Verfahren",
     "FFA über 2 bis 5 %: zweistufige Umesterung"},
    {5, std::numeric_limits<double>::infinity(), Verfahren::vorbehandlung,
     "über 5 %: erst saure Vorbehandlung",
     "FFA über 5 %: vor der Umesterung saure Vorbehandlung (Veresterung)"},
}};

// The band of an FFA content. A value that is no number falls into the last band.
const Verfahrensband& verfahrensband(double ffa_prozent);

Verfahren verfahren_fuer(double ffa_prozent);

// The hint shown beside the FFA mean.
const char* verfahren_hinweis(Verfahren verfahren);

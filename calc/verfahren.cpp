/*
 * Finds the band of an FFA value by scanning the bands in order for the first whose upper bound
 * holds it, and finds a process's hint by the same scan.
 */
#include "calc/verfahren.h"

const Verfahrensband& verfahrensband(double ffa_prozent) {
    for (const Verfahrensband& band : verfahrensbaender)
        if (ffa_prozent <= band.bis)
            return band;
    return verfahrensbaender.back();
}

Verfahren verfahren_fuer(double ffa_prozent) {
    return verfahrensband(ffa_prozent).verfahren;
}

const char* verfahren_hinweis(Verfahren verfahren) {
    for (const Verfahrensband& band : verfahrensbaender)
        if (band.verfahren == verfahren)
            return band.hinweis;
    return "";
}

/*
 * Checks texts as days written JJJJ-MM-TT and gives the length of a month, with the leap-year
 * rule: divisible by 4 but not by 100, or divisible by 400.
 */
#include "calc/datum.h"

#include <cstddef>

int tage_im_monat(int jahr, int monat) {
    static constexpr int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // For example, 1900 is divisible by 100 but not by 400, so it is not a leap year; 2000 is
    // divisible by 400, so it is.
    const bool schaltjahr = (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
    return monat == 2 && schaltjahr ? 29 : tage[monat - 1];
}

bool ist_datum(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return false;
    int teile[3] = {0, 0, 0};
    const std::size_t anfang[3] = {0, 5, 8};
    const std::size_t laenge[3] = {4, 2, 2};
    for (int n = 0; n < 3; ++n)
        for (std::size_t i = anfang[n]; i < anfang[n] + laenge[n]; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return false;
            // The digits add up left to right, so "0412" in the year position gives 412.
            teile[n] = teile[n] * 10 + (t[i] - '0');
        }
    const auto [jahr, monat, tag] = teile;
    // Short-circuit order matters: tage_im_monat is only called once the month is known to be 1 to
    // 12, so its table index stays in range.
    return jahr >= 1 && monat >= 1 && monat <= 12 && tag >= 1 && tag <= tage_im_monat(jahr, monat);
}

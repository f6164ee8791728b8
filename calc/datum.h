#pragma once

#include <string_view>

// Days of the calendar as the journal writes them.

// The days of a month (1 to 12) of a year, February of a leap year with 29.
int tage_im_monat(int jahr, int monat);

// True for a real day written JJJJ-MM-TT (year from 0001). Such texts compare as text in the
// order of their days.
bool ist_datum(std::string_view text);

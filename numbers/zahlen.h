#pragma once

#include <string>
#include <string_view>

// Reading and showing numbers the German way: decimal comma, "." as a thousands separator
// without value, rounding half to even. Texts are UTF-8.

// Every "." of the text becomes ",".
std::string punkt_zu_komma(std::string_view text);

// True when the text is a number in the German convention. The forms accepted, the same for
// zahl_lesen:
//   [blanks] [+|-] digits [, digits] [blanks]      (blanks: spaces and tabs)
// - "." only between two digits of the whole part, as a thousands separator without value
//   ("1.000", also irregular groups such as "1.2.6"); never after the comma, never at an end.
// - a comma with digits on one side only is a number: ",5" is 0,5 and "5," is 5. A lone ","
//   or a sign without digits is not.
// - no exponents, currency signs, parentheses, hexadecimal forms or blanks inside the number.
bool ist_zahl(std::string_view text);

// The value of a text that passes ist_zahl. A text that does not gives NaN, so a caller that
// skipped the test cannot compute on with a made-up value. Digits beyond the range of a double
// give plus or minus infinity.
double zahl_lesen(std::string_view text);

// x rounded to n decimal places; an exact half on the scaled value goes to the even neighbour.
double zahl_runden(double x, int n);

// Plain decimal notation with at most 15 significant digits, decimal comma, no grouping, no
// trailing zeros, "-" for a negative number. A value that shows as zero is "0", never "-0".
// A value that is not finite has no display text: the result is empty.
std::string zahl_anzeigen(double x);

#pragma once

#include <QString>

#include <vector>

class QFontMetricsF;

// The marks of a chart's axes: where they stand and what they say.

struct Achsenmarke {
    double wert;    // on a time axis milliseconds since 1970 (UTC), on a value axis the value
    QString text;   // the label: "14:00", "09.01.", "Jan", "2026", "2,5"
    QString zusatz; // a second line under it where the day or the year changes, or nothing
};

// The marks of a time axis from links to rechts (milliseconds since 1970) that is breite pixels
// wide, in local time: at round minutes and hours (with the day under the first mark and
// under each mark of a new day), days (with the year), months or years, as many as fit with
// their texts measured in schrift. Marks stand at the local time they name, on the days summer
// time begins or ends too.
std::vector<Achsenmarke> zeitmarken(double links, double rechts, double breite,
                                    const QFontMetricsF& schrift);

// The marks of a value axis from unten to oben that is hoehe pixels high, at least abstand
// pixels apart: at multiples of 1, 2, 2.5 or 5 times a power of ten, with a decimal comma and as
// many places as the step needs.
std::vector<Achsenmarke> wertmarken(double unten, double oben, double hoehe, double abstand);

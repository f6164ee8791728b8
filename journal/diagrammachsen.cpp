/*
 * Computes the tick marks of a chart's two axes. For a time axis, zeitmarken picks from schritte
 * the shortest step whose width in pixels holds its widest label. It then walks the local days,
 * months or years of the view and hands each candidate to Marken, which drops those outside the
 * view or not after the previous mark and writes the labels. For a value axis, wertmarken derives
 * a round step from the pixels available and labels its multiples in German number form.
 */
#include "journal/diagrammachsen.h"

#include "journal/Messreihe.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

enum class Einheit { minute, tag, woche, monat, jahr };

// One candidate step, anzahl of einheit; ms only serves to choose the step, while the marks
// themselves fall on calendar positions.
struct Schritt {
    Einheit einheit;
    int anzahl;
    double ms; // about how long
};

constexpr double minute_ms = 60'000;
constexpr double tag_ms = 1440 * minute_ms;

// The steps of a time axis, shortest first. Every step in minutes divides a day.
constexpr Schritt schritte[] = {
    {Einheit::minute, 1, minute_ms},         {Einheit::minute, 2, 2 * minute_ms},
    {Einheit::minute, 5, 5 * minute_ms},     {Einheit::minute, 10, 10 * minute_ms},
    {Einheit::minute, 15, 15 * minute_ms},   {Einheit::minute, 30, 30 * minute_ms},
    {Einheit::minute, 60, 60 * minute_ms},   {Einheit::minute, 120, 120 * minute_ms},
    {Einheit::minute, 180, 180 * minute_ms}, {Einheit::minute, 360, 360 * minute_ms},
    {Einheit::minute, 720, 720 * minute_ms}, {Einheit::tag, 1, tag_ms},
    {Einheit::tag, 2, 2 * tag_ms},           {Einheit::woche, 1, 7 * tag_ms},
    {Einheit::woche, 2, 14 * tag_ms},        {Einheit::monat, 1, 30.4 * tag_ms},
    {Einheit::monat, 2, 61 * tag_ms},        {Einheit::monat, 3, 91 * tag_ms},
    {Einheit::monat, 6, 182 * tag_ms},       {Einheit::jahr, 1, 365.2 * tag_ms},
    {Einheit::jahr, 2, 730.5 * tag_ms},      {Einheit::jahr, 5, 1826 * tag_ms},
    {Einheit::jahr, 10, 3652 * tag_ms},      {Einheit::jahr, 20, 7305 * tag_ms},
    {Einheit::jahr, 50, 18262 * tag_ms},     {Einheit::jahr, 100, 36525 * tag_ms},
    {Einheit::jahr, 200, 73050 * tag_ms},    {Einheit::jahr, 500, 182621 * tag_ms},
    {Einheit::jahr, 1000, 365242 * tag_ms},  {Einheit::jahr, 2000, 730485 * tag_ms},
    {Einheit::jahr, 5000, 1826212 * tag_ms},
};

// Short German month names, as charts print them.
const char* const monate[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                              "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

QString zweistellig(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString datum_text(const QDate& d) {
    return zweistellig(d.day()) + QLatin1Char('.') + zweistellig(d.month()) + QLatin1Char('.') +
           QString::number(d.year());
}

// The widest texts of a step: the first line and the second.
std::pair<QString, QString> muster(Einheit e) {
    switch (e) {
    case Einheit::minute:
        return {QStringLiteral("00:00"), QStringLiteral("00.00.0000")};
    case Einheit::tag:
    case Einheit::woche:
        return {QStringLiteral("00.00."), QStringLiteral("0000")};
    case Einheit::monat:
        return {QStringLiteral("Mär"), QStringLiteral("0000")};
    case Einheit::jahr:
        break;
    }
    return {QStringLiteral("0000"), QString()};
}

// The local days from the one holding links to the one holding rechts.
std::pair<QDate, QDate> tage(double links, double rechts) {
    // Rounding links down and rechts up before the cast keeps both ends inside the days returned.
    return {QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(links))).date(),
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::ceil(rechts))).date()};
}

// Collects the marks of one time axis in ascending order; m_letzter is the day of the last mark
// set, which decides when a second line with the date or year is added. Call ergebnis only after
// the last setzen, since it moves the marks out.
class Marken {
public:
    Marken(double links, double rechts)
        : m_links(links)
        , m_rechts(rechts) {}

    // A mark at the local start of tag plus minuten, unless outside or not after the last
    // (a time the change to summer time skips falls on the next one).
    void setzen(const QDate& tag, int minuten, Einheit e) {
        const double zeit = ms_lokal(tag, QTime(minuten / 60, minuten % 60));
        // Requiring each time to come after the last mark drops a time that maps onto one already
        // marked and keeps the marks ascending.
        if (zeit < m_links || zeit > m_rechts ||
            (!m_marken.empty() && zeit <= m_marken.back().wert))
            return;
        const QDateTime lokal = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(zeit));
        const QDate d = lokal.date();
        Achsenmarke marke{zeit, QString(), QString()};
        switch (e) {
        case Einheit::minute:
            marke.text = lokal.toString(QStringLiteral("HH:mm"));
            // m_letzter starts invalid, so the first minute mark always gets the date; later only
            // the first mark of each new day does.
            if (d != m_letzter)
                marke.zusatz = datum_text(d);
            break;
        case Einheit::tag:
        case Einheit::woche:
            marke.text =
                zweistellig(d.day()) + QLatin1Char('.') + zweistellig(d.month()) + QLatin1Char('.');
            if (!m_letzter.isValid() || d.year() != m_letzter.year())
                marke.zusatz = QString::number(d.year());
            break;
        case Einheit::monat:
            marke.text = QString::fromUtf8(monate[d.month() - 1]);
            if (!m_letzter.isValid() || d.year() != m_letzter.year())
                marke.zusatz = QString::number(d.year());
            break;
        case Einheit::jahr:
            marke.text = QString::number(d.year());
            break;
        }
        m_letzter = d;
        m_marken.push_back(std::move(marke));
    }

    std::vector<Achsenmarke> ergebnis() { return std::move(m_marken); }

private:
    double m_links;
    double m_rechts;
    QDate m_letzter;
    std::vector<Achsenmarke> m_marken;
};

} // namespace

std::vector<Achsenmarke> zeitmarken(double links, double rechts, double breite,
                                    const QFontMetricsF& schrift) {
    // An empty or reversed range or no width gives no marks; the negated comparisons also catch
    // NaN.
    if (!(rechts > links) || !(breite > 0))
        return {};
    const double ms_je_pixel = (rechts - links) / breite;
    const Schritt* schritt = &schritte[std::size(schritte) - 1];
    for (const Schritt& s : schritte) {
        const auto [eins, zwei] = muster(s.einheit);
        const double platz =
            std::max(schrift.horizontalAdvance(eins), schrift.horizontalAdvance(zwei)) + 16;
        // A step is taken when its length in pixels holds the wider of its two labels plus 16.
        // Example: 6 hours over 600 pixels is 36000 ms per pixel; with a 60-pixel label, 30
        // minutes are 50 pixels (below 76) and 60 minutes are 100, so marks stand every hour.
        if (s.ms / ms_je_pixel >= platz) {
            schritt = &s;
            break;
        }
    }

    Marken marken(links, rechts);
    const auto [erster, letzter] = tage(links, rechts);
    switch (schritt->einheit) {
    case Einheit::minute:
        for (QDate d = erster; d <= letzter; d = d.addDays(1)) {
            // Only the minutes near the view are asked of the time zone: a day's times lie
            // within a few hours of its start plus the minutes.
            const double anfang = ms_lokal(d, QTime(0, 0));
            constexpr double spielraum = 3 * 60 * minute_ms;
            for (int m = 0; m < 1440; m += schritt->anzahl) {
                const double ungefaehr = anfang + m * minute_ms;
                // Times are approximate here; setzen computes the exact local time and checks it
                // against the view, so the three hours of margin only keep candidates a clock
                // change could move into view.
                if (ungefaehr > rechts + spielraum)
                    break;
                if (ungefaehr >= links - spielraum)
                    marken.setzen(d, m, Einheit::minute);
            }
        }
        break;
    case Einheit::tag:
        for (QDate d = erster; d <= letzter; d = d.addDays(1)) {
            // Counting from the Julian day instead of from erster keeps every second day fixed as
            // the view scrolls.
            if (d.toJulianDay() % schritt->anzahl == 0)
                marken.setzen(d, 0, Einheit::tag);
        }
        break;
    case Einheit::woche:
        // Mondays; every other one by the count of weeks since the first day of the calendar.
        for (QDate d = erster; d <= letzter; d = d.addDays(1)) {
            if (d.dayOfWeek() == 1 && (d.toJulianDay() / 7) % schritt->anzahl == 0)
                marken.setzen(d, 0, Einheit::woche);
        }
        break;
    case Einheit::monat:
        for (QDate d(erster.year(), erster.month(), 1); d <= letzter; d = d.addMonths(1)) {
            // Months whose index from January is a multiple of the step: with 3, January, April,
            // July and October.
            if ((d.month() - 1) % schritt->anzahl == 0)
                marken.setzen(d, 0, Einheit::monat);
        }
        break;
    case Einheit::jahr: {
        // The first multiple of the step from the first year on.
        const int n = schritt->anzahl;
        int jahr = erster.year();
        // Example: 2023 with step 5 adds 5 - 3 = 2, giving 2025; for a negative year, where %
        // yields a negative rest, -7 gives (-2 + 5) % 5 = 3, so -7 + 2 = -5.
        jahr = jahr % n == 0 ? jahr : jahr + (n - ((jahr % n) + n) % n);
        for (; jahr <= letzter.year(); jahr += n) {
            if (jahr != 0) // there is no year 0
                marken.setzen(QDate(jahr, 1, 1), 0, Einheit::jahr);
        }
        break;
    }
    }
    return marken.ergebnis();
}

std::vector<Achsenmarke> wertmarken(double unten, double oben, double hoehe, double abstand) {
    if (!(oben > unten) || !(hoehe > 0) || !(abstand > 0))
        return {};
    // hoechstens is the most intervals that stay abstand apart, roh the smallest step this allows;
    // the step is the first of 1, 2, 2.5 or 5 times roh's power of ten that reaches roh, else 10
    // times it. Example: 0 to 3 over 200 pixels with abstand 40 gives 5 intervals, roh 0.6, power
    // 0.1; none of 0.1 to 0.5 reaches 0.6, so the step is 1.
    const double hoechstens = std::max(1.0, std::floor(hoehe / abstand));
    const double roh = (oben - unten) / hoechstens;
    const double potenz = std::pow(10.0, std::floor(std::log10(roh)));
    double faktor = 10;
    for (const double f : {1.0, 2.0, 2.5, 5.0}) {
        if (f * potenz >= roh * (1 - 1e-9)) {
            faktor = f;
            break;
        }
    }
    const double schritt = faktor * potenz;
    // Places after the comma: those of the step (2.5 needs one more than 2 or 5).
    int stellen = std::max(0, -static_cast<int>(std::floor(std::log10(schritt) + 1e-9)));
    // Example: step 0.25 gets one place from its power of ten and a second here, "0,25"; step 25
    // needs none.
    if (faktor == 2.5 && schritt < 10)
        stellen += 1;

    QLocale deutsch(QLocale::German, QLocale::Germany);
    deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    std::vector<Achsenmarke> marken;
    // The first multiple of the step at or above unten; the tolerance keeps a multiple that unten
    // exceeds only by rounding.
    const double erster = std::ceil(unten / schritt - 1e-9);
    for (double k = erster;; k += 1) {
        // Each value is k times the step, not a running sum, so rounding errors do not add up
        // along the axis.
        double wert = k * schritt;
        if (wert > oben + schritt * 1e-9)
            break;
        if (std::abs(wert) < schritt * 1e-9)
            wert = 0; // no "-0"
        marken.push_back({wert, deutsch.toString(wert, 'f', stellen), QString()});
    }
    return marken;
}

#include "journal/Verlaufsdiagramm.h"

#include "numbers/zahlen.h"

#include <QAreaSeries>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

// Fixed colours, so the chart reads the same under a light and a dark desktop scheme.
const QColor schwarz(0, 0, 0);
const QColor linienblau(0, 70, 160);
const QColor gitter(200, 200, 200);

constexpr double tag_ms = 24.0 * 3600 * 1000;

double ms_lokal(const Zeitpunkt& z) {
    const QDateTime zeit(QDate(z.jahr, z.monat, z.tag), QTime(z.stunde, z.minute, z.sekunde));
    return static_cast<double>(zeit.toMSecsSinceEpoch());
}

// The records' local times as milliseconds since the epoch, the scale of the time axis. Asking
// the time zone for every record costs a file lookup in the C library each time; a day's offset
// from UTC is asked once and reused for the records of that day, unless it changes within the
// day (summer time), where each record is converted on its own.
class Zeitskala {
public:
    double ms(const Zeitpunkt& z) {
        const QDate tag(z.jahr, z.monat, z.tag);
        const qint64 jd = tag.toJulianDay();
        auto it = m_versatz.find(jd);
        if (it == m_versatz.end()) {
            const int frueh = QDateTime(tag, QTime(0, 0)).offsetFromUtc();
            const int spaet = QDateTime(tag, QTime(23, 59, 59)).offsetFromUtc();
            it = m_versatz.emplace(jd, frueh == spaet ? std::optional<int>(frueh) : std::nullopt)
                     .first;
        }
        if (!it->second)
            return ms_lokal(z);
        const qint64 sekunden =
            (jd - unix_jd) * 86400 + z.stunde * 3600 + z.minute * 60 + z.sekunde - *it->second;
        return static_cast<double>(sekunden) * 1000;
    }

private:
    static constexpr qint64 unix_jd = 2440588; // 01.01.1970
    std::unordered_map<qint64, std::optional<int>> m_versatz;
};

QString zahl(double x) {
    return QString::fromStdString(zahl_anzeigen(zahl_runden(x, 2)));
}

// A line of many thousand points is drawn slowly and shows no more than a few thousand, one or
// two per pixel. Above that, the time is cut into equal slices and each slice keeps its lowest
// and its highest result, in their order: every peak stays where it was, and so do the first
// and the last record.
QList<QPointF> verdichtet(const QList<QPointF>& punkte) {
    if (punkte.size() <= Verlaufsdiagramm::hoechstens_punkte)
        return punkte;
    // Two points a slice, and room for the two ends.
    const qsizetype scheiben = (Verlaufsdiagramm::hoechstens_punkte - 2) / 2;
    const double anfang = punkte.front().x();
    const double breite = (punkte.back().x() - anfang) / static_cast<double>(scheiben);
    QList<QPointF> ergebnis;
    ergebnis.reserve(Verlaufsdiagramm::hoechstens_punkte);
    qsizetype i = 0;
    while (i < punkte.size()) {
        const auto scheibe = [&](qsizetype k) {
            return breite > 0
                       ? std::min<qsizetype>(scheiben - 1, static_cast<qsizetype>(
                                                               (punkte[k].x() - anfang) / breite))
                       : 0;
        };
        const qsizetype nummer = scheibe(i);
        qsizetype tief = i;
        qsizetype hoch = i;
        qsizetype j = i + 1;
        for (; j < punkte.size() && scheibe(j) == nummer; ++j) {
            if (punkte[j].y() < punkte[tief].y())
                tief = j;
            if (punkte[j].y() > punkte[hoch].y())
                hoch = j;
        }
        // The first and the last record stay too, as the ends of the line.
        qsizetype behalten[] = {i == 0 ? 0 : tief, tief, hoch, j == punkte.size() ? j - 1 : hoch};
        std::sort(std::begin(behalten), std::end(behalten));
        for (qsizetype k = 0; k < 4; ++k) {
            if (k == 0 || behalten[k] != behalten[k - 1])
                ergebnis.append(punkte[behalten[k]]);
        }
        i = j;
    }
    return ergebnis;
}

} // namespace

std::vector<Verlaufsdiagramm::Band> ffa_baender() {
    return {
        {0, 2, QStringLiteral("bis 2 %: einstufiges Verfahren"), QColor(80, 180, 80, 70)},
        {2, 5, QStringLiteral("2 bis 5 %: zweistufiges Verfahren"), QColor(240, 190, 0, 80)},
        {5, std::numeric_limits<double>::infinity(),
         QStringLiteral("über 5 %: erst saure Vorbehandlung"), QColor(220, 50, 40, 60)},
    };
}

Verlaufsdiagramm::Verlaufsdiagramm(const QString& einheit, std::vector<Band> baender,
                                   QWidget* eltern)
    : QChartView(eltern)
    , m_einheit(einheit)
    , m_baender(std::move(baender)) {
    auto* diagramm = new QChart;
    diagramm->setTheme(QChart::ChartThemeLight);
    diagramm->setLocale(QLocale(QLocale::German, QLocale::Germany));
    diagramm->setLocalizeNumbers(true);
    diagramm->setBackgroundBrush(QColor(236, 236, 236));
    diagramm->setBackgroundRoundness(0);
    diagramm->setPlotAreaBackgroundBrush(Qt::white);
    diagramm->setPlotAreaBackgroundVisible(true);
    diagramm->setMargins(QMargins(6, 6, 6, 6));
    diagramm->legend()->setAlignment(Qt::AlignBottom);
    diagramm->legend()->setLabelColor(schwarz);
    // The view starts with a chart of its own, which setChart hands back to us instead of
    // deleting: without the delete every history window would leak it with its scene items.
    QChart* anfangsdiagramm = chart();
    setChart(diagramm);
    delete anfangsdiagramm;
    setRenderHint(QPainter::Antialiasing);

    m_zeitachse = new QDateTimeAxis;
    m_wertachse = new QValueAxis;
    m_wertachse->setTitleText(einheit);
    for (QAbstractAxis* achse :
         {static_cast<QAbstractAxis*>(m_zeitachse), static_cast<QAbstractAxis*>(m_wertachse)}) {
        achse->setLabelsColor(schwarz);
        achse->setTitleBrush(schwarz);
        achse->setGridLineColor(gitter);
        achse->setLinePenColor(schwarz);
    }
    diagramm->addAxis(m_zeitachse, Qt::AlignBottom);
    diagramm->addAxis(m_wertachse, Qt::AlignLeft);

    // The bands first, so the line is drawn over them.
    for (std::size_t i = 0; i < m_baender.size(); ++i) {
        const Band& b = m_baender[i];
        // An area series does not own its two border lines; it is made their parent.
        auto* flaeche = new QAreaSeries;
        flaeche->setUpperSeries(new QLineSeries(flaeche));
        flaeche->setLowerSeries(new QLineSeries(flaeche));
        flaeche->setName(b.text);
        flaeche->setColor(b.farbe);
        flaeche->setBorderColor(Qt::transparent);
        flaeche->setPen(Qt::NoPen);
        diagramm->addSeries(flaeche);
        flaeche->attachAxis(m_zeitachse);
        flaeche->attachAxis(m_wertachse);
        m_flaechen.push_back(flaeche);
    }

    m_ergebnisse = new QLineSeries;
    m_ergebnisse->setName(QStringLiteral("Ergebnis in ") + einheit);
    QPen stift(linienblau);
    stift.setWidthF(1.6);
    m_ergebnisse->setPen(stift);
    diagramm->addSeries(m_ergebnisse);
    m_ergebnisse->attachAxis(m_zeitachse);
    m_ergebnisse->attachAxis(m_wertachse);
    // The legend explains the bands; the line is named by the value axis.
    for (QLegendMarker* marke : diagramm->legend()->markers(m_ergebnisse))
        marke->setVisible(false);

    // Without bands there is nothing for a legend to explain.
    diagramm->legend()->setVisible(!m_baender.empty());
    setAccessibleName(QStringLiteral("Diagramm der Ergebnisse über die Zeit"));
    zeigen({});
}

void Verlaufsdiagramm::zeigen(const std::vector<const Titration*>& saetze) {
    QList<QPointF> punkte;
    punkte.reserve(static_cast<qsizetype>(saetze.size()));
    double kleinster = std::numeric_limits<double>::infinity();
    double groesster = -kleinster;
    Zeitskala skala;
    for (const Titration* t : saetze) {
        punkte.append(QPointF(skala.ms(t->zeitpunkt), t->ergebnis_wert));
        kleinster = std::min(kleinster, t->ergebnis_wert);
        groesster = std::max(groesster, t->ergebnis_wert);
    }
    m_ergebnisse->replace(verdichtet(punkte));
    // Single measurements are easier to see as points while there are few of them.
    m_ergebnisse->setPointsVisible(punkte.size() <= 200);

    // The time axis spans the records, at least a day around a single one.
    double links = punkte.isEmpty() ? ms_lokal({2026, 1, 1}) : punkte.front().x();
    double rechts = punkte.isEmpty() ? links + tag_ms : punkte.back().x();
    if (rechts - links < tag_ms) {
        const double mitte = (links + rechts) / 2;
        links = mitte - tag_ms / 2;
        rechts = mitte + tag_ms / 2;
    }
    m_zeitachse->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(links)),
                          QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(rechts)));
    const bool kurz = rechts - links <= 3 * tag_ms;
    m_zeitachse->setFormat(kurz ? QStringLiteral("dd.MM. hh:mm") : QStringLiteral("dd.MM.yyyy"));
    m_zeitachse->setTickCount(6);

    // The value axis from 0 (or the lowest value) over the highest, and over the lower edge of
    // the top band with room to see it.
    const double unten = std::min(0.0, punkte.isEmpty() ? 0.0 : kleinster);
    double oben = punkte.isEmpty() ? 1.0 : groesster;
    for (const Band& b : m_baender)
        oben = std::max(oben, std::isfinite(b.bis) ? b.bis : b.von * 1.4);
    if (oben <= unten)
        oben = unten + 1;
    m_wertachse->setRange(unten, oben * 1.05);
    m_wertachse->setTickCount(6);
    m_wertachse->applyNiceNumbers();
    const double schritt =
        (m_wertachse->max() - m_wertachse->min()) / std::max(1, m_wertachse->tickCount() - 1);
    m_wertachse->setLabelFormat(schritt >= 1 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    baenderSetzen(links, rechts, m_wertachse->max());

    if (saetze.empty()) {
        setAccessibleDescription(QStringLiteral("Keine Ergebnisse im gewählten Zeitraum"));
    } else {
        setAccessibleDescription(
            QStringLiteral("%1 Ergebnisse vom %2 bis %3, kleinstes %4 %6, größtes %5 %6")
                .arg(QString::number(saetze.size()),
                     QString::fromStdString(datum_text(saetze.front()->zeitpunkt)),
                     QString::fromStdString(datum_text(saetze.back()->zeitpunkt)), zahl(kleinster),
                     zahl(groesster), m_einheit));
    }
}

void Verlaufsdiagramm::baenderSetzen(double links, double rechts, double oben) {
    for (std::size_t i = 0; i < m_baender.size(); ++i) {
        const Band& b = m_baender[i];
        const double bis = std::min(b.bis, oben);
        m_flaechen[i]->upperSeries()->replace({QPointF(links, bis), QPointF(rechts, bis)});
        m_flaechen[i]->lowerSeries()->replace({QPointF(links, b.von), QPointF(rechts, b.von)});
    }
}

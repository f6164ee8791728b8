#pragma once

#include "calc/verlauf.h"

#include <QChartView>
#include <QColor>

#include <limits>
#include <vector>

class QAreaSeries;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

// The results of a log over time as a line, over shaded, labelled bands of values.
class Verlaufsdiagramm : public QChartView {
    Q_OBJECT

public:
    struct Band {
        double von;
        double bis; // infinity: up to the top of the chart
        QString text;
        QColor farbe;
    };

    // einheit: the unit of the results, the title of the value axis ("% FFA").
    Verlaufsdiagramm(const QString& einheit, std::vector<Band> baender, QWidget* eltern = nullptr);

    // The line holds at most this many points; a longer history is thinned out so that every
    // peak stays (see verdichtet in the source).
    static constexpr qsizetype hoechstens_punkte = 4000;

    // Draws these records, oldest first.
    void zeigen(const std::vector<const Titration*>& saetze);

    QLineSeries* ergebnisse() const { return m_ergebnisse; }
    // The bands as drawn, in the order given: each an area between two lines.
    const std::vector<QAreaSeries*>& baender() const { return m_flaechen; }
    QDateTimeAxis* zeitachse() const { return m_zeitachse; }
    QValueAxis* wertachse() const { return m_wertachse; }

private:
    void baenderSetzen(double links, double rechts, double oben);

    QString m_einheit;
    std::vector<Band> m_baender;
    std::vector<QAreaSeries*> m_flaechen;
    QLineSeries* m_ergebnisse;
    QDateTimeAxis* m_zeitachse;
    QValueAxis* m_wertachse;
};

// The bands a producer reads the free fatty acids of an oil by: they decide the process.
std::vector<Verlaufsdiagramm::Band> ffa_baender();

#pragma once

#include "journal/Messreihe.h"
#include "journal/diagrammachsen.h"

#include <QColor>
#include <QDate>
#include <QWidget>

#include <limits>
#include <span>
#include <vector>

class QFontMetricsF;
class QPainter;

// The results of a log over time as points, over shaded bands of values named in a legend, with
// a date axis and a value axis titled with the unit. Drawn with QPainter alone: the records of the
// view are cut into pixel columns, and each column shows its lowest and its highest result, so
// every peak stays visible and a repaint costs the same for ten records and for a million. No
// line joins the points: titrations next to each other are of different oils, not a trend.
//
// Zoom and move: the mouse wheel zooms the time around the pointer (with Ctrl the values),
// dragging moves the view; the keys + and - zoom the time (with Ctrl the values), the arrow keys
// move, Pos1 (Home) shows the whole range again. The view never leaves the chosen range. The
// tooltip names the record under the pointer; the context menu saves the chart.
class Verlaufsdiagramm : public QWidget {
    Q_OBJECT

public:
    struct Band {
        double von;
        double bis; // infinity: up to the top of the chart
        QString text;
        QColor farbe;
    };

    // A stretch of the chart: time in milliseconds since 1970 (UTC), values in the results' unit.
    struct Bereich {
        double links = 0;
        double rechts = 0;
        double unten = 0;
        double oben = 0;
        bool operator==(const Bereich&) const = default;
    };

    // einheit: the unit of the results, the title of the value axis ("% FFA").
    Verlaufsdiagramm(const QString& einheit, std::vector<Band> baender, QWidget* eltern = nullptr);

    // All records of the log, in any order; the chart shows those of the chosen days (until a
    // range is chosen, 01.01.1970).
    void datenSetzen(std::span<const Titration> saetze);
    // The same from the compact list, leaving out the records marked in `ausgelassen`.
    void datenSetzen(const Satzliste& saetze, const std::vector<bool>& ausgelassen = {});
    // The same from a series made already (on another thread, for a long log).
    void datenSetzen(Messreihe reihe);
    // The days shown, both included, from the start of von to the end of bis. With bis before
    // von no record is shown, over the days between them.
    void zeitraumSetzen(const QDate& von, const QDate& bis);

    // The whole chosen range: its days, and the values from 0 (or the lowest result) to above
    // the highest result and the bands' limits. Pos1 shows it.
    const Bereich& gesamt() const { return m_gesamt; }
    // What the chart shows now, zoomed and moved within the whole.
    const Bereich& ansicht() const { return m_ansicht; }

    const QString& einheit() const { return m_einheit; }
    const std::vector<Band>& baender() const { return m_baender; }

    // The records within the view, oldest first.
    std::vector<Messreihe::Punkt> imBild() const;
    // The points drawn at the chart's size: the lowest and the highest record of each pixel
    // column of the view (one where they are the same record), from left to right.
    std::vector<Messreihe::Punkt> gezeichnet() const;
    // The area within the axes, in the widget's coordinates.
    QRectF zeichenflaeche() const;
    // Where a time and a value are drawn, in the widget's coordinates.
    QPointF position(double zeit, double wert) const;
    // The marks of the axes at the chart's size.
    std::vector<Achsenmarke> zeitmarken() const;
    std::vector<Achsenmarke> wertmarken() const;
    // The text over an empty chart (no records in the chosen range, a reversed range, an empty
    // view), or nothing.
    QString hinweis() const;
    // The tooltip at a point of the widget: date, time and result of the record drawn there, or
    // nothing.
    QString tooltipText(const QPoint& stelle) const;

    // Writes the chart as shown (its view, at its size) into a file: a PDF when the name ends
    // in ".pdf", otherwise a PNG picture. The file is replaced only when written in full.
    bool speichern(const QString& datei) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // "Diagramm speichern …" from the context menu: the window asks for the file.
    void speichernGewuenscht();

protected:
    bool event(QEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void wheelEvent(QWheelEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void mouseDoubleClickEvent(QMouseEvent* ereignis) override;

private:
    // Where the parts of the chart lie at a size.
    struct Aufteilung {
        QRectF flaeche;
        std::vector<Achsenmarke> zeit;
        std::vector<Achsenmarke> werte;
        std::vector<QRectF> legende; // a band's colour and name, in the order of the bands
    };
    Aufteilung aufteilen(const QSizeF& groesse, const QFontMetricsF& schrift) const;
    Aufteilung aufteilen() const;
    QPointF position(const Aufteilung& a, double zeit, double wert) const;
    // The records of the view in pixel columns of the area's width; kept until the view or the
    // width changes.
    const std::vector<Messreihe::Spalte>& spalten(const Aufteilung& a) const;
    // The records within the view, as [first, end).
    std::pair<std::size_t, std::size_t> sichtbar() const;
    void zeichnen(QPainter& maler, const QSizeF& groesse, bool vektor) const;

    void ansichtSetzen(Bereich neu);
    void zeitZoomen(double faktor, double um);
    void werteZoomen(double faktor, double um);
    void verschieben(double zeit, double wert);
    void beschreiben();

    QString m_einheit;
    std::vector<Band> m_baender;
    Messreihe m_reihe;
    // The chosen days, their records, and whether von was after bis.
    QDate m_von;
    QDate m_bis;
    std::pair<std::size_t, std::size_t> m_tage{0, 0};
    bool m_verkehrt = false;
    Bereich m_gesamt;
    Bereich m_ansicht;

    // Dragging: where it started, and the view then.
    bool m_zieht = false;
    QPointF m_zug_anfang;
    Bereich m_zug_ansicht;

    mutable std::vector<Messreihe::Spalte> m_spalten;
    mutable Bereich m_spalten_ansicht;
    mutable int m_spalten_breite = -1;
};

// The bands a producer reads the free fatty acids of an oil by: they decide the process.
std::vector<Verlaufsdiagramm::Band> ffa_baender();

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QEvent;
class QWidget;

// A child window's size and place on the screen's free area: it keeps the place it was given
// (the main window's) and moves from it only as far as it must to lie wholly on the free area,
// and it is no larger than that area. Before the window is shown its frame is estimated; once
// the window manager has framed it, it is measured again, unless the user moved it already.
// The window owns one and calls it from its constructor, its show event and its event().
class Schirmplatz {
public:
    explicit Schirmplatz(QWidget& fenster)
        : m_fenster(fenster) {}

    // Before the window is shown, at the place it was given: the size it would like, made no
    // larger than the free area, and its place moved in as far as that size needs.
    void vorDemZeigen(QSize gewuenscht);
    // From the window's show event, after its base class placed it.
    void gezeigt();
    // From the window's event(): the first activation comes once the window manager has framed
    // the window.
    void ereignis(const QEvent& ereignis);

    // Where a window of this outer size lies when it is moved from ecke only as far as it must
    // to lie wholly in frei (its left top corner in view when it is larger).
    static QPoint eingerueckt(QPoint ecke, QSize aussen, const QRect& frei);

    // Room for a window manager's frame (title bar and borders) while it is not known yet,
    // before the window is shown: more than the frames of the usual desktops take.
    static constexpr QSize geschaetzter_rahmen{16, 48};

private:
    // Measured on the screen the window is on (or will be), once before it is shown and once
    // framed.
    void einpassen();

    QWidget& m_fenster;
    QSize m_gewuenscht;
    bool m_eingepasst = false;
    std::optional<QPoint> m_ziel; // where the window was moved to, before it was shown
    QPoint m_platz;               // where it was to be shown
};

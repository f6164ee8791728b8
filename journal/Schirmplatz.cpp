#include "journal/Schirmplatz.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QPoint Schirmplatz::eingerueckt(QPoint ecke, QSize aussen, const QRect& frei) {
    ecke.setX(std::max(frei.left(), std::min(ecke.x(), frei.right() + 1 - aussen.width())));
    ecke.setY(std::max(frei.top(), std::min(ecke.y(), frei.bottom() + 1 - aussen.height())));
    return ecke;
}

void Schirmplatz::vorDemZeigen(QSize gewuenscht) {
    m_gewuenscht = gewuenscht;
    einpassen();
}

void Schirmplatz::gezeigt() {
    // Moved onto the screen before it was shown: the window system gets that place as the
    // frame's, as for a window at the main window's place.
    if (m_ziel && m_fenster.pos() == *m_ziel && m_fenster.windowHandle()) {
        m_fenster.windowHandle()->resize(m_fenster.size());
        m_fenster.windowHandle()->setFramePosition(*m_ziel);
    }
    if (!m_eingepasst)
        // Measured once more when the frame is known, should the window manager not activate
        // the window at once.
        QTimer::singleShot(500, &m_fenster, [this] { einpassen(); });
}

void Schirmplatz::ereignis(const QEvent& ereignis) {
    if (ereignis.type() == QEvent::WindowActivate && !m_eingepasst)
        einpassen();
}

void Schirmplatz::einpassen() {
    if (m_eingepasst)
        return;
    QWidget& f = m_fenster;
    const QScreen* schirm = f.isVisible() ? f.screen() : QGuiApplication::screenAt(f.pos());
    if (!schirm)
        schirm = QGuiApplication::primaryScreen();
    if (!schirm)
        return;
    const QRect frei = schirm->availableGeometry();
    if (!f.isVisible()) {
        // Before it is shown: its size no larger than the free area, and its place with room
        // for a frame.
        f.resize(m_gewuenscht.boundedTo(frei.size() - geschaetzter_rahmen));
        const QPoint ecke = eingerueckt(f.pos(), f.size() + geschaetzter_rahmen, frei);
        if (ecke != f.pos()) {
            f.move(ecke);
            m_ziel = ecke;
        }
        m_platz = f.pos();
        return;
    }
    // Shown and framed: measured. A window that lies wholly on the free area stays where it
    // is, and so does one the user moved already; the user may move it anywhere afterwards.
    m_eingepasst = true;
    if (f.pos() != m_platz)
        return;
    const QRect aussen = f.frameGeometry();
    if (frei.contains(aussen))
        return;
    const QSize rahmen = aussen.size() - f.size();
    f.resize(f.size().boundedTo(frei.size() - rahmen));
    f.move(eingerueckt(aussen.topLeft(), f.size() + rahmen, frei));
}

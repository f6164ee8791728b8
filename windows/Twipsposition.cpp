#include "windows/Twipsposition.h"

#include "numbers/zahlen.h"

#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {
int pixel(int twips) {
    return static_cast<int>(
        std::lround(static_cast<double>(twips) / Twipsposition::twips_pro_pixel));
}
} // namespace

int Twipsposition::ausText(const std::string& text) {
    const double wert = zahl_lesen(text);
    return std::isfinite(wert) ? static_cast<int>(wert) : 0;
}

void Twipsposition::setzen(QWidget& fenster, int oben, int links) {
    m_gesetzt = true;
    m_oben = oben;
    m_links = links;
    fenster.move(pixel(links), pixel(oben));
}

bool Twipsposition::unbewegt(const QWidget& fenster) const {
    return m_gesetzt && fenster.pos() == QPoint(pixel(m_links), pixel(m_oben));
}

int Twipsposition::oben(const QWidget& fenster) const {
    return unbewegt(fenster) ? m_oben : fenster.pos().y() * twips_pro_pixel;
}

int Twipsposition::links(const QWidget& fenster) const {
    return unbewegt(fenster) ? m_links : fenster.pos().x() * twips_pro_pixel;
}

void Twipsposition::beimZeigen(QWidget& fenster) const {
    QWindow* fensterhandle = fenster.windowHandle();
    if (!m_gesetzt || !fensterhandle || !unbewegt(fenster))
        return;
    // The size first, so that showing does not resize the window once more (which would hand
    // the position over as the inner corner again); then the position as the frame's.
    fensterhandle->resize(fenster.size());
    fensterhandle->setFramePosition(fenster.pos());
}

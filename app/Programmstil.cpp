/*
 * Defers loading the two toolbar extension icons. standardIcon hands out an icon whose engine asks
 * the base style for the real icon the first time it is painted, scaled or measured, and keeps it.
 * Every other icon comes straight from the proxied style.
 */
#include "app/Programmstil.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace {

// An icon that asks its style for the real one the first time it is drawn or measured.
class SpaeteIkone : public QIconEngine {
public:
    SpaeteIkone(const QStyle* stil, QStyle::StandardPixmap art)
        : m_stil(stil), m_art(art) {}

    void paint(QPainter* maler, const QRect& rechteck, QIcon::Mode modus,
               QIcon::State zustand) override {
        ikone().paint(maler, rechteck, Qt::AlignCenter, modus, zustand);
    }
    QPixmap pixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override {
        return ikone().pixmap(groesse, modus, zustand);
    }
    QPixmap scaledPixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand,
                         qreal skala) override {
        return ikone().pixmap(groesse, skala, modus, zustand);
    }
    QSize actualSize(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override {
        return ikone().actualSize(groesse, modus, zustand);
    }
    QList<QSize> availableSizes(QIcon::Mode modus, QIcon::State zustand) override {
        return ikone().availableSizes(modus, zustand);
    }
    QIconEngine* clone() const override { return new SpaeteIkone(*this); }

private:
    // Asks at most once. m_geladen is set even when the style is gone, so the icon then stays
    // empty and is not asked again.
    const QIcon& ikone() {
        if (!m_geladen && m_stil)
            m_ikone = m_stil->standardIcon(m_art);
        m_geladen = true;
        return m_ikone;
    }

    // Becomes null if the style is deleted before the icon is first used.
    QPointer<const QStyle> m_stil;
    QStyle::StandardPixmap m_art;
    bool m_geladen = false;
    QIcon m_ikone;
};

} // namespace

Programmstil::Programmstil(QStyle* grundstil)
    : QProxyStyle(grundstil) {}

QIcon Programmstil::standardIcon(StandardPixmap art, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (art == SP_ToolBarHorizontalExtensionButton || art == SP_ToolBarVerticalExtensionButton)
        return QIcon(new SpaeteIkone(baseStyle(), art));
    return QProxyStyle::standardIcon(art, option, widget);
}

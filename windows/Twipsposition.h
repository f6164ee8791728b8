#pragma once

#include <string>

class QWidget;

// Window positions are kept in twips, 15 to a device-independent pixel. A position in twips
// that is no whole number of pixels (2500 twips) must still read back as it was set while the
// window has not been moved, so the last position set is remembered beside the pixels.
class Twipsposition {
public:
    static constexpr int twips_pro_pixel = 15;

    // A position held as text in the store; 0 for a text that is no number.
    static int ausText(const std::string& text);

    // Moves the top-level window so that its frame's outer corner lies at the position.
    void setzen(QWidget& fenster, int oben, int links);

    int oben(const QWidget& fenster) const;
    int links(const QWidget& fenster) const;

private:
    bool unbewegt(const QWidget& fenster) const;

    bool m_gesetzt = false;
    int m_oben = 0;
    int m_links = 0;
};

#pragma once

#include <string>

class QWidget;

// Window positions are kept in twips, 15 to a device-independent pixel. A position in twips
// that is no whole number of pixels (2500 twips) must still read back as it was set while the
// window has not been moved, so the last position set is remembered beside the pixels.
//
// A position is the outer top-left corner of the window's frame, set and read alike, so a
// window that hands its position to another puts that one exactly where it was itself. Qt reads
// and sets a shown window's frame corner; before a window is shown its frame is not known, and
// Qt then hands the position to the window system as the inner corner whenever the window
// changed its size or was hidden since (a window manager then puts the frame above and left of
// it, and every hand-over moves the windows by the frame's size). beimZeigen tells the window
// system, just before it shows the window, that the position is the frame's.
class Twipsposition {
public:
    static constexpr int twips_pro_pixel = 15;

    // A position held as text in the store; 0 for a text that is no number.
    static int ausText(const std::string& text);

    // Moves the top-level window so that its frame's outer corner lies at the position.
    void setzen(QWidget& fenster, int oben, int links);

    // Called from the window's show event: the window system places the frame's outer corner
    // at the position set (for a window not moved since).
    void beimZeigen(QWidget& fenster) const;

    int oben(const QWidget& fenster) const;
    int links(const QWidget& fenster) const;

private:
    bool unbewegt(const QWidget& fenster) const;

    bool m_gesetzt = false;
    int m_oben = 0;
    int m_links = 0;
};

#include "settings/inizeilen.h"

#include <algorithm>

namespace {

// The line as handed out: without the "\r" of a "\r\n", and no longer than laengste. A line
// that lost bytes (ueberlang) kept more than that: the last byte it lost was its last.
Zeilenleser::Zeile zeile_aus(std::string_view roh, bool mit_ende, bool ueberlang, char letztes,
                             std::size_t laengste) {
    Zeilenleser::Zeile z{roh, {}};
    if (mit_ende) {
        const bool cr = ueberlang ? letztes == '\r' : roh.ends_with('\r');
        if (cr && !ueberlang)
            z.inhalt.remove_suffix(1);
        z.ende = cr ? std::string_view("\r\n") : std::string_view("\n");
    }
    if (z.inhalt.size() > laengste)
        z.inhalt = z.inhalt.substr(0, laengste);
    return z;
}

// Case folding of Windows-1252 letters; in a UTF-8 file only the ASCII letters.
unsigned char klein(unsigned char c, bool utf8) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (utf8)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return c + 0x10;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

Textform textform_von(std::string_view anfang) {
    if (anfang.starts_with(utf8_bom))
        return Textform::utf8;
    if (anfang.starts_with("\xFF\xFE") || anfang.starts_with("\xFE\xFF") ||
        anfang.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return Textform::fremd;
    return Textform::cp1252;
}

std::optional<std::string_view> abschnittsname(std::string_view zeile) {
    const std::size_t klammer = zeile.find_first_not_of(" \t");
    if (klammer == std::string_view::npos || zeile[klammer] != '[')
        return std::nullopt;
    zeile.remove_prefix(klammer + 1);
    return ohne_leerzeichen(zeile.substr(0, zeile.find(']')));
}

std::optional<Inieintrag> inieintrag(std::string_view zeile) {
    const std::size_t gleich = zeile.find('=');
    // With a "=" the line holds a character other than a blank.
    if (gleich == std::string_view::npos || zeile[zeile.find_first_not_of(" \t")] == ';')
        return std::nullopt;
    return Inieintrag{ohne_leerzeichen(zeile.substr(0, gleich)),
                      ohne_leerzeichen(zeile.substr(gleich + 1))};
}

bool namen_gleich(std::string_view a, std::string_view b, bool utf8) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && klein(x, utf8) != klein(y, utf8))
            return false;
    }
    return true;
}

void Zeilenleser::zufuehren(std::string_view stueck) {
    if (m_am_anfang) {
        // The mark may be split over pieces: the first four bytes are known before any line.
        if (m_kopf.empty() && stueck.size() >= 4) {
            anfang_entscheiden(stueck);
            stueck.remove_prefix(m_textform == Textform::utf8 ? utf8_bom.size() : 0);
        } else {
            const std::size_t n = std::min(stueck.size(), 4 - m_kopf.size());
            m_kopf.append(stueck.substr(0, n));
            stueck.remove_prefix(n);
            if (m_kopf.size() == 4)
                anfang_entscheiden(m_kopf);
        }
    }
    m_stueck = stueck;
}

void Zeilenleser::beenden() {
    m_ende = true;
    if (m_am_anfang)
        anfang_entscheiden(m_kopf);
}

void Zeilenleser::anfang_entscheiden(std::string_view anfang) {
    m_am_anfang = false;
    m_textform = textform_von(anfang);
    m_kopfrest = m_kopf;
    if (m_textform == Textform::utf8)
        m_kopfrest.remove_prefix(std::min(m_kopfrest.size(), utf8_bom.size()));
}

void Zeilenleser::aufheben(std::string_view bytes) {
    // One byte more than a line keeps: it may be the "\r" of its ending.
    const std::size_t behalten = m_laengste + 1;
    const std::size_t platz = behalten - std::min(m_puffer.size(), behalten);
    if (bytes.size() > platz) {
        m_letztes = bytes.back();
        bytes = bytes.substr(0, platz);
        m_ueberlang = true;
    }
    m_puffer.append(bytes);
}

bool Zeilenleser::weiterlesen(Zeile& zeile) {
    if (m_puffer_abgegeben) {
        m_puffer.clear();
        m_ueberlang = false;
        m_puffer_abgegeben = false;
    }
    if (m_am_anfang)
        return false;
    for (;;) {
        std::string_view& quelle = m_kopfrest.empty() ? m_stueck : m_kopfrest;
        if (quelle.empty()) {
            if (!m_ende || m_puffer.empty())
                return false;
            zeile = zeile_aus(m_puffer, false, m_ueberlang, m_letztes, m_laengste);
            m_puffer_abgegeben = true;
            return true;
        }
        const std::size_t lf = quelle.find('\n');
        if (m_puffer.empty() &&
            (lf != std::string_view::npos || (m_ende && &quelle == &m_stueck))) {
            // The whole line lies in the piece: handed out where it is, without a copy.
            const bool mit_ende = lf != std::string_view::npos;
            zeile = zeile_aus(quelle.substr(0, lf), mit_ende, false, 0, m_laengste);
            quelle.remove_prefix(mit_ende ? lf + 1 : quelle.size());
            return true;
        }
        if (lf == std::string_view::npos) {
            aufheben(quelle);
            quelle = {};
            continue;
        }
        aufheben(quelle.substr(0, lf));
        quelle.remove_prefix(lf + 1);
        zeile = zeile_aus(m_puffer, true, m_ueberlang, m_letztes, m_laengste);
        m_puffer_abgegeben = true;
        return true;
    }
}

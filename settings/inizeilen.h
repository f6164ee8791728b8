#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The lines of a profile (INI) file, for every reader of one: the settings and the titration
// logs. A line "[name]" opens a section; a line "key=value" is an entry; a line whose first
// character other than a blank is ";" is a comment. Names and values are taken without the
// blanks and tabs at their ends.

// The text form a file's first bytes show.
enum class Textform {
    cp1252, // no byte-order mark: Windows-1252, the program's own code page
    utf8,   // the UTF-8 byte-order mark, which an editor put in front
    fremd,  // the mark of UTF-16 or UTF-32: no text this program reads
};

inline constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// The text form, from the first bytes of a file (at least four, or all of a shorter file).
// UTF-16 and UTF-32 are recognised by their byte-order mark, which the editors that write them
// put in front. Without one a file is Windows-1252: a guess from zero bytes could take a file
// the program wrote itself for UTF-16 after the next write.
Textform textform_von(std::string_view anfang);

// The text without blanks and tabs at its ends.
inline std::string_view ohne_leerzeichen(std::string_view text) {
    const auto anfang = text.find_first_not_of(" \t");
    if (anfang == std::string_view::npos)
        return {};
    return text.substr(anfang, text.find_last_not_of(" \t") - anfang + 1);
}

// The name of a section header line ("[name]", the name up to "]" or to the end of the line),
// or nothing for any other line.
std::optional<std::string_view> abschnittsname(std::string_view zeile);

struct Inieintrag {
    std::string_view schluessel;
    std::string_view wert;
};

// Key and value of an entry line (split at the first "="), or nothing for a line without "="
// and for a comment line.
std::optional<Inieintrag> inieintrag(std::string_view zeile);

// Section and key names compared without regard to case: the letters of Windows-1252, or with
// utf8 for the bytes of a UTF-8 file only the ASCII letters, which is all the program's names
// need there.
bool namen_gleich(std::string_view a, std::string_view b, bool utf8);

// Cuts bytes that come in pieces of any size into lines, so that a file of any size is read with
// one small buffer. The first bytes decide the text form (see textform_von); a UTF-8 byte-order
// mark is no part of the first line. A line ends at "\n" or "\r\n"; the last line of the input
// may have no ending, and an empty one is none.
//
// A line longer than laengste_zeile bytes (no profile file has one) is handed out with its
// beginning only, so that memory does not grow with a file that has no line breaks. Whoever
// writes the lines back as they were asks for unbegrenzt instead.
class Zeilenleser {
public:
    static constexpr std::size_t laengste_zeile = std::size_t{1} << 20;
    static constexpr std::size_t unbegrenzt = std::size_t(-1) / 2;

    struct Zeile {
        std::string_view inhalt; // without the line ending
        std::string_view ende;   // "\r\n", "\n", or "" for a last line without one
    };

    explicit Zeilenleser(std::size_t laengste = laengste_zeile)
        : m_laengste(laengste) {}
    // Lines may point into the reader itself.
    Zeilenleser(const Zeilenleser&) = delete;
    Zeilenleser& operator=(const Zeilenleser&) = delete;

    // The next piece of the input. A line handed out may point into it: the piece must stay as it
    // is until naechste() has returned false.
    void zufuehren(std::string_view stueck);
    // No more input follows.
    void beenden();

    // The next line of the input given so far; it stays valid until the next call. False when
    // every line that the input given so far ends is handed out (after beenden() a last line
    // without an ending comes too).
    bool naechste(Zeile& zeile) {
        // Most lines lie whole in the piece given last: those are handed out where they are.
        if (m_puffer.empty() && m_kopfrest.empty() && !m_am_anfang) {
            const std::size_t lf = m_stueck.find('\n');
            if (lf != std::string_view::npos && lf <= m_laengste) {
                zeile.inhalt = m_stueck.substr(0, lf);
                zeile.ende = "\n";
                if (zeile.inhalt.ends_with('\r')) {
                    zeile.inhalt.remove_suffix(1);
                    zeile.ende = "\r\n";
                }
                m_stueck.remove_prefix(lf + 1);
                return true;
            }
        }
        return weiterlesen(zeile);
    }

    // What the first bytes showed; cp1252 until they are known.
    Textform textform() const { return m_textform; }
    // True once the first bytes are known (four of them, or the end of the input).
    bool anfang_bekannt() const { return !m_am_anfang; }

private:
    bool weiterlesen(Zeile& zeile);
    void anfang_entscheiden(std::string_view anfang);
    // Appends bytes to the unfinished line in m_puffer, no more than a line keeps.
    void aufheben(std::string_view bytes);

    std::size_t m_laengste;
    std::string m_kopf;              // the first bytes while fewer than four are known
    std::string_view m_kopfrest;     // what of them, without a UTF-8 mark, is not handed out yet
    std::string_view m_stueck;       // what of the piece given last is not handed out yet
    std::string m_puffer;            // a line begun in an earlier piece, as far as it is kept
    bool m_ueberlang = false;        // m_puffer's line has lost bytes beyond what it keeps
    char m_letztes = 0;              // then the last byte it lost
    bool m_puffer_abgegeben = false; // m_puffer was handed out and goes at the next call
    bool m_am_anfang = true;
    bool m_ende = false;
    Textform m_textform = Textform::cp1252;
};

#include "settings/zeichensatz.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Bytes on disk and text in the program, both ways.
TEST(Zeichensatz, Windows1252UndUtf8) {
    struct Fall {
        std::string cp1252;
        std::string utf8;
    };
    const Fall faelle[] = {
        {"", ""},
        {"Normalit\xE4t", "Normalit\xC3\xA4t"},
        {"Gr\xFC\xDF\x65 \x80", "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC"},
        {"\x8A\x9F\xFF", "\xC5\xA0\xC5\xB8\xC3\xBF"}, // Š Ÿ ÿ
        // The five bytes Windows-1252 leaves open are the C1 controls of their number.
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(cp1252_zu_utf8(f.cp1252), f.utf8);
        EXPECT_EQ(utf8_zu_cp1252(f.utf8), f.cp1252);
    }
}

// What is no UTF-8 becomes one "?" for the lead byte and the continuation bytes after it; a
// character Windows-1252 cannot hold becomes "?" too.
TEST(Zeichensatz, KeinUtf8UndNichtDarstellbar) {
    struct Fall {
        const char* name;
        std::string text;
        std::string cp1252;
        bool utf8;
    };
    const Fall faelle[] = {
        {"Ascii", "abc", "abc", true},
        {"Griechisch", "\xCE\xA9", "?", true},
        {"Emoji", "\xF0\x9F\x98\x80", "?", true},
        {"Folgebyte_allein", "a\x80z", "a?z", false},
        {"Latin1_ae", "K\xE4se", "K?se", false},
        {"Abgeschnitten", "a\xC3", "a?", false},
        {"Abgeschnitten_vor_Ascii", "\xE2\x82z", "?z", false},
        {"Ueberlang_Zeilenumbruch", "\xC0\x8A", "?", false},
        {"Ueberlang_drei", "\xE0\x80\xAF", "?", false},
        {"Surrogat", "\xED\xA0\x80", "?", false},
        {"Jenseits_Unicode", "\xF4\x90\x80\x80", "?", false},
        {"F5", "\xF5\x80\x80\x80", "?", false},
        {"FF", "\xFF", "?", false},
        {"Groesstes", "\xF4\x8F\xBF\xBF", "?", true},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(utf8_zu_cp1252(f.text), f.cp1252) << f.name;
        EXPECT_EQ(ist_utf8(f.text), f.utf8) << f.name;
    }
}

TEST(Zeichensatz, EinZeichenNachDemAnderen) {
    const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\x80\xC3z";
    struct Schritt {
        std::optional<char32_t> zeichen;
        std::size_t danach;
    };
    const Schritt schritte[] = {{U'a', 1},           {U'\u00E4', 3},     {U'\u20AC', 6},
                                {U'\U0001F600', 10}, {std::nullopt, 11}, {std::nullopt, 12},
                                {U'z', 13}};
    std::size_t pos = 0;
    for (const Schritt& s : schritte) {
        EXPECT_EQ(utf8_zeichen(text, pos), s.zeichen) << s.danach;
        EXPECT_EQ(pos, s.danach);
    }
}

// A line of a log may be UTF-8 or Windows-1252: each read as what it is.
TEST(Zeichensatz, Utf8OderWindows1252) {
    EXPECT_EQ(utf8_oder_cp1252_zu_utf8("M\xC3\xA4rz"), "M\xC3\xA4rz");
    EXPECT_EQ(utf8_oder_cp1252_zu_utf8("M\xE4rz"), "M\xC3\xA4rz");
    EXPECT_EQ(utf8_oder_cp1252_zu_utf8("\xC3\xA4 und \xE4"), "\xC3\x83\xC2\xA4 und \xC3\xA4");
    EXPECT_EQ(utf8_oder_cp1252_zu_utf8("plain"), "plain");
}

} // namespace

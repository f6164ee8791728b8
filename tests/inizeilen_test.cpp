/*
 * Tests the reader that splits settings-file bytes into lines, and the helpers that read one line
 * as a section header or a key-value entry, compare names ignoring case, and tell the text form
 * from the first bytes. The reader is fed with zufuehren and emptied with naechste until that
 * returns false. It is then closed with beenden, after which naechste hands out a last line that
 * has no ending. The helper zeilen keeps that order and reads textform only after beenden. Table
 * cases are replayed with every piece size, so the result must not depend on where the input was
 * cut.
 */
#include "settings/inizeilen.h"

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Zeilen = std::vector<std::pair<std::string, std::string>>; // content and ending

// Every line of the bytes, given to the reader in pieces of the size (0: all at once).
Zeilen zeilen(const std::string& bytes, std::size_t stueck,
              std::size_t laengste = Zeilenleser::laengste_zeile, Textform* textform = nullptr) {
    Zeilenleser leser(laengste);
    Zeilen z;
    auto abholen = [&] {
        Zeilenleser::Zeile zeile;
        while (leser.naechste(zeile))
            z.emplace_back(zeile.inhalt, zeile.ende);
    };
    // Size 0 becomes one piece holding all bytes; the max with 1 keeps the step above zero.
    // Example: 10 bytes with stueck 3 are fed as pieces of 3, 3, 3 and 1.
    const std::size_t n = stueck == 0 ? std::max<std::size_t>(bytes.size(), 1) : stueck;
    for (std::size_t pos = 0; pos < bytes.size(); pos += n) {
        // A piece of its own, gone once its lines are fetched: no line may point into it later.
        std::string teil = bytes.substr(pos, n);
        leser.zufuehren(teil);
        abholen();
        // An unfinished line stays in the reader after this piece is gone, so the reader must have
        // copied its bytes: a view into teil would now read '#' and the comparison would differ.
        teil.assign(teil.size(), '#');
    }
    // beenden releases the trailing line without an ending, which naechste never hands out before
    // it.
    leser.beenden();
    abholen();
    if (textform)
        *textform = leser.textform();
    return z;
}

// laengste is the most content bytes kept of one line; textform is the form expected after the
// whole input.
struct Fall {
    const char* name;
    std::string bytes;
    std::size_t laengste;
    Textform textform;
    Zeilen erwartet;
};

std::ostream& operator<<(std::ostream& os, const Fall& f) {
    return os << f.name;
}

// Pairs are content and ending, where an ending is CR LF or a lone LF. Only the UTF-8 mark is
// stripped. In the Utf16 case the reader splits at the lone LF byte, keeps the mark bytes in the
// first line and returns the trailing zero byte as a last line, while reporting fremd. With limit
// 8, '0123456789' keeps '01234567' and its CR LF. A CR beyond the limit is cut with the rest,
// while '0123456\r' fits and keeps its CR.
const Fall faelle[] = {
    {"Leer", "", Zeilenleser::laengste_zeile, Textform::cp1252, {}},
    {"CrLfUndLfUndLetzteOhneEnde",
     "[Setup]\r\na=1\nb=2\r\n\r\nc=3",
     Zeilenleser::laengste_zeile,
     Textform::cp1252,
     {{"[Setup]", "\r\n"}, {"a=1", "\n"}, {"b=2", "\r\n"}, {"", "\r\n"}, {"c=3", ""}}},
    // A CR that no LF follows belongs to the line; at the very end as well.
    {"CrOhneLf",
     "a\rb\r\nc\r",
     Zeilenleser::laengste_zeile,
     Textform::cp1252,
     {{"a\rb", "\r\n"}, {"c\r", ""}}},
    {"LeereLetzteZeileIstKeine",
     "a\r\n",
     Zeilenleser::laengste_zeile,
     Textform::cp1252,
     {{"a", "\r\n"}}},
    {"Utf8Marke",
     "\xEF\xBB\xBF[K\xC3\xA4se]\r\n",
     Zeilenleser::laengste_zeile,
     Textform::utf8,
     {{"[K\xC3\xA4se]", "\r\n"}}},
    {"NurDieMarke", "\xEF\xBB\xBF", Zeilenleser::laengste_zeile, Textform::utf8, {}},
    {"MarkeUndEinZeichen",
     "\xEF\xBB\xBFx",
     Zeilenleser::laengste_zeile,
     Textform::utf8,
     {{"x", ""}}},
    // Only the first mark is the file's; a second one is text of the first line.
    {"ZweiMarken",
     "\xEF\xBB\xBF\xEF\xBB\xBF"
     "a\n",
     Zeilenleser::laengste_zeile,
     Textform::utf8,
     {{"\xEF\xBB\xBF"
       "a",
       "\n"}}},
    {"AngefangeneMarke",
     "\xEF\xBB",
     Zeilenleser::laengste_zeile,
     Textform::cp1252,
     {{"\xEF\xBB", ""}}},
    {"KurzeDatei", "a\nb", Zeilenleser::laengste_zeile, Textform::cp1252, {{"a", "\n"}, {"b", ""}}},
    {"Utf16",
     std::string("\xFF\xFE[\0a\0]\0\r\0\n\0", 12),
     Zeilenleser::laengste_zeile,
     Textform::fremd,
     {{std::string("\xFF\xFE[\0a\0]\0\r\0", 10), "\n"}, {std::string("\0", 1), ""}}},
    {"Utf32",
     std::string("\0\0\xFE\xFFx", 5),
     Zeilenleser::laengste_zeile,
     Textform::fremd,
     {{std::string("\0\0\xFE\xFFx", 5), ""}}},
    // Lines longer than the reader keeps: their beginning, their ending as it was.
    {"UeberlangeZeilen",
     "0123456789\r\n01234567\r\n012345678\r\nabcdefghijk",
     8,
     Textform::cp1252,
     {{"01234567", "\r\n"}, {"01234567", "\r\n"}, {"01234567", "\r\n"}, {"abcdefgh", ""}}},
    {"UeberlangMitCrInDerZeile",
     "0123456789\r\r\n012345678\r\n0123456\r\r\n",
     8,
     Textform::cp1252,
     {{"01234567", "\r\n"}, {"01234567", "\r\n"}, {"0123456\r", "\r\n"}}},
};

class Zeilenlesen : public testing::TestWithParam<Fall> {};

// The same lines however the bytes are cut into pieces: in the mark, between CR and LF, in a
// line too long to keep.
TEST_P(Zeilenlesen, InStueckenJederGroesseWieAmStueck) {
    const Fall& f = GetParam();
    // Sizes run from 0 (all at once) to one past the length, so every cut is tried, one byte per
    // piece included; textform starts value-initialised each round so a value from an earlier
    // round cannot pass.
    for (std::size_t stueck = 0; stueck <= f.bytes.size() + 1; ++stueck) {
        Textform textform{};
        EXPECT_EQ(zeilen(f.bytes, stueck, f.laengste, &textform), f.erwartet) << stueck;
        EXPECT_EQ(textform, f.textform) << stueck;
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, Zeilenlesen, testing::ValuesIn(faelle), Zeilenname());

// Two pieces cut at every place.
TEST(Zeilenleser, ZweiStueckeAnJederStelle) {
    // The mark, CR LF pairs, an empty line and a last line without ending put cuts inside the
    // mark, between CR and LF and at both ends; cut 0 feeds an empty first piece.
    const std::string bytes = "\xEF\xBB\xBF[a]\r\nx = 1\r\n\r\ny=2";
    const Zeilen erwartet = {{"[a]", "\r\n"}, {"x = 1", "\r\n"}, {"", "\r\n"}, {"y=2", ""}};
    for (std::size_t schnitt = 0; schnitt <= bytes.size(); ++schnitt) {
        Zeilenleser leser;
        Zeilen z;
        Zeilenleser::Zeile zeile;
        const std::string erstes = bytes.substr(0, schnitt);
        const std::string zweites = bytes.substr(schnitt);
        // Lines are fetched after each feed, so a line cut between its CR and LF must not be
        // reported before its LF has arrived.
        leser.zufuehren(erstes);
        while (leser.naechste(zeile))
            z.emplace_back(zeile.inhalt, zeile.ende);
        leser.zufuehren(zweites);
        while (leser.naechste(zeile))
            z.emplace_back(zeile.inhalt, zeile.ende);
        leser.beenden();
        while (leser.naechste(zeile))
            z.emplace_back(zeile.inhalt, zeile.ende);
        EXPECT_EQ(z, erwartet) << schnitt;
    }
}

// A file without line breaks is read with a buffer of the longest line, however long it is.
TEST(Zeilenleser, OhneZeilenumbruchBleibtDerPufferKlein) {
    // With limit 16, 1000 pieces of 4096 bytes without a break yield no line; the line handed out
    // at the LF holds just 16 of those 4 096 000 bytes.
    Zeilenleser leser(16);
    const std::string stueck(4096, 'x');
    Zeilenleser::Zeile zeile;
    for (int i = 0; i < 1000; ++i) {
        leser.zufuehren(stueck);
        EXPECT_FALSE(leser.naechste(zeile));
    }
    // The LF ends the long line at once, while 'rest' has no ending and comes out only after
    // beenden.
    leser.zufuehren("\nrest");
    ASSERT_TRUE(leser.naechste(zeile));
    EXPECT_EQ(zeile.inhalt, std::string(16, 'x'));
    EXPECT_EQ(zeile.ende, "\n");
    leser.beenden();
    ASSERT_TRUE(leser.naechste(zeile));
    EXPECT_EQ(zeile.inhalt, "rest");
    EXPECT_FALSE(leser.naechste(zeile));
}

TEST(Inizeile, AbschnittsnameUndEintrag) {
    struct Zeilenfall {
        const char* zeile;
        std::optional<std::string> abschnitt;
        std::optional<std::pair<std::string, std::string>> eintrag;
    };
    // A leading '[' after blanks makes a header even without a closing bracket, with blanks inside
    // trimmed, and '[]' gives an empty name. Header and entry are read independently: '[a=b]' is
    // both. Entries split at the first '=' and trim blanks and tabs on both sides, and the key may
    // be empty. Only a ';' at the start after blanks makes a comment; a later one belongs to the
    // key.
    const Zeilenfall zeilenfaelle[] = {
        {"[Setup]", "Setup", std::nullopt},
        {"  [ Fenster ]  \t", "Fenster", std::nullopt},
        {"[06.12.2026 14:05:09] Notiz", "06.12.2026 14:05:09", std::nullopt},
        {"[ohne Klammer zu  ", "ohne Klammer zu", std::nullopt},
        {"[]", "", std::nullopt},
        // A header is a header, "=" or not.
        {"[a=b]", "a=b", std::pair<std::string, std::string>{"[a", "b]"}},
        {"top=2040", std::nullopt, std::pair<std::string, std::string>{"top", "2040"}},
        {"\tEinwaage\t=\t 3 ", std::nullopt, std::pair<std::string, std::string>{"Einwaage", "3"}},
        {" =--- ", std::nullopt, std::pair<std::string, std::string>{"", "---"}},
        {"a=b=c", std::nullopt, std::pair<std::string, std::string>{"a", "b=c"}},
        {"leer=", std::nullopt, std::pair<std::string, std::string>{"leer", ""}},
        {"; top=1", std::nullopt, std::nullopt},
        {"  ;top=1", std::nullopt, std::nullopt},
        {"top;=1", std::nullopt, std::pair<std::string, std::string>{"top;", "1"}},
        {"ohne Gleichheitszeichen", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
    };
    for (const Zeilenfall& f : zeilenfaelle) {
        // The name is copied into a std::string only when present, so absent and present names
        // compare in one check.
        const auto name = abschnittsname(f.zeile);
        EXPECT_EQ(name ? std::optional<std::string>(std::string(*name)) : std::nullopt, f.abschnitt)
            << f.zeile;
        using Paar = std::pair<std::string, std::string>;
        // Key and value are copied into a pair, so a missing entry and a present one compare
        // against the table in one check.
        const auto e = inieintrag(f.zeile);
        const std::optional<Paar> gelesen =
            e ? std::optional<Paar>(Paar(e->schluessel, e->wert)) : std::nullopt;
        EXPECT_EQ(gelesen, f.eintrag) << f.zeile;
    }
}

TEST(Inizeile, NamenOhneRuecksichtAufGrossUndKleinschreibung) {
    struct Namenfall {
        const char* a;
        const char* b;
        bool utf8;
        bool gleich;
    };
    // Folding depends on the utf8 flag: without it bytes are folded as Windows-1252 letters, and
    // with it only ASCII letters are folded, so the same word can match in one form and not the
    // other. '[' and '{' differ by the same bit as 'A' and 'a' yet stay unequal because they are
    // not letters.
    const Namenfall namenfaelle[] = {
        {"Setup", "SETUP", false, true},
        {"Setup", "Setu", false, false},
        {"Normalit\xE4t", "NORMALIT\xC4T", false, true},         // Windows-1252 ä and Ä
        {"\x9A", "\x8A", false, true},                           // š and Š
        {"\xFF", "\x9F", false, true},                           // ÿ and Ÿ
        {"\xF7", "\xD7", false, false},                          // ÷ and × are no letters
        {"\xDF", "\xFF", false, false},                          // ß has no capital here
        {"Normalit\xC3\xA4t", "NORMALIT\xC3\x84T", true, false}, // UTF-8: ASCII letters only
        {"Normalit\xC3\xA4t", "NORMALIT\xC3\xA4T", true, true},
        {"a1-_ ", "A1-_ ", true, true},
        {"[", "{", false, false},
    };
    for (const Namenfall& f : namenfaelle)
        EXPECT_EQ(namen_gleich(f.a, f.b, f.utf8), f.gleich) << f.a << " " << f.b;
}

// Only a complete mark counts: two of the three UTF-8 mark bytes, or three of a four-byte mark,
// still read as cp1252. cp1252 is also the answer for empty input and plain text.
TEST(Inizeile, TextformAusDenErstenBytes) {
    EXPECT_EQ(textform_von(""), Textform::cp1252);
    EXPECT_EQ(textform_von("[Set"), Textform::cp1252);
    EXPECT_EQ(textform_von("\xEF\xBB\xBF["), Textform::utf8);
    EXPECT_EQ(textform_von("\xEF\xBB"), Textform::cp1252);
    EXPECT_EQ(textform_von("\xFF\xFE[\0"), Textform::fremd);
    EXPECT_EQ(textform_von("\xFE\xFF\0["), Textform::fremd);
    EXPECT_EQ(textform_von(std::string_view("\0\0\xFE\xFF", 4)), Textform::fremd);
    EXPECT_EQ(textform_von(std::string_view("\0\0\xFE", 3)), Textform::cp1252);
}

} // namespace

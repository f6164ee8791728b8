/*
 * Converts text between Windows-1252 bytes and UTF-8. Each byte becomes a code point through the
 * 0x80–0x9F table and is then UTF-8 encoded. The reverse direction decodes with utf8_zeichen and
 * looks each code point up in that same table. ist_utf8 runs the same decoder to decide whether
 * bytes are copied unchanged or converted.
 */
#include "settings/zeichensatz.h"

#include <array>
#include <cstdint>

namespace {

// Code points of the bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves undefined map to
// the C1 control of the same number, as Windows itself does, so they survive a round trip.
constexpr std::array<char32_t, 32> obere_steuerzeichen = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t zeichen_von_byte(unsigned char b) {
    // Every other byte is its own code point: ASCII below 0x80, Latin-1 from 0xA0 up.
    if (b >= 0x80 && b <= 0x9F)
        return obere_steuerzeichen[b - 0x80];
    return b;
}

void utf8_anhaengen(std::string& ziel, char32_t z) {
    if (z < 0x80) {
        ziel += static_cast<char>(z);
    } else if (z < 0x800) {
        ziel += static_cast<char>(0xC0 | (z >> 6));
        ziel += static_cast<char>(0x80 | (z & 0x3F));
    } else {
        ziel += static_cast<char>(0xE0 | (z >> 12));
        ziel += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
        ziel += static_cast<char>(0x80 | (z & 0x3F));
    }
}

char byte_von_zeichen(char32_t z) {
    // 0xA0–0xFF are the same value in both sets; anything else is searched in the table, and a
    // code point absent from it becomes '?'.
    if (z < 0x80 || (z >= 0xA0 && z <= 0xFF))
        return static_cast<char>(z);
    for (std::size_t i = 0; i < obere_steuerzeichen.size(); ++i) {
        if (obere_steuerzeichen[i] == z)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

std::string cp1252_zu_utf8(std::string_view bytes) {
    std::string text;
    // A lower bound only: each input byte adds one to three output bytes.
    text.reserve(bytes.size());
    for (char c : bytes)
        utf8_anhaengen(text, zeichen_von_byte(static_cast<unsigned char>(c)));
    return text;
}

std::optional<char32_t> utf8_zeichen(std::string_view text, std::size_t& pos) {
    // The caller must keep pos below text.size().
    const auto b = static_cast<unsigned char>(text[pos]);
    int folgebytes = 0;
    char32_t z = 0;
    if (b < 0x80) {
        ++pos;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        folgebytes = 1;
        z = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        folgebytes = 2;
        z = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        folgebytes = 3;
        z = b & 0x07;
    } else {
        ++pos;
        return std::nullopt;
    }
    std::size_t j = pos + 1;
    for (int n = 0; n < folgebytes; ++n, ++j) {
        // A byte that is not a continuation ends the loop; j stays on it, so the next call reads
        // it as a new start.
        if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80)
            break;
        z = (z << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    constexpr char32_t kleinster[] = {0, 0x80, 0x800, 0x10000};
    const bool ganz = j - pos == static_cast<std::size_t>(folgebytes) + 1;
    pos = j;
    // 0xC0 0x8A, for example, decodes to 0x0A, below kleinster[1] = 0x80, and is refused as
    // overlong.
    if (!ganz || z < kleinster[folgebytes] || (z >= 0xD800 && z <= 0xDFFF) || z > 0x10FFFF)
        return std::nullopt;
    return z;
}

bool ist_utf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Most text is ASCII: that needs no decoding.
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (!utf8_zeichen(bytes, pos))
            return false;
    }
    return true;
}

std::string utf8_oder_cp1252_zu_utf8(std::string_view bytes) {
    // The whole input is tested at once: any invalid sequence sends every byte through the
    // Windows-1252 conversion.
    return ist_utf8(bytes) ? std::string(bytes) : cp1252_zu_utf8(bytes);
}

std::string utf8_zu_cp1252(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            bytes += text[pos++];
            continue;
        }
        const auto z = utf8_zeichen(text, pos);
        // An invalid sequence adds one '?' for all the bytes it consumed.
        bytes += z ? byte_von_zeichen(*z) : '?';
    }
    return bytes;
}

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Files on disk hold Windows-1252, the program holds UTF-8; these convert at the file boundary.

std::string cp1252_zu_utf8(std::string_view bytes);

// A character that Windows-1252 cannot hold, or a byte that is no valid UTF-8, becomes "?".
std::string utf8_zu_cp1252(std::string_view text);

// The one UTF-8 decoder of the program: the character that begins at position pos of text, pos
// moved past it. Nothing for bytes that are no UTF-8: a byte that begins no character, a
// character cut short, one written in more bytes than it needs (0xC0 0x8A for a line feed), a
// surrogate or a value beyond Unicode. pos then moves past the first byte and the continuation
// bytes that follow it.
std::optional<char32_t> utf8_zeichen(std::string_view text, std::size_t& pos);

// True when the bytes are valid UTF-8 throughout (plain ASCII is).
bool ist_utf8(std::string_view bytes);

// Bytes of a file whose text form may differ from line to line: bytes that are valid UTF-8 as
// they are, any others read as Windows-1252. So a line an editor saved as UTF-8 reads right
// beside one the program wrote.
std::string utf8_oder_cp1252_zu_utf8(std::string_view bytes);

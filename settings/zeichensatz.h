#pragma once

#include <string>
#include <string_view>

// Files on disk hold Windows-1252, the program holds UTF-8; these convert at the file boundary.

std::string cp1252_zu_utf8(std::string_view bytes);

// A character that Windows-1252 cannot hold, or a byte that is no valid UTF-8, becomes "?".
std::string utf8_zu_cp1252(std::string_view text);

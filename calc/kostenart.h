#pragma once

#include <array>
#include <cstddef>
#include <optional>

// What a batch's material is paid for, and per which unit.
enum class Kostenart { oel, methanol, katalysator, energie };
inline constexpr std::size_t kostenartanzahl = 4;

// "Öl je l", "Methanol je kg", "Katalysator je kg", "Energie je Charge".
const char* kostenart_text(Kostenart art);

// A price of each kind, by Kostenart; nothing for a kind without one.
using Preise = std::array<std::optional<double>, kostenartanzahl>;

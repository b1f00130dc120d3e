#pragma once
// Code page 437 character sets, converted at build time from Debian's console fonts.

#include <cstdint>
#include <span>

namespace kubrant::platform {

// 8 rows of 8 pixels for character code ch; bit 7 of a row is the leftmost pixel.
std::span<const std::uint8_t, 8> Glyph8x8(std::uint8_t ch);
// 16 rows of 8 pixels (the text mode's character set).
std::span<const std::uint8_t, 16> Glyph8x16(std::uint8_t ch);

}  // namespace kubrant::platform

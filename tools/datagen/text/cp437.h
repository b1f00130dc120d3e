#pragma once
// Code page 437, the character set of the PC text screen and of the shipped text files.

#include <cstdint>
#include <optional>

namespace kubrant::datagen {

// The code page 437 byte that shows the Unicode character c, or nothing when the code page has
// no such character. Only the printable bytes are given out (0x20..0x7E and 0x80..0xFF): the
// control range 0x00..0x1F and 0x7F means something to the readers of text files, so a source
// never reaches it this way.
std::optional<std::uint8_t> ToCp437(char32_t c);

// The Unicode character that byte b shows on the screen; the printable bytes only (others give 0).
char32_t FromCp437(std::uint8_t b);

}  // namespace kubrant::datagen

// Turning bytes into screen cells: UTF-8 where the bytes form it, the PC character set for the
// rest, and a visible glyph for every control character so that nothing a text or a file holds
// can reach the terminal as a control sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace write_tool {

// Reads one character at pos: a well-formed UTF-8 sequence gives its code point, any other
// byte its PC character. Returns the number of bytes used (at least 1). pos < bytes.size().
std::size_t DecodeOne(std::string_view bytes, std::size_t pos, char32_t& character);

// How a character is shown in one cell: control characters as the PC shows them in video
// memory, the C1 controls and anything not a character as '?'.
char32_t DisplayGlyph(char32_t character);

// Every character of bytes as a cell to show.
std::u32string DecodeText(std::string_view bytes);

// The first maxCharacters characters of bytes (counted as DecodeOne counts them).
std::string CutToCharacters(std::string_view bytes, std::size_t maxCharacters);

void AppendUtf8(std::string& out, char32_t character);

// The PC character set's character for a byte (0x00..0xFF), controls as glyphs.
char32_t PcCharacter(unsigned char byte);

}  // namespace write_tool

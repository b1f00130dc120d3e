// Texts and files are bytes of the PC character set: every byte is one screen cell, control
// bytes included (shown as the glyphs video memory shows for them), so nothing a text or a
// file holds can reach the terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

namespace write_tool {

// The PC character set's character for a byte (0x00..0xFF), controls as their glyphs.
char32_t PcCharacter(unsigned char byte);

// Every byte as the cell that shows it.
std::u32string PcCharacters(std::string_view bytes);

// A cell as the locale's encoding writes it: the character itself when the locale has it as
// one printable column, otherwise '?'.
void AppendInLocale(std::string& out, char32_t character);

}  // namespace write_tool

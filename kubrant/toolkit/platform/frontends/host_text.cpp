/*
 * Converts between the host's Unicode and code page 437. Typed UTF-8 goes through DecodeUtf8 and
 * UnicodeToCp437 to become one-byte key texts, and characters without a code are dropped. In the
 * other direction MessageLines reads the text screen as UTF-8 lines, with control codes turned
 * into spaces.
 */
#include "kubrant/toolkit/platform/frontends/host_text.h"

#include "kubrant/toolkit/platform/cp437_table.h"

namespace kubrant::platform {

std::optional<std::uint8_t> UnicodeToCp437(char32_t c) {
  if (c >= 32 && c < 127) return static_cast<std::uint8_t>(c);
  if (c < 0xA0) return std::nullopt;  // control characters, DEL
  for (std::size_t i = 0x80; i < kCp437ToUnicode.size(); ++i)
    if (kCp437ToUnicode[i] == c) return static_cast<std::uint8_t>(i);
  return std::nullopt;
}

// Needs at < text.size(), and moves at forward by at least one byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // 0 for a stray continuation byte.
  const std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
  // The shift strips the length bits: E2 82 AC keeps 2 from its lead byte, then grows to 0x82 and
  // 0x20AC.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  bool valid = length != 0 && at + length <= text.size();
  for (std::size_t k = 1; valid && k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[at + k]);
    valid = (b & 0xC0) == 0x80;
    c = (c << 6) | (b & 0x3F);
  }
  // Skips one byte after a bad sequence, so a good character right behind it is still decoded.
  at += valid ? length : 1;
  if (!valid) return std::nullopt;
  return c;
}

std::vector<std::string> MapTextInput(std::string_view utf8) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = DecodeUtf8(utf8, i);
    if (!c) continue;
    if (auto code = UnicodeToCp437(*c)) keys.push_back(std::string(1, static_cast<char>(*code)));
  }
  return keys;
}

std::string Cp437ToUtf8(std::uint8_t code) {
  if (code < 32 || code == 127) return " ";
  if (code < 128) return std::string(1, static_cast<char>(code));
  const char32_t c = kCp437ToUnicode[code];
  // Three bytes are enough because code page 437's characters all lie below 0x10000; U+00E9
  // becomes C3 A9.
  std::string out;
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
  return out;
}

std::vector<std::string> MessageLines(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= Screen::kTextRows; ++row) {
    std::string line;
    for (int column = 1; column <= Screen::kTextColumns; ++column)
      line += Cp437ToUtf8(screen.Cell(row, column).character);
    // On a row of spaces npos + 1 wraps to 0, which erases the whole line.
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  // Blank rows are cut at both ends but kept in between; a blank screen gives an empty list.
  std::size_t first = 0, last = rows.size();
  while (first < last && rows[first].empty()) ++first;
  while (last > first && rows[last - 1].empty()) --last;
  return {rows.begin() + static_cast<std::ptrdiff_t>(first),
          rows.begin() + static_cast<std::ptrdiff_t>(last)};
}

}  // namespace kubrant::platform

#include "tools/datagen/text/cp437.h"

#include <array>

#include "kubrant/toolkit/platform/cp437_table.h"

namespace kubrant::datagen {
namespace {

// Characters that writers commonly type for the same picture: the PC shows one glyph for both.
struct Alias {
  char32_t from;
  std::uint8_t to;
};
constexpr std::array<Alias, 4> kAliases = {{
    {0x03B2, 0xE1},  // Greek small beta: the PC's sharp s doubles as beta
    {0x03BC, 0xE6},  // Greek small mu, beside the micro sign
    {0x2126, 0xEA},  // ohm sign, beside capital omega
    {0x2205, 0xED},  // empty set, drawn as phi on the PC
}};

}  // namespace

std::optional<std::uint8_t> ToCp437(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0x80; i < platform::kCp437ToUnicode.size(); ++i) {
    if (platform::kCp437ToUnicode[i] == c) return static_cast<std::uint8_t>(i);
  }
  for (const Alias& alias : kAliases) {
    if (alias.from == c) return alias.to;
  }
  return std::nullopt;
}

char32_t FromCp437(std::uint8_t b) {
  if (b >= 0x20 && b <= 0x7E) return b;
  if (b >= 0x80) return platform::kCp437ToUnicode[b];
  return 0;
}

}  // namespace kubrant::datagen

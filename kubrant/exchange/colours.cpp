/*
 * Turns the editor's colour numbers into RGB, and converts single channels between sRGB and linear
 * light. FieldColours gives screen colour numbers, which index the array that EditorColours
 * returns.
 */
#include "kubrant/exchange/colours.h"

#include <algorithm>
#include <cmath>

#include "kubrant/model/background.h"
#include "kubrant/model/block_codes.h"
#include "kubrant/model/colour_tables.h"

namespace kubrant::exchange {

std::array<platform::Rgb, kScreenColours> EditorColours(int backgroundColour) {
  std::array<std::uint8_t, kScreenColours> registers = platform::kStandardPalette;
  registers[kBlack] = 0;
  registers[0] = static_cast<std::uint8_t>(model::BackgroundRegisterValue(backgroundColour));
  std::array<platform::Rgb, kScreenColours> rgb{};
  for (int c = 0; c < kScreenColours; ++c) {
    rgb[static_cast<std::size_t>(c)] =
        platform::PaletteValueToRgb(registers[static_cast<std::size_t>(c)]);
  }
  return rgb;
}

std::array<std::uint8_t, 3> FieldColours(int blockColour) {
  // Built on the first call and kept for later ones.
  static const model::ColourTables tables = [] {
    model::ColourTables t;
    model::BuildColourTables(t);
    return t;
  }();
  // ColourRecord is indexed by the colour BlockLookOf gives, not by the raw argument.
  const model::BlockLook look = model::BlockLookOf(1, blockColour);
  return tables.ColourRecord[static_cast<std::size_t>(look.colour)].faceColour;
}

double ToLinear(std::uint8_t value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t FromLinear(double value) {
  // Clamping first keeps the rounded result within 0..255, so the narrowing cast can't wrap: 0.5
  // gives about 0.7354, times 255 is 187.5, stored as 188.
  const double v = std::clamp(value, 0.0, 1.0);
  const double c = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(c * 255));
}

}  // namespace kubrant::exchange

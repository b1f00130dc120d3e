#include "kubrant/toolkit/platform/screen.h"

namespace kubrant::platform {

Rgb PaletteValueToRgb(std::uint8_t value) {
  // The 200-line monitors decode only red, green, blue and one intensity bit; bits 3 and 5
  // (the 350-line secondary colours) are not wired.
  const int v = value & 0x17;
  if (v == 6) return Rgb{0xAA, 0x55, 0x00};  // the monitor's brown, not dark yellow
  const std::uint8_t intensity = (v & 0x10) != 0 ? 0x55 : 0x00;
  auto level = [&](int bit) {
    return static_cast<std::uint8_t>(((v & bit) != 0 ? 0xAA : 0x00) + intensity);
  };
  return Rgb{level(4), level(2), level(1)};
}

Rgb TextColourToRgb(int colour) {
  // The same monitor: colour bits 0..2 are red, green and blue, bit 3 is the intensity bit.
  const int c = colour & 15;
  return PaletteValueToRgb(static_cast<std::uint8_t>((c & 7) | ((c & 8) << 1)));
}

}  // namespace kubrant::platform

#include "kubrant/toolkit/platform/font.h"

namespace kubrant::platform {

namespace font_data {
// Generated from the console fonts when the project is built (tools/fontconv).
extern const std::uint8_t kGlyphs8x8[256 * 8];
extern const std::uint8_t kGlyphs8x16[256 * 16];
}  // namespace font_data

std::span<const std::uint8_t, 8> Glyph8x8(std::uint8_t ch) {
  return std::span<const std::uint8_t, 8>(font_data::kGlyphs8x8 + ch * 8, 8);
}

std::span<const std::uint8_t, 16> Glyph8x16(std::uint8_t ch) {
  return std::span<const std::uint8_t, 16>(font_data::kGlyphs8x16 + ch * 16, 16);
}

}  // namespace kubrant::platform

/*
 * Regroups a block holding word 0 of every glyph picture, then word 1 of each, and so on, into
 * separate pictures.
 */
#include "kubrant/model/glyph_images.h"

namespace kubrant::model {

void LoadGlyphBlock(GlyphImages& glyphs, std::string_view block) {
  for (int g = 0; g < kGlyphPictures; ++g) {
    auto bytes = glyphs.picture[g].Bytes();
    for (int j = 0; j < kGlyphWords; ++j) {
      const std::size_t from = 2 * static_cast<std::size_t>(g + kGlyphPictures * j);
      const std::size_t to = 2 * static_cast<std::size_t>(j);
      // Bytes past the end of a short block become 0.
      bytes[to] = from < block.size() ? static_cast<std::uint8_t>(block[from]) : 0;
      bytes[to + 1] = from + 1 < block.size() ? static_cast<std::uint8_t>(block[from + 1]) : 0;
    }
  }
  glyphs.loaded = true;
}

}  // namespace kubrant::model

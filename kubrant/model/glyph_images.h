#pragma once
// The 121 glyph pictures (index 0..120; 0 is never shown), each an 8 x 8 picture of 18 words.
// In KUBRANT.DT1 they form one block of 2178 words stored word-major: word j of glyph g is word
// g + 121 j of the block.

#include <array>
#include <cstddef>
#include <string_view>

#include "kubrant/toolkit/platform/image_buffer.h"

namespace kubrant::model {

inline constexpr int kGlyphPictures = 121;
inline constexpr int kGlyphWords = 18;
inline constexpr std::size_t kGlyphBlockBytes = kGlyphPictures * kGlyphWords * 2;  // 4356

struct GlyphImages {
  GlyphImages() { picture.fill(platform::ImageBuffer(kGlyphWords)); }
  std::array<platform::ImageBuffer, kGlyphPictures> picture;
  bool loaded = false;  // set once the block has been read
};

// Fills every glyph from the block's bytes (exactly kGlyphBlockBytes of them; fewer leave the
// missing words 0) and marks the glyphs loaded.
void LoadGlyphBlock(GlyphImages& glyphs, std::string_view block);

}  // namespace kubrant::model

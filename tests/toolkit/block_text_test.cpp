// Block-letter text: one glyph block per character on 12 x 16-pixel places, blanks left empty.

#include <gtest/gtest.h>

#include <string>

#include "kubrant/model/block_drawing.h"
#include "kubrant/toolkit/menus.h"
#include "toolkit_fixture.h"

namespace kubrant::toolkit::testing {
namespace {

// Gives each glyph block the picture of its own character from the 8 x 8 font (glyph c - 32 is
// character c), and shape 1 no drawing, so each letter block shows as its letter alone.
void FontGlyphs(ProgramState& state, platform::Platform& platform) {
  for (int c = 33; c <= 126; ++c) {
    platform.ClearScreen();
    platform.WriteCharsAt(1, 1, std::string(1, static_cast<char>(c)), 15);
    platform.SaveRect(0, 0, 7, 7, state.glyphs.picture[static_cast<std::size_t>(c - 32)]);
  }
  state.glyphs.loaded = true;
  state.shapes.ShapeDrawing[1].clear();
  platform.ClearScreen();
}

TEST_F(Toolkit, BlockTextPutsEachLetterTwelvePixelsFurtherRight) {
  FontGlyphs(state, platform);
  WriteBlockText(state, platform, 1, 11, 37, "KUBRANT");
  const auto written = platform.GetScreen().pixels;

  platform.ClearScreen();
  const std::string text = "KUBRANT";
  for (int i = 0; i < 7; ++i) {
    model::DrawBlockAt(state, platform, 120 + 12 * i, 20, 1118 + text[static_cast<std::size_t>(i)],
                       37);
  }
  EXPECT_EQ(written, platform.GetScreen().pixels);
  // A block's glyph sits 2 pixels right of and 7 above its reference point: letter i shows at
  // x 122 + 12i, y 13.
  for (int i = 0; i < 7; ++i) {
    const auto glyph = platform::Glyph8x8(static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool ink = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
        ASSERT_EQ(written[static_cast<std::size_t>((13 + y) * 320 + 122 + 12 * i + x)], ink ? 15 : 0)
            << "letter " << i << " at " << x << "," << y;
      }
  }
}

TEST_F(Toolkit, BlockTextLeavesBlanksAndCharactersWithoutABlockEmpty) {
  FontGlyphs(state, platform);
  WriteBlockText(state, platform, 3, 2, 37, std::string("A \x01\x7f\xe9Z"));
  const auto written = platform.GetScreen().pixels;

  platform.ClearScreen();
  model::DrawBlockAt(state, platform, 12, 52, 1118 + 'A', 37);
  model::DrawBlockAt(state, platform, 12 + 5 * 12, 52, 1118 + 'Z', 37);
  EXPECT_EQ(written, platform.GetScreen().pixels);
}

}  // namespace
}  // namespace kubrant::toolkit::testing

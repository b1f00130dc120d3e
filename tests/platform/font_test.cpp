// The code page 437 character sets converted from the console fonts.

#include "kubrant/toolkit/platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

namespace kubrant::platform {
namespace {

std::vector<std::uint8_t> Rows(int height, std::uint8_t ch) {
  if (height == 8) {
    const auto g = Glyph8x8(ch);
    return {g.begin(), g.end()};
  }
  const auto g = Glyph8x16(ch);
  return {g.begin(), g.end()};
}

bool Blank(const std::vector<std::uint8_t>& rows) {
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
}

std::uint8_t Mirror(std::uint8_t b) {
  std::uint8_t m = 0;
  for (int i = 0; i < 8; ++i)
    if ((b >> i) & 1) m |= static_cast<std::uint8_t>(0x80 >> i);
  return m;
}

class BothFonts : public ::testing::TestWithParam<int> {};

TEST_P(BothFonts, FullBlockBlankAndPrintableCharacters) {
  const int h = GetParam();
  const auto block = Rows(h, 219);
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::uint8_t r) { return r == 0xFF; }));
  EXPECT_TRUE(Blank(Rows(h, 0)));
  EXPECT_TRUE(Blank(Rows(h, ' ')));
  EXPECT_TRUE(Blank(Rows(h, 255)));
  // Everything else, the symbols below 32 included, has a picture, and no two letters share one.
  for (int c = 1; c < 255; ++c) {
    if (c != ' ') {
      EXPECT_FALSE(Blank(Rows(h, static_cast<std::uint8_t>(c)))) << c;
    }
  }
  for (int c = 'A'; c < 'Z'; ++c) {
    EXPECT_NE(Rows(h, static_cast<std::uint8_t>(c)), Rows(h, static_cast<std::uint8_t>(c + 1)))
        << c;
  }
  // Half blocks: 223 the top half, 220 the bottom half.
  const auto top = Rows(h, 223), bottom = Rows(h, 220);
  EXPECT_EQ(top.front(), 0xFF);
  EXPECT_EQ(top.back(), 0x00);
  EXPECT_EQ(bottom.front(), 0x00);
  EXPECT_EQ(bottom.back(), 0xFF);
}

TEST_P(BothFonts, BoxDrawingCharactersReachTheRightEdges) {
  const int h = GetParam();
  struct Box {
    int ch;
    const char* edges;  // T top, B bottom, L left, R right
  };
  const Box boxes[] = {
      {0xB3, "TB"},   {0xB4, "TBL"},  {0xB5, "TBL"}, {0xB6, "TBL"},  {0xB7, "BL"},  {0xB8, "BL"},
      {0xB9, "TBL"},  {0xBA, "TB"},   {0xBB, "BL"},  {0xBC, "TL"},   {0xBD, "TL"},  {0xBE, "TL"},
      {0xBF, "BL"},   {0xC0, "TR"},   {0xC1, "TLR"}, {0xC2, "BLR"},  {0xC3, "TBR"}, {0xC4, "LR"},
      {0xC5, "TBLR"}, {0xC6, "TBR"},  {0xC7, "TBR"}, {0xC8, "TR"},   {0xC9, "BR"},  {0xCA, "TLR"},
      {0xCB, "BLR"},  {0xCC, "TBR"},  {0xCD, "LR"},  {0xCE, "TBLR"}, {0xCF, "TLR"}, {0xD0, "TLR"},
      {0xD1, "BLR"},  {0xD2, "BLR"},  {0xD3, "TR"},  {0xD4, "TR"},   {0xD5, "BR"},  {0xD6, "BR"},
      {0xD7, "TBLR"}, {0xD8, "TBLR"}, {0xD9, "TL"},  {0xDA, "BR"},
  };
  for (const Box& b : boxes) {
    const auto rows = Rows(h, static_cast<std::uint8_t>(b.ch));
    const std::string edges = b.edges;
    const bool left =
        std::any_of(rows.begin(), rows.end(), [](std::uint8_t r) { return (r & 0x80) != 0; });
    const bool right =
        std::any_of(rows.begin(), rows.end(), [](std::uint8_t r) { return (r & 0x01) != 0; });
    EXPECT_EQ(rows.front() != 0, edges.find('T') != std::string::npos) << std::hex << b.ch;
    EXPECT_EQ(rows.back() != 0, edges.find('B') != std::string::npos) << std::hex << b.ch;
    EXPECT_EQ(left, edges.find('L') != std::string::npos) << std::hex << b.ch;
    EXPECT_EQ(right, edges.find('R') != std::string::npos) << std::hex << b.ch;
  }
  // Single and double strokes differ: the double vertical has two columns of ink.
  const auto single = Rows(h, 0xB3), twin = Rows(h, 0xBA);
  EXPECT_EQ(single[0], single[h / 2]);
  EXPECT_NE(single[0], twin[0]);
  const auto bar = Rows(h, 0xC4);
  EXPECT_EQ(std::count(bar.begin(), bar.end(), 0xFF), 1);
  EXPECT_EQ(std::count(bar.begin(), bar.end(), 0x00), h - 1);
}

TEST_P(BothFonts, CodePage437LettersWhereOtherCodePagesDiffer) {
  const int h = GetParam();
  // 0xAF is the right guillemet, the mirror of 0xAE up to a one-column shift (code page 865 has
  // a currency sign there).
  const auto left = Rows(h, 0xAE), right = Rows(h, 0xAF);
  bool mirrored = false;
  for (const int shift : {-1, 0, 1}) {
    bool all = true;
    for (int r = 0; r < h; ++r) {
      const int m = Mirror(left[static_cast<std::size_t>(r)]);
      all = all && (shift < 0 ? (m << 1) & 0xFF : m >> shift) == right[static_cast<std::size_t>(r)];
    }
    mirrored = mirrored || all;
  }
  EXPECT_TRUE(mirrored);
  // 0x9D is the yen sign, symmetric (code page 865 has a slashed O there).
  for (std::uint8_t r : Rows(h, 0x9D)) EXPECT_EQ(Mirror(r), r);
  // 0x9B is the cent sign, whose stroke rises above the letter (not a slashed o).
  const auto cent = Rows(h, 0x9B);
  const auto o = Rows(h, 'o');
  const auto firstInk = [](const std::vector<std::uint8_t>& g) {
    return std::find_if(g.begin(), g.end(), [](std::uint8_t r) { return r != 0; }) - g.begin();
  };
  EXPECT_LT(firstInk(cent), firstInk(o));
}

INSTANTIATE_TEST_SUITE_P(Font, BothFonts, ::testing::Values(8, 16), [](const auto& info) {
  return info.param == 8 ? "Graphics8x8" : "Text8x16";
});

}  // namespace
}  // namespace kubrant::platform

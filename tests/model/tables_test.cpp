/*
 * Pins down the fixed tables and number encodings of the model, from colour arrangements and shape
 * turns to glyph storage, picture offsets and start-up values. Colour indices run in groups of six
 * for each colour number, and a block code is either a plain shape or a shape and a glyph packed
 * in decimal. SampleTransforms builds one small turn table that the shape and block code tests
 * share. Values just outside the ranges are tried too, because the lookups must answer them
 * without leaving their tables.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kubrant/model/block_codes.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/glyph_images.h"
#include "kubrant/model/pictures.h"
#include "kubrant/model/program_state.h"
#include "kubrant/model/shape_tables.h"

namespace kubrant::model {
namespace {

// Index 6 * (colour - 1) + arrangement + 1 holds one ordering of a colour's three face colours p,
// q, r. Colour 24 with arrangement 5 is 6 * 23 + 5 + 1 = 144. Index 0 stands outside the groups
// and has 00 on its three faces.
TEST(ColourTables, DigitsAndRecordsFollowTheFaceColoursAndArrangements) {
  ColourTables t;
  BuildColourTables(t);
  EXPECT_EQ(t.ColourDigits[0], "00");
  EXPECT_EQ(t.ColourDigits[9], "09");
  EXPECT_EQ(t.ColourDigits[15], "15");

  struct Case {
    int colour;
    std::array<std::string, 3> xyz;
  };
  for (const Case& c : std::initializer_list<Case>{
           {0, {"00", "00", "00"}},
           {1, {"11", "08", "15"}},    // colour 1, arrangement 0
           {37, {"01", "03", "09"}},   // colour 7: p q r
           {38, {"01", "09", "03"}},   // p r q
           {39, {"03", "01", "09"}},   // q p r
           {40, {"03", "09", "01"}},   // q r p
           {41, {"09", "01", "03"}},   // r p q
           {42, {"09", "03", "01"}},   // r q p
           {144, {"09", "12", "05"}},  // colour 24, arrangement 5
       }) {
    SCOPED_TRACE(c.colour);
    EXPECT_EQ(t.ColourRecord[c.colour].index, c.colour);
    EXPECT_EQ(t.ColourRecord[c.colour].faceText, c.xyz);
  }
  // The numeric faces follow the same order as the two-digit texts.
  EXPECT_EQ(t.ColourRecord[42].faceColour, (std::array<std::uint8_t, 3>{9, 3, 1}));
}

// A step adds 1, except that the last index of a group goes back to its first, so 42 leads to 37.
// The input 32767 matters because adding 1 to it would leave the 16-bit range.
TEST(ColourTables, NextArrangementStaysWithinItsColourNumber) {
  struct Case {
    int colour, next;
  };
  for (const Case& c : std::initializer_list<Case>{{1, 2},
                                                   {5, 6},
                                                   {6, 1},
                                                   {7, 8},
                                                   {12, 7},
                                                   {37, 38},
                                                   {42, 37},
                                                   {139, 140},
                                                   {144, 139},
                                                   // Outside the groups of six: left as it is.
                                                   {0, 0},
                                                   {145, 145},
                                                   {-1, -1},
                                                   {32767, 32767}}) {
    EXPECT_EQ(NextArrangement(static_cast<std::int16_t>(c.colour)), c.next) << c.colour;
  }
  // (c - 1) / 6 numbers the group. No step may change it, and the sixth step must land on the
  // starting index.
  for (int colour = 1; colour <= kBlockColours; ++colour) {
    std::int16_t c = static_cast<std::int16_t>(colour);
    for (int i = 0; i < 6; ++i) {
      c = NextArrangement(c);
      ASSERT_EQ((c - 1) / 6, (colour - 1) / 6) << colour;
    }
    ASSERT_EQ(c, colour);
  }
  // The first index of colour number n is 6 * (n - 1) + 1, so 7 gives 37.
  EXPECT_EQ(FirstColour(1), 1);
  EXPECT_EQ(FirstColour(7), 37);
  EXPECT_EQ(FirstColour(24), 139);
}

// Every transform first maps each shape to itself, then a few entries for shapes 2 to 5 are
// changed. DeriveTransforms must run last, because it works out column 2 from the finished column
// 1.
ShapeTables SampleTransforms() {
  ShapeTables t;
  for (int s = 1; s <= kShapeCount; ++s)
    for (int k = 1; k <= kTransformCount; ++k)
      t.ShapeTransform[s][k] = static_cast<std::int16_t>(s);
  // Column 1 turns 2 -> 3 -> 4 -> 5 -> 2 (a quarter-turn cycle); column 7 sends 2 to 9.
  t.ShapeTransform[2][1] = 3;
  t.ShapeTransform[3][1] = 4;
  t.ShapeTransform[4][1] = 5;
  t.ShapeTransform[5][1] = 2;
  t.ShapeTransform[2][7] = 9;
  // Shape 40 with the first glyph would be 40151, above the 16-bit limit of 32767.
  t.ShapeTransform[2][8] = 40;  // a shape too large to carry a glyph in 16 bits
  t.ShapeTransform[2][9] = 0;
  DeriveTransforms(t);
  return t;
}

// Three quarter turns equal one turn back, so column 2 undoes column 1: column 1 takes 5 to 2, and
// column 2 takes 2 to 5. Row 0 stays 0 throughout, which keeps an empty cell empty.
TEST(ShapeTables, DerivedColumnIsTheFirstAppliedThreeTimes) {
  ShapeTables t = SampleTransforms();
  EXPECT_EQ(t.ShapeTransform[2][2], 5);  // 2 -> 3 -> 4 -> 5
  EXPECT_EQ(t.ShapeTransform[3][2], 2);
  EXPECT_EQ(t.ShapeTransform[5][2], 4);
  EXPECT_EQ(t.ShapeTransform[7][2], 7);
  EXPECT_EQ(t.ShapeTransform[7][4], 7);
  EXPECT_EQ(t.ShapeTransform[7][6], 7);
  for (int k = 1; k <= kTransformCount; ++k) EXPECT_EQ(t.ShapeTransform[0][k], 0);
}

TEST(ShapeTables, DerivingNeverLeavesTheTableForValuesOutsideIt) {
  ShapeTables t;
  // Applying a column three times uses each result as the next row number, so 400 or -7 would
  // index outside the table. The derived entry becomes 0 instead.
  t.ShapeTransform[1][1] = 400;
  t.ShapeTransform[2][3] = -7;
  DeriveTransforms(t);
  EXPECT_EQ(t.ShapeTransform[1][2], 0);
  EXPECT_EQ(t.ShapeTransform[2][4], 0);
}

// Codes 1 to 332 are plain shapes. A glyph block is 1000 * shape + 150 + glyph with glyph 1 to
// 120, so 2151 is shape 2 with glyph 1, and transform 1 makes it 3151. Shape 0 is refused for a
// glyph block, since the remaining 151 would read as a plain shape, but a plain 2 may become 0.
TEST(BlockCodes, TransformCodeTurnsTheShapeAndKeepsTheGlyph) {
  const ShapeTables t = SampleTransforms();
  struct Case {
    int code, k, result;
  };
  for (const Case& c : std::initializer_list<Case>{
           {0, 1, 0},
           {0, 5, 0},
           {0, 9, 0},  // an empty cell stays empty
           {2, 1, 3},
           {2, 2, 5},
           {5, 1, 2},
           {2, 7, 9},
           {7, 1, 7},
           {2151, 1, 3151},
           {2151, 2, 5151},
           {2270, 7, 9270},
           {5200, 1, 2200},
           // A glyph block whose shape would become 0 or too large for 16 bits is left alone.
           {2151, 9, 2151},
           {2151, 8, 2151},
           {2, 9, 0},
           // Codes no command creates, and k outside 1..9: unchanged.
           {333, 1, 333},
           {999, 1, 999},
           {1100, 1, 1100},
           {2150, 1, 2150},
           {2271, 1, 2271},
           {32767, 1, 32767},
           {-1, 1, -1},
           {-32768, 1, -32768},
           {2, 0, 2},
           {2, 10, 2}}) {
    EXPECT_EQ(TransformCode(t, static_cast<std::int16_t>(c.code), c.k), c.result)
        << "code " << c.code << " k " << c.k;
  }
}

// Code and colour are judged separately: an unknown code loses shape and glyph but keeps its
// colour, and a colour outside 0 to 144 becomes 0 while the shape stays. For 6270 the remainder
// 270 less 150 gives glyph 120.
TEST(BlockCodes, EveryCodeAndColourLooksUpInsideTheTables) {
  struct Case {
    int code, colour;
    BlockLook look;
  };
  for (const Case& c :
       std::initializer_list<Case>{{0, 0, {0, 0, 0}},
                                   {1, 37, {1, 0, 37}},
                                   {332, 144, {332, 0, 144}},
                                   {1151, 1, {1, 1, 1}},
                                   {6270, 2, {6, 120, 2}},
                                   {3160, 7, {3, 10, 7}},
                                   {32270, 7, {32, 120, 7}},
                                   // Foreign codes draw nothing; foreign colours draw as colour 0.
                                   {333, 37, {0, 0, 37}},
                                   {1150, 37, {0, 0, 37}},
                                   {1271, 37, {0, 0, 37}},
                                   {-5, 37, {0, 0, 37}},
                                   {-32768, 1, {0, 0, 1}},
                                   {1, 145, {1, 0, 0}},
                                   {1, -1, {1, 0, 0}},
                                   {1151, 32767, {1, 1, 0}}}) {
    const BlockLook got = BlockLookOf(c.code, c.colour);
    EXPECT_EQ(got.shape, c.look.shape) << c.code;
    EXPECT_EQ(got.glyph, c.look.glyph) << c.code;
    EXPECT_EQ(got.colour, c.look.colour) << c.colour;
  }
  // Exhaustively: no 16-bit pair ever gives an index outside the tables.
  for (int code = -32768; code <= 32767; ++code) {
    // The same number serves as code and as colour, so one loop takes each argument through its
    // 65536 values. The counter is an int because a 16-bit one could not pass 32767 to end the
    // loop.
    const BlockLook l = BlockLookOf(code, code);
    ASSERT_TRUE(l.shape >= 0 && l.shape <= kShapeCount) << code;
    ASSERT_TRUE(l.glyph >= 0 && l.glyph < kGlyphPictures) << code;
    ASSERT_TRUE(l.colour >= 0 && l.colour <= kBlockColours) << code;
    // A glyph number above 0 goes exactly with the known codes beyond the plain shapes.
    ASSERT_EQ(l.glyph != 0, code > kShapeCount && IsKnownCode(code)) << code;
  }
}

TEST(GlyphImages, BlockIsStoredWordMajor) {
  std::string block(kGlyphBlockBytes, '\0');
  // Word j of glyph g is word g + 121 j: give glyph 10 the words 0x0A00 + j.
  for (int j = 0; j < kGlyphWords; ++j) {
    // The low byte of a word comes first. For glyph 10, word 0 lies at bytes 20 and 21 and word 1
    // at bytes 262 and 263, 121 words further on.
    block[2 * (10 + 121 * j)] = static_cast<char>(j);
    block[2 * (10 + 121 * j) + 1] = 0x0A;
  }
  auto glyphs = std::make_unique<GlyphImages>();
  LoadGlyphBlock(*glyphs, block);
  EXPECT_TRUE(glyphs->loaded);
  const auto bytes = glyphs->picture[10].Bytes();
  ASSERT_EQ(bytes.size(), 36u);
  for (int j = 0; j < kGlyphWords; ++j) {
    EXPECT_EQ(bytes[2 * j], j);
    EXPECT_EQ(bytes[2 * j + 1], 0x0A);
  }
  // Reading from a start one word too early or too late would put 0x0A into a neighbour's first
  // word.
  EXPECT_EQ(glyphs->picture[9].Bytes()[1], 0);
  EXPECT_EQ(glyphs->picture[11].Bytes()[1], 0);
}

// An offset is the total size of the blocks before it, so picture 1 takes 36360 bytes. The value
// for 25, one past picture 24, is the length of the whole.
TEST(Pictures, BlocksFollowEachOtherAtTheirOffsets) {
  EXPECT_EQ(PictureOffset(1), 0u);
  EXPECT_EQ(PictureOffset(2), 36360u);
  EXPECT_EQ(PictureOffset(5), 36684u);
  EXPECT_EQ(PictureOffset(8), 36720u);
  EXPECT_EQ(PictureOffset(9), 53364u);
  EXPECT_EQ(PictureOffset(12), 69952u);
  EXPECT_EQ(PictureOffset(16), 86000u);
  EXPECT_EQ(PictureOffset(20), 94208u);
  EXPECT_EQ(PictureOffset(23), 98424u);
  EXPECT_EQ(PictureOffset(24), 109948u);
  EXPECT_EQ(PictureOffset(25), kDt1Bytes);
}

TEST(ProgramState, StartsWithTheStartUpValues) {
  auto s = std::make_unique<ProgramState>();
  EXPECT_EQ(s->currentBlock.shape, 1);
  EXPECT_EQ(s->currentBlock.colour, 37);
  EXPECT_EQ(s->currentGroup, 1);
  // Group numbers start at 1, so entry 0 is not looked at.
  for (int g = 1; g <= kGroupCount; ++g) EXPECT_EQ(s->GroupColour[g], 37);
  EXPECT_EQ(s->BackgroundColour, 3);
  EXPECT_EQ(s->cursor.x + s->cursor.y + s->cursor.z, 0);
  // A screen of 320 by 200 four-bit pixels takes 32000 bytes, or 16000 words, and two more words
  // hold width and height.
  EXPECT_EQ(s->ScreenBuffer().CapacityWords(), 16002u);
  EXPECT_EQ(s->pictures[Picture::Floor].CapacityWords(), 8002u);
  EXPECT_EQ(s->highlightBar.CapacityWords(), 642u);
}

}  // namespace
}  // namespace kubrant::model

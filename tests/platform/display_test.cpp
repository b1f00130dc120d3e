// The display operations: palette, modes, lines, boxes, points, image buffers and text, checked
// on colour numbers and on the bytes of the buffers.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "kubrant/toolkit/platform/font.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"
#include "tests/support/host_files.h"
#include "tests/support/pictures.h"

namespace kubrant::platform {
namespace {

using support::QuietFrontend;

// Gives each test its own platform, already in the graphics mode. A test that needs text cells
// calls SetTextMode itself.
class DisplayTest : public ::testing::Test {
 protected:
  DisplayTest() : platform_(frontend_, HostSettings{}) { platform_.SetGraphicsMode(); }

  // Fills the screen with random colours 0 to 15 by writing the pixel array directly, so the pen
  // and the text position stay where they were. The same seed gives the same picture again, which
  // lets a test return to a known background.
  void Scribble(unsigned seed) {
    std::mt19937 random(seed);
    for (auto& p : platform_.GetScreen().pixels) p = static_cast<std::uint8_t>(random() & 15);
  }
  // The operation comes in as a function so that ErrorOf can run it and hand back its error
  // number. These tests expect 5 wherever an argument is refused, and the text says which argument
  // it was.
  static void ExpectError5(const std::function<void()>& f, const char* what) {
    EXPECT_EQ(support::ErrorOf(f), 5) << what;
  }

  // The order of these two members matters: members are constructed in the order of declaration,
  // and platform_ is built from frontend_.
  QuietFrontend frontend_;
  Platform platform_;
};

// --- palette and modes ---------------------------------------------------------------------

TEST(Palette, StandardEncodingOfSixBitValues) {
  struct Case {
    int value;
    Rgb rgb;
  };
  const Case cases[] = {
      {0, {0, 0, 0}},           {1, {0, 0, 0xAA}},        {2, {0, 0xAA, 0}},
      {4, {0xAA, 0, 0}},        {6, {0xAA, 0x55, 0}},     {7, {0xAA, 0xAA, 0xAA}},
      {16, {0x55, 0x55, 0x55}}, {20, {0xFF, 0x55, 0x55}}, {22, {0xFF, 0xFF, 0x55}},
      {23, {0xFF, 0xFF, 0xFF}}, {8, {0, 0, 0}},           {14, {0xAA, 0x55, 0}},  // bit 3 ignored
      {33, {0, 0, 0xAA}},       {63, {0xFF, 0xFF, 0xFF}}, {56, {0x55, 0x55, 0x55}},
  };
  for (const Case& c : cases) {
    const Rgb rgb = PaletteValueToRgb(static_cast<std::uint8_t>(c.value));
    EXPECT_EQ(std::tie(rgb.r, rgb.g, rgb.b), std::tie(c.rgb.r, c.rgb.g, c.rgb.b)) << c.value;
  }
}

// For text colours the bright half starts at 8, not at 16 as in palette values, so text colour 12
// and palette value 20 both give FF5555. Colour 6 is brown here too.
TEST(Palette, TextColours) {
  const std::array<std::uint32_t, 16> expected{
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) {
    const Rgb rgb = TextColourToRgb(c);
    EXPECT_EQ(static_cast<std::uint32_t>(rgb.r << 16 | rgb.g << 8 | rgb.b),
              expected[static_cast<std::size_t>(c)])
        << c;
  }
}

TEST_F(DisplayTest, GraphicsModeClearsAndGivesTheStandardPalette) {
  Scribble(1);
  // Registers and border are put out of order first, so the checks after the mode change can tell
  // a real reset from values that were never touched. Register 0 carries the border along, which
  // is then 1.
  platform_.SetPaletteRegister(11, 0);
  platform_.SetPaletteRegister(0, 1);
  platform_.SetGraphicsMode();
  const Screen& s = platform_.GetScreen();
  EXPECT_EQ(s.mode, VideoMode::Graphics);
  for (auto p : s.pixels) ASSERT_EQ(p, 0);
  // Colours 8 to 15 take the values 16 to 23, because brightness is bit 4 of a palette value.
  const std::array<std::uint8_t, 16> standard{0,  1,  2,  3,  4,  5,  6,  7,
                                              16, 17, 18, 19, 20, 21, 22, 23};
  EXPECT_EQ(s.palette, standard);
  EXPECT_EQ(s.border, 0);
}

TEST_F(DisplayTest, PaletteRegisterZeroAlsoSetsTheBorder) {
  platform_.SetPaletteRegister(0, 9);
  platform_.SetPaletteRegister(11, 0);
  EXPECT_EQ(platform_.GetScreen().palette[0], 9);
  EXPECT_EQ(platform_.GetScreen().border, 9);
  EXPECT_EQ(platform_.GetScreen().palette[11], 0);
  // A register other than 0 leaves the border alone. The value 63 is the highest one taken, as the
  // refusal of 64 below shows.
  platform_.SetPaletteRegister(5, 63);
  EXPECT_EQ(platform_.GetScreen().border, 9);
  ExpectError5([&] { platform_.SetPaletteRegister(16, 0); }, "register 16");
  ExpectError5([&] { platform_.SetPaletteRegister(-1, 0); }, "register -1");
  ExpectError5([&] { platform_.SetPaletteRegister(3, 64); }, "value 64");
}

TEST_F(DisplayTest, ClearScreenInBothModes) {
  Scribble(2);
  // Moves the text position away from row 1, column 1, so that its return there can be seen.
  platform_.WriteTextAt(5, 5, "X");
  platform_.ClearScreen();
  for (auto p : platform_.GetScreen().pixels) ASSERT_EQ(p, 0);
  EXPECT_EQ(platform_.GetScreen().textRow, 1);
  EXPECT_EQ(platform_.GetScreen().textColumn, 1);

  platform_.SetTextMode();
  platform_.WriteTextAt(3, 7, "HELLO");
  // The colours change after the text is written, so the blanks must take the colours in force at
  // the time of clearing. The attribute is 16 * background + foreground, here 16 * 1 + 14 = 0x1E.
  platform_.SetTextColour(14, 1);
  platform_.ClearScreen();
  for (const TextCell& c : platform_.GetScreen().cells) {
    ASSERT_EQ(c.character, ' ');
    ASSERT_EQ(c.attribute, 0x1E);  // blanks in the current colours
  }
  EXPECT_EQ(platform_.GetScreen().textRow, 1);
  EXPECT_EQ(platform_.GetScreen().textColumn, 1);
}

// --- lines, boxes, points ------------------------------------------------------------------

// Independent reference: each pixel along the major axis, minor coordinate the nearest; an exact
// half goes to the smaller y on a flat line, to the column of the upper end on a steep one.
std::set<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2) {
  // C++ division cuts towards zero, so the quotient is lowered by one when the signs differ and a
  // remainder is left: -7 / 2 gives -3, and this gives -4. The ceilings below are formed as minus
  // the floor of the negated value.
  auto floorDiv = [](long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
  };
  // The longer axis is stepped one pixel at a time, and a line at exactly 45 degrees counts as
  // flat.
  const bool majorX =
      std::llabs(static_cast<long long>(x2) - x1) >= std::llabs(static_cast<long long>(y2) - y1);
  // Without the exchange, the two drawing directions of a steep line would measure from different
  // ends and could place a half differently. A flat line needs none, since its halves go to the
  // smaller y whichever way it runs.
  if (!majorX && y2 < y1) {  // a steep line is measured from its upper end
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  std::set<std::pair<int, int>> out;
  const long long dx = x2 - x1, dy = y2 - y1;
  const long long n = majorX ? std::llabs(dx) : std::llabs(dy);
  // Both ends belong to the line, so n steps give n + 1 pixels. A line of a single point has n = 0
  // and skips the rounding, which would divide by zero.
  for (long long i = 0; i <= n; ++i) {
    const long long major = (majorX ? x1 : y1) + (majorX ? (dx < 0 ? -i : i) : i);
    const long long minorStart = majorX ? y1 : x1;
    const long long minorDelta = majorX ? dy : dx;
    long long minor = minorStart;
    if (n != 0 && majorX) {
      // value = minorStart + i * minorDelta / n; nearest, halves down: ceil(value - 1/2).
      const long long num = 2 * (minorStart * n + i * minorDelta) - n;
      // For the line from (0, 0) to (2, 1), i = 1 gives num = 2 * 1 - 2 = 0 and so y = 0, the half
      // going to the smaller y. At i = 2, num is 2 and y becomes 1.
      minor = -floorDiv(-num, 2 * n);
    } else if (n != 0) {
      // offset = i * |minorDelta| / n from the upper end; nearest, halves back towards it.
      const long long offset = -floorDiv(-(2 * i * std::llabs(minorDelta) - n), 2 * n);
      // The offset is rounded as a plain distance and gets its sign afterwards, so a line leaning
      // left is the exact mirror of one leaning right. From (0, 0) to (1, 2) or to (-1, 2), the
      // middle pixel is in column 0 both times.
      minor = minorStart + (minorDelta < 0 ? -offset : offset);
    }
    const int x = static_cast<int>(majorX ? major : minor);
    const int y = static_cast<int>(majorX ? minor : major);
    // Pixels off the screen are dropped only after their place is worked out. The line under test
    // must therefore keep its exact course when it is clipped, and may not start afresh from the
    // screen's edge.
    if (x >= 0 && x < Screen::kWidth && y >= 0 && y < Screen::kHeight) out.emplace(x, y);
  }
  return out;
}

// Lit means any colour but 0, so the screen has to be cleared before drawing and the line drawn in
// another colour.
std::set<std::pair<int, int>> LitPixels(const Platform& p) {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < Screen::kHeight; ++y)
    for (int x = 0; x < Screen::kWidth; ++x)
      if (p.ReadPixel(x, y) != 0) lit.emplace(x, y);
  return lit;
}

TEST_F(DisplayTest, LinesMatchTheReferenceInBothDirectionsAndClip) {
  std::mt19937 random(7);
  // The range reaches beyond the screen, and the y values are lowered by another 60 to lie between
  // -120 and 320, so lines can cross the edges on all sides.
  std::uniform_int_distribution<int> coordinate(-60, 380);
  for (int n = 0; n < 400; ++n) {
    const int x1 = coordinate(random), y1 = coordinate(random) - 60;
    const int x2 = coordinate(random), y2 = coordinate(random) - 60;
    platform_.ClearScreen();
    platform_.DrawLine(x1, y1, x2, y2, 9);
    const auto forward = LitPixels(platform_);
    ASSERT_EQ(forward, ReferenceLine(x1, y1, x2, y2)) << x1 << "," << y1 << " " << x2 << "," << y2;
    platform_.ClearScreen();
    platform_.DrawLine(x2, y2, x1, y1, 9);
    ASSERT_EQ(LitPixels(platform_), forward) << x1 << "," << y1 << " " << x2 << "," << y2;
    // Mirrored left-right, the line plots the mirror image of its pixels.
    platform_.ClearScreen();
    // Column x becomes 319 - x. This holds because neither rounding rule depends on left or right.
    platform_.DrawLine(319 - x1, y1, 319 - x2, y2, 9);
    std::set<std::pair<int, int>> mirrored;
    for (auto [x, y] : forward) mirrored.emplace(319 - x, y);
    ASSERT_EQ(LitPixels(platform_), mirrored) << x1 << "," << y1 << " " << x2 << "," << y2;
  }
  // Far-away end points stay exact and cheap.
  platform_.ClearScreen();
  // The distance between the ends is 4000000000, more than a 32-bit int can hold, so the
  // differences need a wider type. Only the 320 columns on the screen are lit.
  platform_.DrawLine(-2000000000, 100, 2000000000, 100, 3);
  EXPECT_EQ(LitPixels(platform_).size(), 320u);
  // The pen stops at the end point as given, not at the last pixel on the screen.
  EXPECT_EQ(platform_.PenPosition(), std::pair(2000000000, 100));
}

TEST_F(DisplayTest, BoxOutlineAndFilledBoxWithCornersInAnyOrder) {
  platform_.DrawBox(12, 8, 3, 2, 5);
  EXPECT_EQ(platform_.ReadPixel(3, 2), 5);
  EXPECT_EQ(platform_.ReadPixel(12, 8), 5);
  EXPECT_EQ(platform_.ReadPixel(7, 2), 5);
  EXPECT_EQ(platform_.ReadPixel(3, 5), 5);
  EXPECT_EQ(platform_.ReadPixel(7, 5), 0);  // inside stays
  // The box is 10 wide and 7 high. Two full rows give 20 pixels, and two sides without their
  // corners give 2 * 5, so 30 in all and none counted twice.
  EXPECT_EQ(LitPixels(platform_).size(), 2u * 10u + 2u * 5u);

  // The corners span columns -10 to 5 and rows 190 to 219, of which columns 0 to 5 and rows 190 to
  // 199 are on the screen.
  platform_.FillBox(5, 199 + 20, -10, 190, 6);  // clipped
  for (int y = 190; y < 200; ++y) {
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(platform_.ReadPixel(x, y), x <= 5 ? 6 : 0) << x << "," << y;
  }
  ExpectError5([&] { platform_.FillBox(0, 0, 1, 1, 16); }, "FillBox colour 16");
  ExpectError5([&] { platform_.DrawLine(0, 0, 1, 1, -1); }, "DrawLine colour -1");
}

TEST_F(DisplayTest, PointsAndThePen) {
  // Reading off the screen gives -1, which cannot be mistaken for one of the colours 0 to 15.
  EXPECT_EQ(platform_.ReadPixel(-1, 0), -1);
  EXPECT_EQ(platform_.ReadPixel(0, -1), -1);
  EXPECT_EQ(platform_.ReadPixel(320, 0), -1);
  EXPECT_EQ(platform_.ReadPixel(0, 200), -1);
  platform_.SetPixel(319, 199, 12);
  EXPECT_EQ(platform_.ReadPixel(319, 199), 12);

  Scribble(3);
  const Screen before = platform_.GetScreen();
  platform_.SetPixel(40, 50, platform_.ReadPixel(40, 50));  // the program's way of moving the pen
  EXPECT_EQ(platform_.GetScreen().pixels, before.pixels);
  EXPECT_EQ(platform_.PenPosition(), std::pair(40, 50));

  // ReadPixel gives -1 here, so SetPixel has to accept that colour for a point off the screen. On
  // the screen a bad colour is still refused, as the next check shows with 16.
  platform_.SetPixel(-3, 7, platform_.ReadPixel(-3, 7));  // clipped, but the pen goes there
  EXPECT_EQ(platform_.PenPosition(), std::pair(-3, 7));
  ExpectError5([&] { platform_.SetPixel(3, 7, 16); }, "SetPixel colour 16");
  platform_.MovePen(-5, -5);
  EXPECT_EQ(platform_.GetScreen().pixels, before.pixels);
  // A line leaves the pen at its second end point.
  platform_.DrawLine(1, 2, 3, 4, 1);
  EXPECT_EQ(platform_.PenPosition(), std::pair(3, 4));
}

TEST_F(DisplayTest, ChangesBumpTheVersion) {
  // Only growth is required, because one operation may raise the version by more than one. The
  // value is read again before each operation, so that each has to raise it by itself.
  auto version = platform_.GetScreen().version;
  platform_.DrawLine(0, 0, 5, 5, 3);
  EXPECT_GT(platform_.GetScreen().version, version);
  version = platform_.GetScreen().version;
  platform_.DrawCommands("R3");
  EXPECT_GT(platform_.GetScreen().version, version);
  version = platform_.GetScreen().version;
  platform_.WriteCharsAt(1, 1, "A", 3);
  EXPECT_GT(platform_.GetScreen().version, version);
}

// --- image buffers -------------------------------------------------------------------------

// The layout written out bit by bit: per row planes 3, 2, 1, 0 of ceil(w/8) bytes, bit 7 first.
std::vector<std::uint8_t> ReferenceSave(const Platform& p, int x0, int y0, int w, int h) {
  // A row of one plane fills whole bytes, so 13 pixels take 2 bytes and the four planes together
  // 8. With 5 rows and the 4 header bytes, the picture is 44 bytes long.
  const int slice = (w + 7) / 8;
  std::vector<std::uint8_t> out{
      static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8),
      static_cast<std::uint8_t>(h & 0xFF), static_cast<std::uint8_t>(h >> 8)};
  for (int y = 0; y < h; ++y) {
    for (int plane = 3; plane >= 0; --plane) {
      for (int k = 0; k < slice; ++k) {
        std::uint8_t b = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = 8 * k + bit;
          // Columns beyond the width leave their bits 0, so the unused end of the last byte is
          // part of the comparison as well.
          if (x < w && ((p.ReadPixel(x0 + x, y0 + y) >> plane) & 1))
            b |= static_cast<std::uint8_t>(0x80 >> bit);
        }
        out.push_back(b);
      }
    }
  }
  return out;
}

TEST_F(DisplayTest, SaveRectWritesTheExactPlanarLayout) {
  Scribble(4);
  for (auto [w, h] : {std::pair(1, 1), std::pair(8, 3), std::pair(13, 5), std::pair(320, 200),
                      std::pair(17, 2)}) {
    // Pictures are taken from the bottom right corner of the screen, which tests the last row and
    // column. It also makes most widths start inside a byte, as 13 does at x = 307.
    const int x0 = 320 - w, y0 = 200 - h;
    ImageBuffer buffer(ImageBuffer::WordsFor(w, h));  // exactly enough
    platform_.SaveRect(x0, y0, x0 + w - 1, y0 + h - 1, buffer);
    const auto expected = ReferenceSave(platform_, x0, y0, w, h);
    // A picture is 4 + 4 * slice * h bytes, an even number, so a buffer of exactly enough words
    // has no byte left over.
    ASSERT_EQ(buffer.Bytes().size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.Bytes().begin()))
        << w << "x" << h;
  }
}

TEST_F(DisplayTest, SaveRectWithCornersInAnyOrderGivesTheSameBuffer) {
  Scribble(5);
  // The four buffers get the same capacity, because the comparison runs over the full length of
  // the first one.
  ImageBuffer a(ImageBuffer::WordsFor(21, 9)), b(a.CapacityWords()), c(a.CapacityWords()),
      d(a.CapacityWords());
  platform_.SaveRect(30, 40, 50, 48, a);
  platform_.SaveRect(50, 40, 30, 48, b);  // right to left
  platform_.SaveRect(50, 48, 30, 40, c);
  platform_.SaveRect(30, 48, 50, 40, d);
  EXPECT_EQ(a.Width(), 21);
  EXPECT_EQ(a.Height(), 9);
  for (const ImageBuffer* other : {&b, &c, &d}) {
    EXPECT_TRUE(std::equal(a.Bytes().begin(), a.Bytes().end(), other->Bytes().begin()));
  }
}

TEST_F(DisplayTest, SaveRectRefusesOffScreenAndSmallBuffers) {
  ImageBuffer big(ImageBuffer::WordsFor(320, 200));
  // Corners are inclusive, so 319 and 199 are the last ones accepted. Unlike drawing, saving does
  // not clip: a picture cut short would no longer have the size asked for.
  ExpectError5([&] { platform_.SaveRect(0, 0, 320, 10, big); }, "x2 = 320");
  ExpectError5([&] { platform_.SaveRect(-1, 0, 10, 10, big); }, "x1 = -1");
  ExpectError5([&] { platform_.SaveRect(0, 0, 10, 200, big); }, "y2 = 200");
  // A picture of 16 by 4 takes 4 + 4 * 2 * 4 = 36 bytes, or 18 words, and this buffer has 17.
  ImageBuffer small(ImageBuffer::WordsFor(16, 4) - 1);
  ExpectError5([&] { platform_.SaveRect(0, 0, 15, 3, small); }, "one word short");
  EXPECT_EQ(small.Width(), 0);  // nothing written
}

TEST_F(DisplayTest, PutImageReplaceDrawsTheSavedPicture) {
  Scribble(6);
  const Screen original = platform_.GetScreen();
  ImageBuffer buffer(ImageBuffer::WordsFor(37, 11));
  platform_.SaveRect(5, 6, 41, 16, buffer);
  // With the screen cleared, the picture can come only from the buffer.
  platform_.ClearScreen();
  platform_.PutImage(200, 150, buffer, RasterOp::Replace);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 37; ++x)
      ASSERT_EQ(platform_.ReadPixel(200 + x, 150 + y), original.Pixel(5 + x, 6 + y));
  EXPECT_EQ(platform_.ReadPixel(237, 150), 0);  // nothing beyond the width
  EXPECT_EQ(platform_.ReadPixel(199, 150), 0);
  EXPECT_EQ(platform_.ReadPixel(200, 161), 0);
}

TEST_F(DisplayTest, PutImageXorTwiceRestoresTheScreen) {
  Scribble(7);
  const Screen picture = platform_.GetScreen();
  ImageBuffer buffer(ImageBuffer::WordsFor(320, 200));
  platform_.SaveRect(0, 0, 319, 199, buffer);
  // The second scribble puts different colours under the picture, so each pixel checks a true
  // combination of two values.
  Scribble(8);
  const Screen before = platform_.GetScreen();
  platform_.PutImage(0, 0, buffer, RasterOp::Xor);
  for (std::size_t i = 0; i < before.pixels.size(); ++i) {
    ASSERT_EQ(platform_.GetScreen().pixels[i], before.pixels[i] ^ picture.pixels[i]) << i;
  }
  platform_.PutImage(0, 0, buffer, RasterOp::Xor);
  EXPECT_EQ(platform_.GetScreen().pixels, before.pixels);

  // A part whose width is not a multiple of 8, at a place that is not either.
  ImageBuffer part(ImageBuffer::WordsFor(19, 7));
  // By now the screen is back to its earlier state, so this part holds the top left corner of
  // `before` and can be checked against it.
  platform_.SaveRect(0, 0, 18, 6, part);
  platform_.PutImage(101, 93, part, RasterOp::Xor);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 19; ++x)
      ASSERT_EQ(platform_.ReadPixel(101 + x, 93 + y),
                before.Pixel(101 + x, 93 + y) ^ before.Pixel(x, y));
  // Column 120 is 101 + 19, the first one to the right of the part. The spare bits in the last
  // byte of each row must not reach it.
  EXPECT_EQ(platform_.ReadPixel(120, 93), before.Pixel(120, 93));
  platform_.PutImage(101, 93, part, RasterOp::Xor);
  EXPECT_EQ(platform_.GetScreen().pixels, before.pixels);
}

TEST_F(DisplayTest, LoweredWidthReadsTheRowsWithTheShorterSliceLength) {
  Scribble(9);
  ImageBuffer buffer(ImageBuffer::WordsFor(24, 6));
  platform_.SaveRect(0, 0, 23, 5, buffer);
  // Only the header changes, and the bytes stay as saved. Rows of 24 pixels were 12 bytes long,
  // but with width 8 they are read as 4 bytes each, so row 1 begins at data byte 4, still inside
  // the first saved row.
  buffer.SetWidth(8);
  platform_.ClearScreen();
  platform_.PutImage(50, 60, buffer, RasterOp::Replace);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(platform_.ReadPixel(50 + x, 60 + y), support::PixelOf(buffer, x, y))
          << x << "," << y;
    }
    EXPECT_EQ(platform_.ReadPixel(58, 60 + y), 0);
  }

  // A picture in a colour whose four planes agree comes out as a clean left part of itself
  // (other colours mix the planes of neighbouring slices).
  for (const int colour : {15, 0}) {
    // The background colour ^ 7 is 8 for 15 and 7 for 0, so it differs from the picture and would
    // show any pixel drawn too far.
    platform_.FillBox(0, 0, 319, 199, colour ^ 7);
    platform_.FillBox(0, 0, 23, 5, colour);
    // Saving writes a fresh header, so the width is 24 again before it is lowered to 16. The data
    // bytes are now all 0xFF or all 0, so however they are cut into rows, the colour comes out the
    // same.
    platform_.SaveRect(0, 0, 23, 5, buffer);
    buffer.SetWidth(16);
    platform_.FillBox(0, 0, 319, 199, colour ^ 7);
    platform_.PutImage(10, 10, buffer, RasterOp::Replace);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(platform_.ReadPixel(10 + x, 10 + y), colour) << x << "," << y;
    }
    EXPECT_EQ(platform_.ReadPixel(26, 10), colour ^ 7);
    EXPECT_EQ(platform_.ReadPixel(10, 16), colour ^ 7);
  }
}

TEST_F(DisplayTest, PutImageRefusesPicturesOffTheScreenOrLongerThanTheBuffer) {
  ImageBuffer buffer(ImageBuffer::WordsFor(16, 10));
  platform_.SaveRect(0, 0, 15, 9, buffer);
  // The last place where the picture fits: 304 + 15 = 319 and 190 + 9 = 199. One step further is
  // refused outright, with no part of the picture drawn at the edge.
  EXPECT_NO_THROW(platform_.PutImage(304, 190, buffer, RasterOp::Replace));
  ExpectError5([&] { platform_.PutImage(305, 0, buffer, RasterOp::Replace); }, "x + w - 1 = 320");
  ExpectError5([&] { platform_.PutImage(0, 191, buffer, RasterOp::Xor); }, "y + h - 1 = 200");
  ExpectError5([&] { platform_.PutImage(-1, 0, buffer, RasterOp::Replace); }, "x = -1");
  // Ten rows of 8 bytes and the header fill the 84 bytes of the buffer, and an eleventh row would
  // need 92. The height in the header is therefore checked against the capacity before the rows
  // are read.
  buffer.SetHeight(11);  // a header promising more rows than the buffer holds
  ExpectError5([&] { platform_.PutImage(0, 0, buffer, RasterOp::Replace); },
               "rows beyond the buffer");
  ImageBuffer empty;
  ExpectError5([&] { platform_.PutImage(0, 0, empty, RasterOp::Replace); }, "no header");
  // Two words are just enough for the header, so this is the smallest buffer that can be put.
  ImageBuffer zero(2);  // width and height 0: nothing to draw
  EXPECT_NO_THROW(platform_.PutImage(0, 0, zero, RasterOp::Replace));
}

// --- text ----------------------------------------------------------------------------------

// The cell's pixels are the glyph in `ink` on `paper`.
void ExpectGlyphInCell(const Platform& p, int row, int column, std::uint8_t ch, int ink,
                       int paper) {
  // Rows and columns count from 1 and a cell is 8 by 8 pixels, so column 39 begins at x = 304.
  // Each glyph byte is one pixel row with bit 7 at the left. A failed ASSERT here leaves only this
  // helper, and the calling test goes on.
  const auto glyph = Glyph8x8(ch);
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx) {
      const bool set = (glyph[static_cast<std::size_t>(gy)] >> (7 - gx)) & 1;
      ASSERT_EQ(p.ReadPixel(8 * (column - 1) + gx, 8 * (row - 1) + gy), set ? ink : paper)
          << "char " << int(ch) << " at " << gx << "," << gy;
    }
}

TEST_F(DisplayTest, WriteTextAtInTheGraphicsModeDrawsWhiteOnColourZero) {
  // The screen is filled with colour 4 so that the paper, colour 0, has to be drawn and is not
  // merely left over.
  platform_.FillBox(0, 0, 319, 199, 4);
  platform_.WriteTextAt(3, 39, "AB");
  ExpectGlyphInCell(platform_, 3, 39, 'A', 15, 0);
  ExpectGlyphInCell(platform_, 3, 40, 'B', 15, 0);
  EXPECT_EQ(platform_.ReadPixel(8 * 37 + 7, 16), 4);  // the cell before is untouched
  EXPECT_EQ(platform_.GetScreen().textRow, 3);
  // Column 41 is a waiting state: the wrap happens when the next character arrives. It can be
  // reached only by writing, since asking for column 41 directly is refused below.
  EXPECT_EQ(platform_.GetScreen().textColumn, 41);  // just after the last character
  platform_.WriteLine("C");                         // the next character wraps to the next line
  ExpectGlyphInCell(platform_, 4, 1, 'C', 15, 0);
  // The C is written on row 4 after the wrap, and the end of the line then moves on to row 5.
  EXPECT_EQ(platform_.GetScreen().textRow, 5);
  EXPECT_EQ(platform_.GetScreen().textColumn, 1);
  ExpectError5([&] { platform_.WriteTextAt(1, 41, "x"); }, "column 41 in the graphics mode");
  ExpectError5([&] { platform_.WriteTextAt(0, 1, "x"); }, "row 0");
  ExpectError5([&] { platform_.WriteTextAt(26, 1, "x"); }, "row 26");
}

TEST_F(DisplayTest, TextModeCellsTakeTheCurrentColours) {
  platform_.SetTextMode();
  platform_.SetTextColour(14, 1);
  platform_.WriteTextAt(2, 79, "OK");
  EXPECT_EQ(platform_.GetScreen().Cell(2, 79).character, 'O');
  EXPECT_EQ(platform_.GetScreen().Cell(2, 80).character, 'K');
  EXPECT_EQ(platform_.GetScreen().Cell(2, 80).attribute, 0x1E);
  // Foregrounds 16 to 31 are the colours 0 to 15 with blinking, which is bit 7 of the attribute.
  // Here 18 gives colour 2, and with background 4 the cell holds 0x80 + 0x40 + 0x02.
  platform_.SetTextColour(16 + 2, 4);  // blinking green on red
  platform_.WriteTextAt(10, 1, "b");
  EXPECT_EQ(platform_.GetScreen().Cell(10, 1).attribute, 0x80 | 0x42);
  ExpectError5([&] { platform_.WriteTextAt(1, 81, "x"); }, "column 81");
  ExpectError5([&] { platform_.SetTextColour(32, 0); }, "foreground 32");
}

TEST_F(DisplayTest, WriteLineScrollsOnlyWhenItMustAndTheBottomRightCellIsSafe) {
  platform_.SetTextMode();
  platform_.WriteTextAt(1, 1, "top");
  // The eightieth character leaves the position just beyond the last column. If the wrap came at
  // once, the screen would scroll here and the word in row 1 would be lost.
  platform_.WriteTextAt(25, 1, std::string(80, '='));  // fills the last line: no scroll
  EXPECT_EQ(platform_.GetScreen().Cell(1, 1).character, 't');
  EXPECT_EQ(platform_.GetScreen().Cell(25, 80).character, '=');
  platform_.WriteTextAt(24, 1, "x");
  platform_.WriteLine("");      // to row 25
  platform_.WriteLine("last");  // past the bottom: everything moves up one row
  // The scroll comes from the line end after the last word, not from its letters. What was in row
  // 25 is now in 24 and what was in 24 is in 23, while row 1 shows the blank row that was below
  // it.
  EXPECT_EQ(platform_.GetScreen().Cell(1, 1).character, ' ');
  EXPECT_EQ(platform_.GetScreen().Cell(23, 1).character, 'x');
  EXPECT_EQ(platform_.GetScreen().Cell(24, 1).character, 'l');
  EXPECT_EQ(platform_.GetScreen().Cell(25, 1).character, ' ');
  EXPECT_EQ(platform_.GetScreen().textRow, 25);
  EXPECT_EQ(platform_.GetScreen().textColumn, 1);
}

TEST_F(DisplayTest, HideTextCursorLastsUntilTheNextModeChange) {
  platform_.SetTextMode();
  EXPECT_TRUE(platform_.GetScreen().textCursorVisible);
  platform_.HideTextCursor();
  EXPECT_FALSE(platform_.GetScreen().textCursorVisible);
  // Going through the graphics mode is what brings the cursor back, with no separate call to show
  // it.
  platform_.SetGraphicsMode();
  platform_.SetTextMode();
  EXPECT_TRUE(platform_.GetScreen().textCursorVisible);
}

TEST_F(DisplayTest, WriteCharsAtInBothAttributeForms) {
  platform_.FillBox(0, 0, 319, 199, 3);
  platform_.WriteTextAt(20, 20, "");  // the text position, which WriteCharsAt leaves alone
  // Without bit 7: set pixels in the colour, clear ones 0.
  platform_.WriteCharsAt(2, 5, "K", 12);
  ExpectGlyphInCell(platform_, 2, 5, 'K', 12, 0);
  // With bit 7: set pixels exclusive-or-ed, clear ones left as they are.
  platform_.WriteCharsAt(4, 5, "K", 128 + 12);
  ExpectGlyphInCell(platform_, 4, 5, 'K', 3 ^ 12, 3);
  platform_.WriteCharsAt(4, 5, "K", 128 + 12);  // and drawn again, gone
  // With ink and paper both 3, this only asks that the whole cell has colour 3, whatever the glyph
  // looks like.
  ExpectGlyphInCell(platform_, 4, 5, ' ', 3, 3);
  // Colour is the attribute mod 128 (and a pixel holds four bits).
  platform_.WriteCharsAt(6, 1, "\xDB", 64 + 9);
  ExpectGlyphInCell(platform_, 6, 1, 0xDB, 9, 0);
  EXPECT_EQ(platform_.GetScreen().textRow, 20);
  EXPECT_EQ(platform_.GetScreen().textColumn, 20);
  ExpectError5([&] { platform_.WriteCharsAt(1, 41, "x", 1); }, "column 41");
  ExpectError5([&] { platform_.WriteCharsAt(1, 1, "x", 256); }, "attribute 256");
}

// --- the clip -----------------------------------------------------------------------------

TEST_F(DisplayTest, InsideTheClipEveryOperationDrawsWhatItDrawsWithoutItAndNothingOutside) {
  // A picture 13 pixels wide, so its rows end inside a byte, laid at odd places.
  Scribble(3);
  // The picture needs 4 + 21 * 8 = 172 bytes, or 86 words, so 400 words are ample.
  ImageBuffer picture(400);
  platform_.SaveRect(0, 0, 12, 20, picture);
  // Each entry is drawn twice, once free and once clipped, so it must do the same both times. What
  // it depends on, such as a random generator or the starting pen position, it has to set up
  // itself.
  const std::pair<const char*, std::function<void(Platform&)>> operations[] = {
      {"lines",
       [](Platform& p) {
         // The generator is created inside the function, so both runs start from the same seed and
         // draw the same lines.
         std::mt19937 random(11);
         std::uniform_int_distribution<int> far(-500, 800);
         for (int i = 0; i < 60; ++i)
           p.DrawLine(far(random), far(random), far(random), far(random), i & 15);
         // These two lines pass through the screen with a very slight slope. If clipping moved an
         // end point and rounded it, the steps to the next row or column would shift.
         p.DrawLine(-2000000000, 90, 2000000000, 93, 4);
         p.DrawLine(100, -2000000000, 103, 2000000000, 5);
       }},
      {"boxes and points",
       [](Platform& p) {
         p.DrawBox(30, 20, 200, 150, 9);
         p.FillBox(-10, 40, 150, 60, 12);
         for (int i = 0; i < 300; i += 3) p.SetPixel(i, i / 2, i & 15);
       }},
      {"drawing commands",
       [](Platform& p) {
         // The first run leaves the pen elsewhere, and the test restores only the pixels, so the
         // start is set again here.
         p.MovePen(40, 150);
         p.DrawCommands(
             "C3 R40 E20 M+7,-31 U9 H13 G5 M+13,+2 BR3 NL9 D4 C9 M200,20 M+5,+17 S9 R7 E3 "
             "S4 A1 R10 U7 A2 M+3,-5 A3 R9 TA30 R14 TA0 F6");
       }},
      {"pictures",
       [&picture](Platform& p) {
         p.PutImage(3, 7, picture, RasterOp::Replace);
         p.PutImage(101, 95, picture, RasterOp::Replace);
         p.PutImage(105, 99, picture, RasterOp::Xor);
         // The last place where 13 by 21 pixels fit, ending at column 319 and row 199. Pictures
         // must lie on the screen even when a clip is set.
         p.PutImage(307, 179, picture, RasterOp::Xor);
       }},
      {"text",
       [](Platform& p) {
         // The word covers columns 72 to 127 and rows 88 to 95, so the first clip, starting at
         // (100, 90), cuts through the middle of a letter.
         p.WriteCharsAt(12, 10, "CLIPPED", 14);
         p.WriteCharsAt(12, 12, "xor", 128 + 7);
         p.WriteTextAt(13, 11, "WHITE");
       }},
      {"clear", [](Platform& p) { p.ClearScreen(); }},
  };
  // Each clip is left, top, right and bottom, with the edges included. It may reach beyond the
  // screen or lie entirely off it.
  const std::array<std::array<int, 4>, 7> clips{{{100, 90, 140, 110},
                                                 {400, 10, 500, 50},  // lets nothing through
                                                 {0, 0, 319, 199},
                                                 {103, 97, 103, 97},  // one pixel
                                                 {-50, -50, 60, 40},  // cut to the screen
                                                 {300, 170, 400, 300},
                                                 {85, 100, 87, 199}}};
  for (const auto& [what, draw] : operations) {
    for (const auto& c : clips) {
      Scribble(5);
      const auto before = platform_.GetScreen().pixels;
      draw(platform_);
      const auto whole = platform_.GetScreen().pixels;
      // Only the pixels go back to the scribbled start, so the clipped run draws over the same
      // background. This matters for exclusive-or, whose result depends on what was there.
      platform_.GetScreen().pixels = before;
      platform_.SetClip(c[0], c[1], c[2], c[3]);
      draw(platform_);
      // The clip must be lifted before the next round, or the free run there would be clipped as
      // well and the two pictures would agree for the wrong reason.
      platform_.ResetClip();
      for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
          // Inside the clip the pixel has to equal the free drawing, and outside it the
          // background, so drawing too little and drawing too much both fail.
          const bool inside = x >= c[0] && x <= c[2] && y >= c[1] && y <= c[3];
          const std::size_t i = static_cast<std::size_t>(y * Screen::kWidth + x);
          ASSERT_EQ(platform_.GetScreen().pixels[i], inside ? whole[i] : before[i])
              << what << " clip " << c[0] << "," << c[1] << " " << c[2] << "," << c[3] << " at "
              << x << "," << y;
        }
      }
    }
  }
  EXPECT_TRUE(platform_.GetScreen().clip.Whole());
}

TEST_F(DisplayTest, AFillStopsAtTheClipsEdges) {
  platform_.ClearScreen();
  platform_.SetClip(50, 50, 60, 55);
  platform_.MovePen(55, 52);
  // Fills with colour 4 up to a border of colour 15. No pixel has colour 15, so nothing but the
  // clip can stop the fill.
  platform_.DrawCommands("P4,15");
  platform_.ResetClip();
  int filled = 0;
  for (int y = 0; y < Screen::kHeight; ++y)
    for (int x = 0; x < Screen::kWidth; ++x) filled += platform_.ReadPixel(x, y) == 4;
  // Columns 50 to 60 and rows 50 to 55 are 11 by 6 pixels, the edges of the clip included.
  EXPECT_EQ(filled, 11 * 6);
  EXPECT_EQ(platform_.ReadPixel(50, 50), 4);
  EXPECT_EQ(platform_.ReadPixel(60, 55), 4);
  // Started outside the clip, it does nothing.
  platform_.SetClip(0, 0, 10, 10);
  // The pen may stand outside the clip, and moving it there is not an error.
  platform_.MovePen(100, 100);
  platform_.DrawCommands("P6,15");
  platform_.ResetClip();
  EXPECT_EQ(platform_.ReadPixel(100, 100), 0);
}

}  // namespace
}  // namespace kubrant::platform

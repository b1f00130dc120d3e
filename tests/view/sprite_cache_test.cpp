// Drawing a block from its kept sprite gives exactly what running its filled-in drawing string
// gives: the same pixels (also where the block is cut by the screen's edges), the same pen and
// the same drawing colour afterwards; strings a sprite cannot stand for are run every time.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "kubrant/model/block_drawing.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/draw_interpreter.h"
#include "tests/support/shipped_data.h"
#include "tests/view/view_fixture.h"

namespace kubrant::model {
namespace {

// The colour fields filled in by hand, as a second opinion.
std::string Filled(const std::string& drawing, const ColourRecordEntry& record) {
  std::string s = drawing;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == 'X' || s[i] == 'Y' || s[i] == 'Z') {
      const std::string& t = record.faceText[static_cast<std::size_t>(s[i] - 'X')];
      s[i] = t[0];
      s[i + 1] = t[1];
      ++i;
    }
  }
  return s;
}

class SpriteCache : public view_testing::ViewTest {
 protected:
  SpriteCache() : reference_(frontend_, settings_) { reference_.SetGraphicsMode(); }

  // Both screens get the same scribble, pen and drawing state.
  void Prepare(unsigned seed, std::string_view stateCommands = "") {
    std::mt19937 random(seed);
    for (auto& p : platform_.GetScreen().pixels) p = static_cast<std::uint8_t>(random() & 15);
    reference_.GetScreen().pixels = platform_.GetScreen().pixels;
    const std::string start = "C" + std::to_string(seed % 16) + " " + std::string(stateCommands);
    platform_.DrawCommands(start);
    reference_.DrawCommands(start);
  }
  // Draws the block through DrawBlockAt and its filled-in string on the reference, and compares.
  void ExpectSame(int shape, int colour, int px, int py) {
    const std::string filled =
        Filled(state_->shapes.ShapeDrawing[static_cast<std::size_t>(shape)],
               state_->colours.ColourRecord[static_cast<std::size_t>(colour)]);
    bool refusedHere = false;
    bool refusedThere = false;
    try {
      DrawBlockAt(*state_, platform_, px, py, shape, colour);
    } catch (const platform::PlatformError&) {
      refusedHere = true;
    }
    try {
      reference_.MovePen(px, py);
      if (!filled.empty()) reference_.DrawCommands(filled);
    } catch (const platform::PlatformError&) {
      refusedThere = true;
    }
    ASSERT_EQ(refusedHere, refusedThere) << shape << " " << colour << " at " << px << "," << py;
    ASSERT_EQ(platform_.GetScreen().pixels, reference_.GetScreen().pixels)
        << shape << " " << colour << " at " << px << "," << py;
    ASSERT_EQ(platform_.PenPosition(), reference_.PenPosition()) << shape << " " << colour;
    ASSERT_EQ(platform_.DrawState().Colour(), reference_.DrawState().Colour()) << shape;
    ASSERT_EQ(platform_.DrawState().Scale(), reference_.DrawState().Scale()) << shape;
    ASSERT_EQ(platform_.DrawState().AngleDegrees(), reference_.DrawState().AngleDegrees());
  }

  platform::Platform reference_;
};

// Inside the screen, and cut by each edge and corner.
constexpr std::pair<int, int> kPlaces[] = {{150, 100}, {-8, 100},  {310, 100}, {150, 5},
                                           {150, 205}, {-10, -5},  {315, 203}, {10, 198},
                                           {299, 13},  {-400, 50}, {150, -300}};

TEST_F(SpriteCache, SyntheticStringsGiveTheSamePixelsPenAndColour) {
  const std::vector<std::string> strings = {
      view_testing::BoxDrawing(),
      "CX0 R5 NU3 CY0 F2 BM+3,-4 CZ0 G2 H1 E1 L3 D2",  // N, B and relative M
      "R5 CX0 U2",                                     // draws in the colour set before the string
      "CX0 R5 BM200,50 R2",                            // an absolute move
      "CX0 R5 P9,11",                                  // a fill reads the screen
      "CX0 S8 R5 S4",                                  // scale changed, changed back
      "CX0 A1 R5",                                     // a turn that stays
      "CX0 TA45 R6 TA0 U2",
      "CX0 BR150 R5",   // further from its start than a sprite reaches
      "CX0 R3 Q",       // a fault after drawing
      "C 5 R2 CY0 D1",  // a colour with a blank before its number
  };
  // Which of them a sprite stands for.
  const std::vector<bool> kept = {true,  true,  false, false, false, false,
                                  false, false, false, false, true};
  ASSERT_EQ(kept.size(), strings.size());
  for (std::size_t i = 0; i < strings.size(); ++i) {
    state_->shapes.ShapeDrawing[static_cast<std::size_t>(7 + i)] = strings[i];
    for (int colour : {0, 37, 42, 144}) {
      for (int round = 0; round < 2;
           ++round) {  // the first draw makes the sprite, the second uses it
        for (auto [px, py] : kPlaces) {
          Prepare(static_cast<unsigned>(i * 100 + colour + px + round));
          ExpectSame(static_cast<int>(7 + i), colour, px, py);
        }
      }
      const BlockSprite& sprite =
          state_->blockDrawing.sprites[7 + i].byColour[static_cast<std::size_t>(colour)];
      EXPECT_EQ(sprite.kind == BlockSprite::Kind::Made, kept[i]) << strings[i];
    }
  }
}

TEST_F(SpriteCache, NotUsedWhenTheScreenDrawsAtAnotherScaleOrAngle) {
  for (const char* stateCommands : {"S8", "A2", "TA30", "S2 A1"}) {
    for (int round = 0; round < 2; ++round) {
      Prepare(3, stateCommands);
      ExpectSame(1, 37, 150, 100);
    }
  }
}

TEST_F(SpriteCache, FollowsAChangedDrawingString) {
  Prepare(1);
  ExpectSame(1, 37, 150, 100);
  state_->shapes.ShapeDrawing[1] = "CY0 R9 CZ0 U4";
  Prepare(2);
  ExpectSame(1, 37, 150, 100);
}

TEST_F(SpriteCache, ShippedShapesInEveryColourArrangement) {
  const std::filesystem::path shipped = support::ShippedData();
  if (!std::filesystem::exists(shipped / "KUBRANT.DT2")) GTEST_SKIP() << "no KUBRANT.DT2";
  platform::Platform files(frontend_, support::HeadlessOn(shipped));
  shell::LoadShapeTables(*state_, files);
  std::mt19937 random(8);
  for (int shape = 1; shape <= kShapeCount; ++shape) {
    for (int colour : {0, 1 + static_cast<int>(random() % 144), 139}) {
      for (int round = 0; round < 2; ++round) {
        const auto [px, py] = kPlaces[random() % std::size(kPlaces)];
        Prepare(static_cast<unsigned>(shape + colour + round));
        ExpectSame(shape, colour, px, py);
      }
      EXPECT_EQ(state_->blockDrawing.sprites[static_cast<std::size_t>(shape)]
                    .byColour[static_cast<std::size_t>(colour)]
                    .kind,
                BlockSprite::Kind::Made)
          << "shipped shape " << shape << " is always run";
    }
  }
}

}  // namespace
}  // namespace kubrant::model

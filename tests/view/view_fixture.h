#pragma once
// A graphics-mode platform on the headless frontend with a program state whose tables and
// pictures the tests make themselves: a synthetic shape table (every shape a solid box) and small
// solid pictures of known colours, so a test can tell every picture apart by colour number.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "kubrant/model/pictures.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/model_blocks.h"
#include "tests/support/pictures.h"

namespace kubrant::view_testing {

using support::SolidPicture;

// The synthetic block: a solid box 17 pixels wide and 15 high whose bottom-left pixel is the
// reference point, the front's ten rows in face colour X, the five rows above in Y and the last
// column in Z, so neighbours to the right, above and in front overlap it as real cubes do.
inline constexpr int kBoxWidth = 17;
inline constexpr int kBoxHeight = 15;
inline std::string BoxDrawing() {
  std::string s;
  for (int row = 0; row < kBoxHeight; ++row) {
    s += row < 10 ? "CX0" : "CY0";
    s += " R15 CZ0 BR1 R0 BU1 BL16 ";
  }
  return s;
}

// Screen colour of box pixel (dx, dy) (dy 0 the bottom row) for faces X, Y, Z.
inline int BoxColour(int dx, int dy, int x, int y, int z) {
  if (dx == kBoxWidth - 1) return z;
  return dy < 10 ? x : y;
}

// Picture colours the tests tell apart.
inline constexpr int kCursorColour = 9;
inline constexpr int kFloorCursorEmptyColour = 10;
inline constexpr int kFloorCursorOccupiedColour = 12;
inline constexpr int kMiniMapCursorColour = 13;
inline constexpr int kOccupiedDotColour = 4;
inline constexpr int kEmptyDotColour = 5;
inline constexpr int kFloorColour = 2;
inline constexpr int kGlyphColour = 6;

class ViewTest : public ::testing::Test {
 protected:
  ViewTest()
      : frontend_(settings_, platform::ScriptPlayer()),
        platform_(frontend_, settings_),
        state_(std::make_unique<ProgramState>()) {
    platform_.SetGraphicsMode();
    model::BuildColourTables(state_->colours);
    const std::string box = BoxDrawing();
    for (int s = 1; s <= model::kShapeCount; ++s) state_->shapes.ShapeDrawing[s] = box;
    auto& pictures = state_->pictures;
    SolidPicture(pictures[model::Picture::Cursor3D], 16, 13, kCursorColour);
    SolidPicture(pictures[model::Picture::FloorCursorEmpty], 16, 13, kFloorCursorEmptyColour);
    SolidPicture(pictures[model::Picture::FloorCursorOccupied], 16, 13, kFloorCursorOccupiedColour);
    SolidPicture(pictures[model::Picture::MiniMapCursor], 2, 2, kMiniMapCursorColour);
    SolidPicture(pictures[model::Picture::OccupiedDot], 2, 2, kOccupiedDotColour);
    SolidPicture(pictures[model::Picture::EmptyDot], 2, 2, kEmptyDotColour);
    SolidPicture(pictures[model::Picture::Floor], 320, 100, kFloorColour);
    // Glyph g is an 8 x 8 square of colour kGlyphColour; glyph 10 alone is a 4 x 2 bar, so a
    // test can tell which glyph was put.
    for (int g = 1; g < model::kGlyphPictures; ++g) {
      SolidPicture(state_->glyphs.picture[g], 8, 8, kGlyphColour);
    }
    SolidPicture(state_->glyphs.picture[10], 4, 2, kGlyphColour);
    state_->glyphs.loaded = true;
  }

  int Pixel(int x, int y) const { return platform_.GetScreen().Pixel(x, y); }
  const auto& Pixels() const { return platform_.GetScreen().pixels; }
  void Fill(int colour) {
    platform_.FillBox(0, 0, platform::Screen::kWidth - 1, platform::Screen::kHeight - 1, colour);
  }
  // Writes a cell and keeps the column counts, as the editing commands do.
  void Put(int x, int y, int z, int code, int colour = 37) {
    support::PutBlock(state_->model, x, y, z, code, colour);
  }

  platform::HostSettings settings_;
  platform::HeadlessFrontend frontend_;
  platform::Platform platform_;
  std::unique_ptr<ProgramState> state_;
};

}  // namespace kubrant::view_testing

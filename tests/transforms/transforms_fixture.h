#pragma once
// The editor fixture with what the range work draws: range-cell markers (an outlined cube and a
// top variant in colours of their own), and the three sub-menu pictures as solid panels. Shape s
// turns into a different shape under every transform column, so a block that skipped its
// TransformCode, or went through the wrong column, shows.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/panels.h"
#include "kubrant/shell/main_loop.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/transforms/box_order.h"
#include "kubrant/transforms/range_marking.h"
#include "tests/editing/editor_fixture.h"
#include "tests/support/headless.h"

namespace kubrant::transforms::testing {

using editing::testing::CountsMatchTheGrid;
namespace keys = editing::testing::keys;

inline constexpr int kMarkerColour = 12;
inline constexpr int kMarkerTopColour = 14;
inline constexpr int kRotateMenuColour = 1;
inline constexpr int kFlipMenuColour = 2;
inline constexpr int kExtrudeMenuColour = 4;

struct Position {
  int x, y, z;
};

// Column k of shape s: a shape no other column gives.
constexpr int Turned(int s, int k) { return (s - 1 + 30 * k) % model::kShapeCount + 1; }

struct Transforms : editing::testing::Editor {
  Transforms() {
    for (int s = 1; s <= model::kShapeCount; ++s)
      for (int k = 1; k <= model::kTransformCount; ++k)
        state.shapes.ShapeTransform[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] =
            static_cast<std::int16_t>(Turned(s, k));
    using model::Picture;
    auto& p = state.pictures;
    platform.ClearScreen();
    platform.DrawBox(0, 0, 17, 15, kMarkerColour);
    platform.DrawLine(0, 5, 12, 5, kMarkerColour);
    platform.SaveRect(0, 0, 17, 15, p[Picture::RangeMarker]);
    platform.ClearScreen();
    platform.DrawBox(0, 0, 17, 14, kMarkerTopColour);
    platform.SaveRect(0, 0, 17, 14, p[Picture::RangeMarkerTop]);
    // Sub-menus reach from their position down past the exit row.
    Solid(p[Picture::RotateMenu], 96, 96, kRotateMenuColour);
    Solid(p[Picture::FlipMenu], 96, 72, kFlipMenuColour);
    Solid(p[Picture::ExtrudeMenu], 112, 72, kExtrudeMenuColour);
    platform.ClearScreen();
    model::RedrawAll(state, platform);
    model::ShowCellUnderCursor(state, platform);
    model::ShowCoordinates(state, platform);
  }

  // One main-loop step for a key: the command read, the cursor hidden, the command carried out,
  // the cursor and the status shown again.
  void MainLoopKey(const std::string& key) {
    frontend.steps.push_front([key](platform::Keyboard& kb, platform::Mouse&) { kb.Push(key); });
    const int command = toolkit::ReadCommand(state, platform);
    shell::MainLoopStep(state, platform, command);
  }
  // The cursor placed as the main loop would leave it, its cell and coordinates on the panels.
  void AtShown(int x, int y, int z) {
    At(x, y, z);
    model::ShowCellUnderCursor(state, platform);
    model::ShowCoordinates(state, platform);
  }
  // The range menu's panel taken off again, leaving the screen the menu saved.
  void WithoutTheMenu() {
    platform.PutImage(0, 0, state.underMenuSave, platform::RasterOp::Replace);
  }

  void Anchor(int x, int y, int z) {
    state.range.anchor = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                          static_cast<std::int16_t>(z)};
  }
  // A marked box as a range command finds it: the pre-marking save taken, the display drawn
  // from the low corner out, the screen saved by the menu.
  void Marked(int x1, int y1, int z1, int x2, int y2, int z2) {
    platform.SaveRect(0, 0, 319, 199, state.preMarkingSave);
    for (auto& column : state.range.floorMarker) column.fill(0);
    Anchor(x1, y1, z1);
    At(x1, y1, z1);
    ToggleSingleCell(state, platform, x1, y1, z1);
    for (int x = x1; x < x2; ++x) ExtendRange(state, platform, toolkit::kCommandRight);
    for (int y = y1; y < y2; ++y) ExtendRange(state, platform, toolkit::kCommandUp);
    for (int z = z1; z < z2; ++z) ExtendRange(state, platform, toolkit::kCommandPgUp);
    ShowRangeSizes(state, platform);
    platform.SaveRect(0, 0, 319, 199, state.underMenuSave);
  }

  std::vector<std::uint8_t> Screen() const { return {Pixels().begin(), Pixels().end()}; }
  // The colours other than the panel's greys in text cells (row, c1..c2).
  std::vector<int> InkIn(int row, int c1, int c2) const {
    std::vector<int> inks;
    for (int y = 8 * (row - 1); y < 8 * row; ++y)
      for (int x = 8 * (c1 - 1); x < 8 * c2; ++x) {
        const int c = Pixel(x, y);
        if (c == 7 || c == 8) continue;  // the panel and its bottom edge
        bool seen = false;
        for (int i : inks) seen = seen || i == c;
        if (!seen) inks.push_back(c);
      }
    return inks;
  }

  // The screen a saved image holds, drawn on a platform of its own.
  static std::vector<std::uint8_t> ScreenOf(const platform::ImageBuffer& saved) {
    support::QuietFrontend quiet;
    platform::Platform other(quiet, platform::HostSettings{});
    other.SetGraphicsMode();
    other.PutImage(0, 0, saved, platform::RasterOp::Replace);
    const auto& pixels = other.GetScreen().pixels;
    return {pixels.begin(), pixels.end()};
  }
  // Two screens equal but for the cell-under-cursor window and the coordinate and size readouts,
  // which follow the cursor.
  static ::testing::AssertionResult SameBesideTheReadouts(const std::vector<std::uint8_t>& a,
                                                          const std::vector<std::uint8_t>& b) {
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        if (x >= 38 && x <= 56 && y >= 24 && y <= 40) continue;
        if (x >= 272 && y >= 176) continue;
        const auto i = static_cast<std::size_t>(320 * y + x);
        if (a[i] != b[i])
          return ::testing::AssertionFailure() << "differ at (" << x << ", " << y << ")";
      }
    return ::testing::AssertionSuccess();
  }
  // True when the screen shows the pre-marking screen with exactly the display of the box
  // between the anchor and the cursor: taking that display off, one x-layer at a time, gives the
  // pre-marking screen back, once the side-map dots (which no x-layer holds) are off too. The
  // display is put back on afterwards.
  ::testing::AssertionResult ShowsExactlyTheRange() {
    const Box box = RangeBox(state);
    const auto toggle = [&] {
      for (int x = box.low[0]; x <= box.high[0]; ++x) ToggleRangeLayer(state, platform, Axis::X, x);
      for (int z = box.low[2]; z <= box.high[2]; ++z)
        for (int y = box.low[1]; y <= box.high[1]; ++y) {
          const model::DotPosition at = model::SideDot(z, y);
          platform.PutImage(at.x, at.y, state.pictures[model::Picture::MiniMapCursor],
                            platform::RasterOp::Xor);
        }
    };
    toggle();
    auto result = SameBesideTheReadouts(Screen(), ScreenOf(state.preMarkingSave));
    toggle();
    return result;
  }
  void ExpectSizes(int sx, int sy, int sz) {
    EXPECT_EQ(state.range.sizeX, sx);
    EXPECT_EQ(state.range.sizeY, sy);
    EXPECT_EQ(state.range.sizeZ, sz);
  }
  void ExpectCorners(Position anchor, Position cursor) {
    EXPECT_EQ(state.range.anchor.x, anchor.x);
    EXPECT_EQ(state.range.anchor.y, anchor.y);
    EXPECT_EQ(state.range.anchor.z, anchor.z);
    EXPECT_EQ(state.cursor.x, cursor.x);
    EXPECT_EQ(state.cursor.y, cursor.y);
    EXPECT_EQ(state.cursor.z, cursor.z);
  }

  model::Cell Cell(int x, int y, int z) const { return model::CellAt(state.model, x, y, z); }
  void Put(int x, int y, int z, int code, int colour = 37) { Editor::Put(x, y, z, code, colour); }
  int ColumnCount(int x, int z) const {
    return state.model.counts
        .ColumnCounts[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)];
  }
};

}  // namespace kubrant::transforms::testing

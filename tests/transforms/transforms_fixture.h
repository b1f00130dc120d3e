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

namespace kubrant::transforms::testing {

using editing::testing::CountsMatchTheGrid;
namespace keys = editing::testing::keys;

inline constexpr int kMarkerColour = 12;
inline constexpr int kMarkerTopColour = 14;
inline constexpr int kRotateMenuColour = 1;
inline constexpr int kFlipMenuColour = 2;
inline constexpr int kExtrudeMenuColour = 4;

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
  // The editing screen as the main loop leaves it, cursor shown.
  void ShowAsMainLoop() {
    model::ToggleCursor(state, platform);
    model::ShowCellUnderCursor(state, platform);
    model::ShowCoordinates(state, platform);
  }

  void Anchor(int x, int y, int z) {
    state.range.anchor = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                          static_cast<std::int16_t>(z)};
  }
  // A marked box as the range menu would see it: the pre-marking save taken, its display drawn.
  void Marked(int x1, int y1, int z1, int x2, int y2, int z2) {
    platform.SaveRect(0, 0, 319, 199, state.preMarkingSave);
    for (auto& column : state.range.floorMarker) column.fill(0);
    Anchor(x1, y1, z1);
    At(x1, y2, z2);
    for (int x = x1; x <= x2; ++x) ToggleRangeLayer(state, platform, Axis::X, x);
    At(x2, y2, z2);
    platform.SaveRect(0, 0, 319, 199, state.underMenuSave);
  }

  std::vector<std::uint8_t> Screen() const {
    return {Pixels().begin(), Pixels().end()};
  }
  // The colours other than the panel grey in text cells (row, c1..c2).
  std::vector<int> InkIn(int row, int c1, int c2) const {
    std::vector<int> inks;
    for (int y = 8 * (row - 1); y < 8 * row; ++y)
      for (int x = 8 * (c1 - 1); x < 8 * c2; ++x) {
        const int c = Pixel(x, y);
        if (c == 7) continue;
        bool seen = false;
        for (int i : inks) seen = seen || i == c;
        if (!seen) inks.push_back(c);
      }
    return inks;
  }

  model::Cell Cell(int x, int y, int z) const { return model::CellAt(state.model, x, y, z); }
  void Put(int x, int y, int z, int code, int colour = 37) {
    Editor::Put(x, y, z, code, colour);
  }
  int ColumnCount(int x, int z) const {
    return state.model.counts.ColumnCounts[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)];
  }
};

}  // namespace kubrant::transforms::testing

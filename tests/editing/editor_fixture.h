#pragma once
// The editor's operations on a real Platform over a paced test frontend, with small tables and
// pictures made here so that every pixel a test looks at is known:
//
// - shape s draws the outline of a 12 x 10 box from its reference point, its bottom in face
//   colour X, its right side in Y, its top and left side in Z; shape 17, the erase silhouette,
//   draws the same box, so blanking in colour 0 takes any block away;
// - group 3 holds the five shapes 41..45, every other group g twelve shapes from 100 + g; the
//   alternate of shape s is s + 1, and shape 332 has none (0);
// - the pictures are solid rectangles of distinct colours; the picker picture shows its marker on
//   shape 1, as the shipped one does.
//
// Input comes as a quick typist gives it, through the paced frontend of tests/support.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kubrant/model/background.h"
#include "kubrant/model/block_drawing.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/editing.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/main_loop.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/keys.h"
#include "tests/support/model_blocks.h"
#include "tests/support/paced_frontend.h"
#include "tests/support/pictures.h"

namespace kubrant::editing::testing {

using support::InputRanOut;
using support::PacedFrontend;

namespace keys = support::keys;

inline constexpr int kFloorColour = 3;
inline constexpr int kMenuColour = 13;
inline constexpr int kPickerColour = 7;
inline constexpr int kDialogColour = 7;
inline constexpr int kOccupiedDotColour = 12;
inline constexpr int kEmptyDotColour = 8;

struct Editor : ::testing::Test {
  Editor() : platform(frontend, platform::HostSettings{}) {
    platform.SetGraphicsMode();
    platform.SetPaletteRegister(11, 0);
    toolkit::ToggleHighlight(state, platform, 0, 0, 0);
    platform.ClearScreen();
    model::BuildColourTables(state.colours);
    MakeShapes();
    MakePictures();
    platform.ClearScreen();
    state.BackgroundColour = 7;
    model::ApplyBackground(state, platform);
    model::RedrawAll(state, platform);
  }

  void MakeShapes() {
    auto& s = state.shapes;
    for (int n = 1; n <= model::kShapeCount; ++n) {
      s.ShapeDrawing[static_cast<std::size_t>(n)] = "CX1 R11 CY1 U9 CZ1 L11 D9";
      s.AlternateShape[static_cast<std::size_t>(n)] =
          static_cast<std::int16_t>(n == model::kShapeCount ? 0 : n + 1);
      for (int k = 1; k <= model::kTransformCount; ++k)
        s.ShapeTransform[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)] =
            static_cast<std::int16_t>(n);
    }
    for (int g = 1; g <= model::kGroupCount; ++g) {
      const auto gi = static_cast<std::size_t>(g);
      s.GroupIcon[gi] = static_cast<std::int16_t>(g == 1 ? 1 : 100 + g);
      s.GroupSize[gi] = static_cast<std::int16_t>(g == 3 ? 5 : 12);
      for (int i = 1; i <= s.GroupSize[gi]; ++i)
        s.GroupShapes[gi][static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(g == 1   ? i
                                      : g == 3 ? 40 + i
                                               : 100 + g + i);
    }
  }

  // A w x h picture of one colour.
  static void Solid(platform::ImageBuffer& buffer, int w, int h, int colour) {
    if (!support::SolidPicture(buffer, w, h, colour))
      ADD_FAILURE() << "a " << w << " x " << h << " picture does not fit its buffer";
  }

  void MakePictures() {
    using model::Picture;
    auto& p = state.pictures;
    Solid(p[Picture::Cursor3D], 10, 10, 5);
    Solid(p[Picture::FloorCursorEmpty], 12, 6, 6);
    Solid(p[Picture::FloorCursorOccupied], 12, 6, 9);
    Solid(p[Picture::MiniMapCursor], 2, 2, 15);
    Solid(p[Picture::OccupiedDot], 2, 2, kOccupiedDotColour);
    Solid(p[Picture::EmptyDot], 2, 2, kEmptyDotColour);
    Solid(p[Picture::PickerSelection], 16, 8, 15);
    Solid(p[Picture::MainMenu], 176, 184, kMenuColour);
    Solid(p[Picture::ColourDialog], 320, 72, kDialogColour);
    Solid(p[Picture::Floor], 320, 100, kFloorColour);
    // The picker as shipped: group icons, the shapes of group 1 in colour 37, the marker on
    // shape 1.
    platform.ClearScreen();
    platform.FillBox(0, 0, 319, 103, kPickerColour);
    for (int i = 1; i <= 10; ++i)
      model::DrawBlockAt(state, platform, 23 * (i - 1) + 39, 28, state.shapes.GroupIcon[i], 37);
    for (int i = 1; i <= 12; ++i) model::DrawBlockAt(state, platform, 23 * (i - 1) + 39, 89, i, 37);
    platform.PutImage(37, 75, p[Picture::PickerSelection], platform::RasterOp::Xor);
    platform.SaveRect(0, 0, 319, 103, p[Picture::ShapePicker]);
    // Glyph g: an 8 x 8 picture whose top row is colour g mod 16.
    for (int g = 1; g < model::kGlyphPictures; ++g) {
      platform.ClearScreen();
      platform.DrawLine(0, 0, 7, 0, g % 16);
      platform.SaveRect(0, 0, 7, 7, state.glyphs.picture[static_cast<std::size_t>(g)]);
    }
    state.glyphs.loaded = true;
  }

  // Input steps.
  void Keys(std::initializer_list<std::string> keyTexts) { frontend.Keys(keyTexts); }
  void Repeat(const std::string& key, int n) {
    for (int i = 0; i < n; ++i) Keys({key});
  }
  // A mouse driver from now on, with buttons held as the steps set them.
  void WithMouse() {
    state.settings.mousePresent = 1;
    platform.GetMouse().present = true;
  }
  void Buttons(int mask) {
    frontend.steps.push_back([mask](platform::Keyboard&, platform::Mouse& m) { m.buttons = mask; });
  }
  void Then(std::function<void()> check) { frontend.Then(std::move(check)); }

  // Runs an operation that waits for input; true when it returned before the input ran out.
  template <typename Operation>
  bool Run(Operation&& operation) {
    try {
      operation();
    } catch (const InputRanOut&) {
      return false;
    }
    return frontend.steps.empty();
  }

  // The main menu run on the steps so far; the command it gives.
  int Menu() {
    int command = -1;
    EXPECT_TRUE(Run([&] { command = shell::MainMenu(state, platform); }))
        << "the menu kept waiting";
    return command;
  }

  void Put(int x, int y, int z, int code, int colour) {
    support::PutBlock(state.model, x, y, z, code, colour);
  }
  // The editing screen as the main loop leaves it between commands, cursor shown.
  void ShowAsMainLoop() {
    model::ToggleCursor(state, platform);
    model::ShowCellUnderCursor(state, platform);
    model::ShowCoordinates(state, platform);
  }
  void At(int x, int y, int z) {
    state.cursor = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                    static_cast<std::int16_t>(z)};
  }
  model::Cell CellAt(int x, int y, int z) const { return model::CellAt(state.model, x, y, z); }
  std::uint8_t Pixel(int x, int y) const { return platform.GetScreen().Pixel(x, y); }
  const auto& Pixels() const { return platform.GetScreen().pixels; }
  // Error sounds played so far (each is the same few tones).
  std::size_t ErrorSounds() const { return frontend.tones.size() / TonesPerErrorSound(); }
  static std::size_t TonesPerErrorSound();

  PacedFrontend frontend;
  platform::Platform platform;
  ProgramState state;
};

// The tones of one error sound, measured on a platform of its own.
inline std::size_t Editor::TonesPerErrorSound() {
  static const std::size_t tones = [] {
    PacedFrontend quiet;
    platform::Platform p(quiet, platform::HostSettings{});
    model::ErrorSound(p);
    return quiet.tones.size();
  }();
  return tones;
}

// True when every counter equals the number of occupied cells it stands for.
inline ::testing::AssertionResult CountsMatchTheGrid(const model::Model& m) {
  for (int x = 0; x < model::kGridWidth; ++x)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int z = 0; z < model::kGridDepth; ++z) {
        int front = 0, side = 0;
        for (int i = 0; i < model::kGridDepth; ++i) front += model::CellAt(m, x, y, i).Occupied();
        for (int i = 0; i < model::kGridWidth; ++i) side += model::CellAt(m, i, y, z).Occupied();
        if (m.counts.ColumnCounts[x][z] != model::CountColumn(m, x, z))
          return ::testing::AssertionFailure() << "ColumnCounts[" << x << "][" << z << "]";
        if (m.counts.FrontCounts[x][y] != front)
          return ::testing::AssertionFailure() << "FrontCounts[" << x << "][" << y << "]";
        if (m.counts.SideCounts[z][y] != side)
          return ::testing::AssertionFailure() << "SideCounts[" << z << "][" << y << "]";
      }
  return ::testing::AssertionSuccess();
}

}  // namespace kubrant::editing::testing

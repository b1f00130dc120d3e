// After every edit the editing view is the view a full redraw draws, pixel for pixel: random
// edit sequences in random models, each step held against a full redraw of the same grid on a
// second screen, with the shipped data and with synthetic shapes of all sizes; the pictures the
// old repair got wrong; and the fall-back to a full redraw.

#include "kubrant/model/view_repair.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kubrant/model/background.h"
#include "kubrant/model/block_drawing.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/panels.h"
#include "kubrant/shell/main_loop.h"
#include "kubrant/toolkit/input_reader.h"
#include "tests/support/model_blocks.h"
#include "tests/support/pictures.h"
#include "tests/support/random_model.h"
#include "tests/support/shipped_data.h"

namespace kubrant::model {
namespace {

using namespace toolkit;  // command codes

enum class Data { Shipped, Synthetic };

// Shapes whose pixels follow no plan: filled boxes of many sizes, some reaching left of or below
// the reference point, some with a stroke far off, some whose height is a colour digit.
std::string SyntheticShape(int s) {
  const int w = 3 + s % 23;
  const int h = 2 + (s / 5) % 19;
  std::string d = "BM" + std::string(s % 3 == 0 ? "-2" : "+0") + "," + (s % 4 == 0 ? "+3" : "+0");
  for (int row = 0; row < h; ++row) {
    d += row % 3 == 0 ? " CX0" : row % 3 == 1 ? " CY0" : " C11";
    d += " R" + std::to_string(w) + " BU1 BL" + std::to_string(w);
  }
  if (s % 7 == 0) d += " CZ0 BM+30,-20 R9 G4";
  if (s % 5 == 0) d += " CZ0 UX0";
  return d;
}

struct Editor {
  explicit Editor(Data data) {
    platform::Platform& p = *screen.platform;
    ProgramState& s = *screen.state;
    p.SetPaletteRegister(11, 0);
    if (data == Data::Shipped) {
      loaded = support::LoadShippedTables(s, p) &&
               std::filesystem::exists(support::ShippedData() / "KUBRANT.DT1");
    } else {
      for (int n = 1; n <= kShapeCount; ++n) {
        s.shapes.ShapeDrawing[static_cast<std::size_t>(n)] = SyntheticShape(n);
        s.shapes.AlternateShape[static_cast<std::size_t>(n)] =
            static_cast<std::int16_t>(n % kShapeCount + 1);
      }
      auto& pictures = s.pictures;
      support::SolidPicture(pictures[Picture::Floor], 320, 100, 2);
      support::SolidPicture(pictures[Picture::OccupiedDot], 3, 3, 4);  // overlapping neighbours
      support::SolidPicture(pictures[Picture::Cursor3D], 16, 13, 9);
      support::SolidPicture(pictures[Picture::FloorCursorEmpty], 16, 13, 10);
      support::SolidPicture(pictures[Picture::FloorCursorOccupied], 16, 13, 12);
      support::SolidPicture(pictures[Picture::MiniMapCursor], 2, 2, 13);
      for (int g = 1; g < kGlyphPictures; ++g) {
        support::SolidPicture(s.glyphs.picture[static_cast<std::size_t>(g)], 1 + g % 8, 1 + g % 7,
                              g % 16);
      }
      s.glyphs.loaded = true;
      loaded = true;
    }
    s.BackgroundColour = 7;
    ApplyBackground(s, p);
  }
  ProgramState& State() { return *screen.state; }
  platform::Platform& Platform() { return *screen.platform; }

  support::ShippedScreen screen;
  bool loaded = false;
};

class ViewRepair : public ::testing::TestWithParam<Data> {
 protected:
  ViewRepair() : edited_(GetParam()) { full_.platform->SetPaletteRegister(11, 0); }
  void SetUp() override {
    if (!edited_.loaded) GTEST_SKIP() << "no shipped data files";
  }

  ProgramState& state() { return edited_.State(); }
  platform::Platform& platform() { return edited_.Platform(); }

  // The editing screen as the main loop starts it: the whole view, then the cursor.
  void Start(const Model& model) {
    state().model = model;
    RedrawAll(state(), platform());
    ShowCursorAndStatus();
  }
  void ShowCursorAndStatus() {
    ToggleCursor(state(), platform());
    ShowCellUnderCursor(state(), platform());
    ShowCoordinates(state(), platform());
  }
  // One command through the main loop, which hides the cursor while it runs.
  void Command(int code) { shell::MainLoopStep(state(), platform(), code); }
  void At(int x, int y, int z) {
    ToggleCursor(state(), platform());
    state().cursor = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      static_cast<std::int16_t>(z)};
    ShowCursorAndStatus();
  }
  void Place(int x, int y, int z, int shape, int colour) {
    ToggleCursor(state(), platform());
    state().currentBlock = {static_cast<std::int16_t>(shape), static_cast<std::int16_t>(colour)};
    ShowCurrentBlock(state(), platform());
    ShowCursorAndStatus();
    At(x, y, z);
    Command(kCommandEnter);
  }

  // The screen with the cursor hidden against a full redraw of the same model on a second
  // screen, and the counters against the grid. The redraw runs on the same state (so each shape's
  // sprites are made once), which is put back as it was afterwards.
  ::testing::AssertionResult MatchesAFullRedraw() {
    Model truth = state().model;
    for (auto& row : truth.counts.FrontCounts) row.fill(0);
    for (auto& row : truth.counts.SideCounts) row.fill(0);
    for (auto& row : truth.counts.ColumnCounts) row.fill(0);
    for (int z = 0; z < kGridDepth; ++z)
      for (int y = 0; y < kGridHeight; ++y)
        for (int x = 0; x < kGridWidth; ++x)
          if (CellAt(truth, x, y, z).Occupied()) AddCounts(truth, x, y, z);
    const OccupancyCounts& counts = state().model.counts;
    if (counts.ColumnCounts != truth.counts.ColumnCounts ||
        counts.FrontCounts != truth.counts.FrontCounts ||
        counts.SideCounts != truth.counts.SideCounts) {
      return ::testing::AssertionFailure() << "the counters differ from the grid";
    }
    ToggleCursor(state(), platform());
    const auto view = std::make_unique<DrawnView>(state().drawnView);
    const Cell shown = state().shownBlock;
    platform::Platform& full = *full_.platform;
    full.SetPaletteRegister(0, platform().GetScreen().palette[0]);
    RedrawAll(state(), full);
    state().drawnView = *view;
    state().shownBlock = shown;
    const platform::Screen& a = platform().GetScreen();
    const platform::Screen& b = full.GetScreen();
    int differing = 0;
    std::string first;
    for (int y = 0; y < platform::Screen::kHeight && a.pixels != b.pixels; ++y) {
      for (int x = 0; x < platform::Screen::kWidth; ++x) {
        if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
        if (differing++ == 0) {
          first = std::to_string(x) + "," + std::to_string(y) + " shows " +
                  std::to_string(a.Pixel(x, y)) + " for " + std::to_string(b.Pixel(x, y));
        }
      }
    }
    ToggleCursor(state(), platform());
    if (differing > 0) {
      return ::testing::AssertionFailure() << differing << " pixels differ, first " << first;
    }
    if (a.palette != b.palette) return ::testing::AssertionFailure() << "the palette differs";
    return ::testing::AssertionSuccess();
  }

  Editor edited_;
  support::ShippedScreen full_;  // where the full redraws go
};

TEST_P(ViewRepair, EveryStepOfRandomEditingEqualsAFullRedraw) {
  std::mt19937 random(GetParam() == Data::Shipped ? 31 : 32);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Blocks of some forty shapes in eight colours, so the run draws much and makes few sprites
  // (every shape in every colour is a sprite of its own to make, on both screens).
  std::vector<int> shapes{1, 2, 3, 4, 5, 6};
  while (shapes.size() < 40) shapes.push_back(1 + below(kShapeCount));
  std::vector<int> colours;
  while (colours.size() < 8) colours.push_back(1 + below(144));
  auto shape = [&] { return shapes[static_cast<std::size_t>(below(40))]; };
  auto colour = [&] { return colours[static_cast<std::size_t>(below(8))]; };
  Model model;
  for (int i = 0; i < 450; ++i) {
    const int x = below(18), y = below(11), z = below(18);
    // Some on the glyph-carrying shapes, so typing, swapping and picking up meet them.
    support::PutBlock(model, x, y, z,
                      i % 10 == 0 ? (1 + below(6)) * 1000 + 151 + below(120) : shape(), colour());
  }
  Start(model);
  ASSERT_TRUE(MatchesAFullRedraw());
  const int moves[] = {kCommandUp,   kCommandDown, kCommandLeft, kCommandRight,
                       kCommandPgUp, kCommandPgDn, kCommandHome};
  for (int step = 0; step < 300; ++step) {
    const int pick = below(100);
    std::string what;
    if (pick < 25) {
      what = "place";
      Place(below(18), below(11), below(18), shape(), colour());
    } else if (pick < 35) {
      what = "type";
      if (below(2) == 0) Place(below(18), below(11), below(18), 1 + below(6), colour());
      Command(kGlyphKeyFirst + below(kGlyphKeyLast - kGlyphKeyFirst + 1));
    } else if (pick < 55) {
      what = "erase";
      if (below(3) != 0) At(below(18), below(11), below(18));
      Command(kCommandErase);
    } else if (pick < 63) {
      what = "cycle the arrangement";
      Command(kCommandCycleArrangement);
    } else if (pick < 71) {
      what = "swap the shape";
      Command(kCommandSwapCellShape);
    } else if (pick < 75) {
      what = "pick up, swap the current shape";
      Command(kCommandPickUp);
      Command(kCommandSwapCurrentShape);
    } else if (pick < 90) {
      what = "move";
      Command(moves[below(7)]);
    } else {
      // Any cells changed at once, as undo or a range command may change them, counters left
      // behind: the repair puts the counters right as well.
      what = "change cells";
      ToggleCursor(state(), platform());
      const int n = 1 + below(below(4) == 0 ? 60 : 6);
      for (int i = 0; i < n; ++i) {
        const int kind = below(6);
        const int code = kind == 0   ? 0
                         : kind == 1 ? 500  // a foreign code: counted, drawn as nothing
                         : kind == 2 ? (1 + below(6)) * 1000 + 151 + below(120)
                                     : shape();
        // A colour no command makes is drawn as colour 0.
        const int c = code == 0 ? 0 : below(20) == 0 ? 145 : colour();
        SetCell(state().model, below(18), below(11), below(18), static_cast<std::int16_t>(code),
                static_cast<std::int16_t>(c));
      }
      RepairView(state(), platform());
      ShowCursorAndStatus();
    }
    ASSERT_TRUE(MatchesAFullRedraw()) << "step " << step << ": " << what;
  }
}

// The pictures the old repair left wrong until a full redraw.
TEST_P(ViewRepair, TheFartherBlocksTopStaysBehindTheNearerBlocksSide) {
  Start(Model{});
  Place(5, 1, 4, 1, 37);
  Place(5, 0, 5, 1, 80);
  EXPECT_TRUE(MatchesAFullRedraw());
}

TEST_P(ViewRepair, ANewFloorMarkStaysUnderTheBlockInFrontToTheRight) {
  Model model;
  support::PutBlock(model, 6, 0, 4, 1, 37);
  Start(model);
  Place(5, 2, 5, 1, 80);  // column (5, 5) was empty: its mark is new
  EXPECT_TRUE(MatchesAFullRedraw());
}

TEST_P(ViewRepair, ErasingShowsTheFloorAndTheNeighboursSides) {
  Model model;
  for (const auto& [x, y, z] :
       {std::array{4, 0, 5}, {5, 0, 6}, {5, 1, 6}, {5, 0, 5}, {6, 0, 5}, {5, 0, 4}, {4, 1, 5}})
    support::PutBlock(model, x, y, z, 1, 37 + x + z);
  Start(model);
  At(5, 0, 5);
  Command(kCommandErase);
  EXPECT_TRUE(MatchesAFullRedraw());
  At(5, 0, 6);
  Command(kCommandErase);
  EXPECT_TRUE(MatchesAFullRedraw());
}

TEST_P(ViewRepair, ABlockWhosePixelsCannotBeBoundedIsRedrawnWhole) {
  // A fill reads the screen, so its block cannot be redrawn inside a clip: with one in the view
  // every repair is a full redraw, and once it is gone the repair is exact again.
  state().shapes.ShapeDrawing[300] = "C11 R8 U8 L8 D8 BE2 P5,11";
  Model model;
  support::PutBlock(model, 9, 2, 9, 1, 37);
  Start(model);
  Place(8, 2, 10, 300, 50);
  EXPECT_TRUE(MatchesAFullRedraw());
  Place(9, 3, 9, 2, 60);
  EXPECT_TRUE(MatchesAFullRedraw());
  At(8, 2, 10);
  Command(kCommandErase);
  EXPECT_TRUE(MatchesAFullRedraw());
  Place(10, 2, 8, 3, 70);
  EXPECT_TRUE(MatchesAFullRedraw());
}

TEST_P(ViewRepair, AnUnboundedBlockLeftAsItWasIsRedrawnWholeToo) {
  // A fill redrawn inside a rectangle that misses its seed would not fill there: a change
  // behind the box, away from its seed, is a full redraw as well.
  state().shapes.ShapeDrawing[300] = "C11 R8 U8 L8 D8 BE2 P5,11";
  state().shapes.ShapeDrawing[301] = "C4 R3 U3 L3 D3";
  Model model;
  support::PutBlock(model, 8, 2, 10, 300, 50);
  Start(model);
  Place(8, 2, 11, 301, 60);
  EXPECT_TRUE(MatchesAFullRedraw());
}

TEST_P(ViewRepair, NothingChangedDrawsNothingAndAFreshScreenIsRedrawnWhole) {
  Model model = [] {
    std::mt19937 random(8);
    return support::RandomModel(random, 200);
  }();
  Start(model);
  ToggleCursor(state(), platform());
  const auto before = platform().GetScreen().pixels;
  RepairView(state(), platform());
  EXPECT_EQ(platform().GetScreen().pixels, before);
  // A screen the view knows nothing of (here, one that was cleared behind its back) is drawn
  // whole at the first repair.
  state().drawnView.known = false;
  platform().ClearScreen();
  RepairView(state(), platform());
  ShowCursorAndStatus();
  EXPECT_TRUE(MatchesAFullRedraw());
}

INSTANTIATE_TEST_SUITE_P(Data, ViewRepair, ::testing::Values(Data::Shipped, Data::Synthetic),
                         [](const ::testing::TestParamInfo<Data>& info) {
                           return info.param == Data::Shipped ? "Shipped" : "Synthetic";
                         });

}  // namespace
}  // namespace kubrant::model

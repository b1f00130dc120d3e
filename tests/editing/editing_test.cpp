// The single-cell editing commands: what they store, what they draw and count, and that every
// refusal changes nothing but plays the error sound.

#include "kubrant/model/editing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "kubrant/model/block_codes.h"
#include "kubrant/model/block_drawing.h"
#include "kubrant/model/panels.h"

namespace kubrant::editing::testing {
namespace {

using model::ProjectX;
using model::ProjectY;

// Everything a refused command must leave as it was.
struct Snapshot {
  model::Model model;
  CurrentBlock current;
  Cursor3D cursor;
  std::array<std::uint8_t, 64000> pixels;

  explicit Snapshot(const Editor& e)
      : model(e.state.model),
        current(e.state.currentBlock),
        cursor(e.state.cursor),
        pixels(e.Pixels()) {}
  void ExpectUnchanged(const Editor& e) const {
    EXPECT_EQ(e.state.model.grid.blockCode, model.grid.blockCode);
    EXPECT_EQ(e.state.model.grid.blockColour, model.grid.blockColour);
    EXPECT_EQ(e.state.model.counts.ColumnCounts, model.counts.ColumnCounts);
    EXPECT_EQ(e.state.model.counts.FrontCounts, model.counts.FrontCounts);
    EXPECT_EQ(e.state.model.counts.SideCounts, model.counts.SideCounts);
    EXPECT_EQ(e.state.currentBlock.shape, current.shape);
    EXPECT_EQ(e.state.currentBlock.colour, current.colour);
    EXPECT_EQ(e.state.cursor.x, cursor.x);
    EXPECT_EQ(e.state.cursor.y, cursor.y);
    EXPECT_EQ(e.state.cursor.z, cursor.z);
    EXPECT_TRUE(e.Pixels() == pixels) << "the screen changed";
  }
};

// A pixel of the first stroke of a column's floor mark, inside the synthetic block's outline.
std::uint8_t MarkPixel(const Editor& e, int x, int z) {
  return e.Pixel(ProjectX(x, 0, z) + 3, ProjectY(x, 0, z) - 1);
}

TEST_F(Editor, EnterOnAnEmptyCellPlacesTheCurrentBlockWithItsMarksAndDots) {
  At(3, 0, 4);
  model::PlaceBlock(state, platform);
  EXPECT_EQ(CellAt(3, 0, 4), (model::Cell{1, 37}));
  EXPECT_EQ(state.model.counts.ColumnCounts[3][4], 1);
  EXPECT_EQ(state.model.counts.FrontCounts[3][0], 1);
  EXPECT_EQ(state.model.counts.SideCounts[4][0], 1);
  EXPECT_EQ(MarkPixel(*this, 3, 4), 11);  // the black floor mark
  const auto front = model::FrontDot(3, 0), side = model::SideDot(4, 0), top = model::TopDot(3, 4);
  EXPECT_EQ(Pixel(front.x, front.y), kOccupiedDotColour);
  EXPECT_EQ(Pixel(side.x, side.y), kOccupiedDotColour);
  EXPECT_EQ(Pixel(top.x, top.y), kOccupiedDotColour);
  // Colour 37 fills X, Y, Z with 1, 3, 9: bottom, right side, top of the box.
  const int px = ProjectX(3, 0, 4), py = ProjectY(3, 0, 4);
  EXPECT_EQ(Pixel(px + 5, py), 1);
  EXPECT_EQ(Pixel(px + 11, py - 5), 3);
  EXPECT_EQ(Pixel(px + 5, py - 9), 9);
  EXPECT_EQ(ErrorSounds(), 0u);
  EXPECT_EQ(state.cursor.x, 3);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

TEST_F(Editor, EnterOnTheSameBlockChangesNothingAndDrawsNothing) {
  At(6, 2, 5);
  model::PlaceBlock(state, platform);
  const Snapshot before(*this);
  model::PlaceBlock(state, platform);
  before.ExpectUnchanged(*this);
  EXPECT_EQ(ErrorSounds(), 0u);
}

TEST_F(Editor, EnterOnAnotherBlockReplacesItAndTheCountersEndWhereTheyStarted) {
  At(5, 3, 6);
  Put(5, 3, 6, 5, 13);
  model::RedrawAll(state, platform);
  const auto counts = state.model.counts;
  model::PlaceBlock(state, platform);
  EXPECT_EQ(CellAt(5, 3, 6), (model::Cell{1, 37}));
  EXPECT_EQ(state.model.counts.ColumnCounts, counts.ColumnCounts);
  EXPECT_EQ(state.model.counts.FrontCounts, counts.FrontCounts);
  EXPECT_EQ(state.model.counts.SideCounts, counts.SideCounts);
  // The old block's colours (13 shows faces 10, 9, 15) are gone from the outline.
  const int px = ProjectX(5, 3, 6), py = ProjectY(5, 3, 6);
  EXPECT_EQ(Pixel(px + 5, py), 1);
  EXPECT_EQ(Pixel(px + 5, py - 9), 9);
}

struct GlyphCase {
  int shape;
  int x;
  int command;
  int storedCode;  // 0: nothing is stored
  int cursorAfter;
};

TEST_F(Editor, TypedCharactersMakeGlyphBlocksOnShapesOneToSix) {
  const std::vector<GlyphCase> cases = {
      {2, 4, 183, 2183, 5},    // "A" on shape 2 moves the cursor right
      {2, 17, 183, 2183, 17},  // at the right edge the cursor stays
      {1, 0, 151, 1151, 1},    // "!"
      {6, 9, 270, 6270, 10},   // Ctrl-Z on the last glyph shape
      {7, 4, 183, 0, 4},       // shape 7 carries no glyph: refused
      {332, 4, 183, 0, 4},
  };
  for (const auto& c : cases) {
    model::ClearModel(state.model);
    model::RedrawAll(state, platform);
    state.currentBlock.shape = static_cast<std::int16_t>(c.shape);
    At(c.x, 1, 2);
    const std::size_t sounds = ErrorSounds();
    model::TypeGlyph(state, platform, c.command);
    SCOPED_TRACE("shape " + std::to_string(c.shape) + " x " + std::to_string(c.x));
    EXPECT_EQ(CellAt(c.x, 1, 2).blockCode, c.storedCode);
    EXPECT_EQ(state.cursor.x, c.cursorAfter);
    EXPECT_EQ(state.currentBlock.shape, c.shape);  // the glyph never stays in the current block
    EXPECT_EQ(ErrorSounds() - sounds, c.storedCode == 0 ? 1u : 0u);
    EXPECT_TRUE(CountsMatchTheGrid(state.model));
  }
}

TEST_F(Editor, TypingAWordWritesAlongXAndOverwritesTheLastCellAtTheEdge) {
  state.currentBlock.shape = 3;
  At(15, 0, 0);
  for (const char c : std::string("word")) model::TypeGlyph(state, platform, c + 118);
  EXPECT_EQ(CellAt(15, 0, 0).blockCode, 3000 + 'w' + 118);
  EXPECT_EQ(CellAt(16, 0, 0).blockCode, 3000 + 'o' + 118);
  EXPECT_EQ(CellAt(17, 0, 0).blockCode, 3000 + 'd' + 118);  // "r" was overwritten by "d"
  EXPECT_EQ(state.cursor.x, 17);
  EXPECT_EQ(state.model.counts.FrontCounts[17][0], 1);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
  // A code that is no typed character places nothing.
  const Snapshot before(*this);
  model::TypeGlyph(state, platform, 99);
  before.ExpectUnchanged(*this);
}

TEST_F(Editor, ErasingKeepsMarksAndDotsUntilTheirCountsReachZero) {
  At(2, 0, 3);
  model::PlaceBlock(state, platform);
  At(2, 1, 3);
  model::PlaceBlock(state, platform);

  // Where a mark or dot goes, the screen shows what a full redraw shows there: the floor
  // picture's own look and the maps' grey.
  constexpr int kMapGrey = 7;
  model::EraseBlock(state, platform);  // the upper one of two
  EXPECT_EQ(CellAt(2, 1, 3), (model::Cell{0, 0}));
  EXPECT_EQ(MarkPixel(*this, 2, 3), 11);
  auto dot = [&](model::DotPosition d) { return Pixel(d.x, d.y); };
  EXPECT_EQ(dot(model::TopDot(2, 3)), kOccupiedDotColour);
  EXPECT_EQ(dot(model::FrontDot(2, 1)), kMapGrey);
  EXPECT_EQ(dot(model::SideDot(3, 1)), kMapGrey);
  EXPECT_EQ(dot(model::FrontDot(2, 0)), kOccupiedDotColour);
  // The block's outline is gone, and the floor shows where it was.
  const int px = ProjectX(2, 1, 3), py = ProjectY(2, 1, 3);
  EXPECT_EQ(Pixel(px + 5, py - 9), kFloorColour);

  At(2, 0, 3);
  model::EraseBlock(state, platform);  // the last one of the column
  EXPECT_EQ(MarkPixel(*this, 2, 3), kFloorColour);
  EXPECT_EQ(dot(model::TopDot(2, 3)), kMapGrey);
  EXPECT_EQ(dot(model::FrontDot(2, 0)), kMapGrey);
  EXPECT_EQ(ErrorSounds(), 0u);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
  EXPECT_EQ(state.model.counts.ColumnCounts[2][3], 0);
}

TEST_F(Editor, PickingUpTakesShapeAndColourAndDropsTheGlyph) {
  Put(4, 4, 4, 3160, 50);
  At(4, 4, 4);
  state.currentGroup = 7;
  model::PickUpBlock(state, platform);
  EXPECT_EQ(state.currentBlock.shape, 3);
  EXPECT_EQ(state.currentBlock.colour, 50);
  EXPECT_EQ(state.currentGroup, 7);
  EXPECT_EQ(CellAt(4, 4, 4), (model::Cell{3160, 50}));
}

TEST_F(Editor, EveryCommandOnAnEmptyCellIsRefusedAndChangesNothing) {
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"erase", [&] { model::EraseBlock(state, platform); }},
      {"pick up", [&] { model::PickUpBlock(state, platform); }},
      {"recolour", [&] { model::RecolourBlockAtCursor(state, platform); }},
      {"cycle", [&] { model::CycleBlockArrangement(state, platform); }},
      {"swap", [&] { model::SwapBlockShape(state, platform); }},
  };
  Put(9, 0, 9, 1, 37);  // a block elsewhere
  model::RedrawAll(state, platform);
  At(9, 1, 9);
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    const Snapshot before(*this);
    const std::size_t sounds = ErrorSounds();
    EXPECT_TRUE(Run(command));  // no dialog opens: it would wait for input
    EXPECT_EQ(ErrorSounds() - sounds, 1u);
    before.ExpectUnchanged(*this);
  }
}

TEST_F(Editor, TheErrorSoundIsTheRefusalTune) {
  model::ErrorSound(platform);
  ASSERT_GE(frontend.tones.size(), 1u);
  // "T240L16N3PN1": two short notes with a pause between them.
  PacedFrontend other;
  platform::Platform p(other, platform::HostSettings{});
  p.PlayTune("T240L16N3PN1");
  ASSERT_EQ(other.tones.size(), frontend.tones.size());
  for (std::size_t i = 0; i < other.tones.size(); ++i) {
    EXPECT_EQ(other.tones[i].hz, frontend.tones[i].hz);
    EXPECT_EQ(other.tones[i].ms, frontend.tones[i].ms);
  }
}

TEST_F(Editor, SwappingAShapeKeepsColourAndCountsAndRefusesWhatHasNoUsableAlternate) {
  Put(1, 0, 1, 5, 44);
  At(1, 0, 1);
  const auto counts = state.model.counts;
  model::SwapBlockShape(state, platform);
  EXPECT_EQ(CellAt(1, 0, 1), (model::Cell{6, 44}));
  EXPECT_EQ(state.model.counts.ColumnCounts, counts.ColumnCounts);
  EXPECT_EQ(ErrorSounds(), 0u);

  // A glyph block, a shape whose alternate is 0, and codes no command makes.
  for (const int code : {2183, 332, 500, -4, 1100, 32767}) {
    SCOPED_TRACE(code);
    model::ClearModel(state.model);
    Put(1, 0, 1, code, 44);
    const Snapshot before(*this);
    const std::size_t sounds = ErrorSounds();
    model::SwapBlockShape(state, platform);
    EXPECT_EQ(ErrorSounds() - sounds, 1u);
    before.ExpectUnchanged(*this);
  }
}

TEST_F(Editor, SwappingTheCurrentShapeRefusesAnAlternateOfZero) {
  state.currentBlock.shape = 5;
  model::SwapCurrentShape(state, platform);
  EXPECT_EQ(state.currentBlock.shape, 6);
  state.currentBlock.shape = 332;
  model::SwapCurrentShape(state, platform);
  EXPECT_EQ(state.currentBlock.shape, 332);
  EXPECT_EQ(ErrorSounds(), 1u);
  // Enter with it still places shape 332, never an empty code.
  model::PlaceBlock(state, platform);
  EXPECT_EQ(CellAt(0, 0, 0).blockCode, 332);
}

TEST_F(Editor, CyclingTheArrangementSixTimesGivesTheColourBack) {
  Put(7, 0, 0, 1, 37);
  At(7, 0, 0);
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    model::CycleBlockArrangement(state, platform);
    seen.push_back(CellAt(7, 0, 0).blockColour);
  }
  EXPECT_EQ(seen, (std::vector<int>{38, 39, 40, 41, 42, 37}));
  // Colour 0 and a colour no command makes stay as they are; neither indexes a table.
  for (const int colour : {0, 200, -9}) {
    model::SetCell(state.model, 7, 0, 0, 1, static_cast<std::int16_t>(colour));
    model::CycleBlockArrangement(state, platform);
    EXPECT_EQ(CellAt(7, 0, 0).blockColour, colour);
  }
  EXPECT_EQ(ErrorSounds(), 0u);
}

TEST_F(Editor, ForeignBlocksCanBeErasedButNotPickedUp) {
  Put(3, 0, 3, 500, 200);
  Put(3, 1, 3, 1151, 200);  // a known code in a colour no command makes
  model::RedrawAll(state, platform);
  At(3, 0, 3);
  const Snapshot before(*this);
  model::PickUpBlock(state, platform);
  EXPECT_EQ(ErrorSounds(), 1u);
  before.ExpectUnchanged(*this);

  At(3, 1, 3);
  model::PickUpBlock(state, platform);
  EXPECT_EQ(state.currentBlock.shape, 1);
  EXPECT_EQ(state.currentBlock.colour, 0);  // drawn as colour 0, so picked up as colour 0

  At(3, 0, 3);
  model::EraseBlock(state, platform);
  EXPECT_EQ(CellAt(3, 0, 3), (model::Cell{0, 0}));
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

TEST_F(Editor, RecolouringTheBlockAtTheCursorKeepsItsGlyphAndShowsTheCursorMeanwhile) {
  Put(4, 2, 0, 2183, 37);
  model::RedrawAll(state, platform);
  At(4, 2, 0);
  const int cx = ProjectX(4, 2, 0) + 1, cy = ProjectY(4, 2, 0) - 11;  // in the cursor picture
  const std::uint8_t under = Pixel(cx, cy);
  bool cursorShown = false;
  // 37 starts the highlight on colour number 7; Right and Enter choose number 8 (colour 43);
  // then down to the accept button.
  Then([&] { cursorShown = Pixel(cx, cy) == (under ^ 5); });
  Keys({keys::kRight, keys::kEnter, keys::kDown});
  Repeat(keys::kLeft, 8);
  Keys({keys::kEnter});
  EXPECT_TRUE(Run([&] { model::RecolourBlockAtCursor(state, platform); }));
  EXPECT_TRUE(cursorShown);
  EXPECT_EQ(Pixel(cx, cy), under);  // hidden again afterwards
  EXPECT_EQ(CellAt(4, 2, 0), (model::Cell{2183, 43}));
  // Bottom edge in colour 43's X face (colour number 8: 3).
  EXPECT_EQ(Pixel(ProjectX(4, 2, 0) + 5, ProjectY(4, 2, 0)), 3);
}

TEST_F(Editor, RecolouringTheCurrentBlockTakesTheAcceptedColourOnly) {
  // Cancelled with Esc: nothing changes.
  Keys({keys::kRight, keys::kEnter, keys::kEsc});
  EXPECT_TRUE(Run([&] { model::RecolourCurrentBlock(state, platform); }));
  EXPECT_EQ(state.currentBlock.colour, 37);
  // The arrangement button, then accept: 37 becomes 38.
  Repeat(keys::kLeft, 7);
  Keys({keys::kEnter, keys::kDown, keys::kEnter});
  EXPECT_TRUE(Run([&] { model::RecolourCurrentBlock(state, platform); }));
  EXPECT_EQ(state.currentBlock.colour, 38);
  EXPECT_EQ(state.currentBlock.shape, 1);
}

}  // namespace
}  // namespace kubrant::editing::testing

// Turning and mirroring boxes of cells, and the rotation menu that does it to the whole model.

#include "kubrant/transforms/transform_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "kubrant/model/block_codes.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/transforms/range_reshape.h"
#include "tests/support/shipped_data.h"
#include "tests/transforms/transforms_fixture.h"

namespace kubrant::transforms::testing {
namespace {

// One command of the rotation menu applied to the whole 18 x 11 x 18 grid: a block put at `from`
// must end at `to`. The targets follow from counting each mirrored axis back from its last index:
// "ROTATE LEFT" sends (3, 4, 5) to (5, 4, 17 - 3), which is (5, 4, 14), and the top-bottom flip
// sends y 4 to 10 - 4 = 6.
struct WholeModelCase {
  const char* name;
  int downs;  // from "ROTATE LEFT"
  Position from;
  Position to;
  // A plain function pointer, so the lambdas in the table cannot capture anything. It lets the
  // half turn be written as column 1 applied twice, since no single column is used for it.
  int (*shape)(int s);
};

const WholeModelCase kWholeModelCases[] = {
    {"RotateLeftCorner", 0, {0, 0, 0}, {0, 0, 17}, [](int s) { return Turned(s, 1); }},
    {"RotateLeftInside", 0, {3, 4, 5}, {5, 4, 14}, [](int s) { return Turned(s, 1); }},
    {"RotateRightCorner", 1, {0, 0, 0}, {17, 0, 0}, [](int s) { return Turned(s, 2); }},
    {"RotateRightInside", 1, {3, 4, 5}, {12, 4, 3}, [](int s) { return Turned(s, 2); }},
    {"HalfTurn", 2, {0, 0, 0}, {17, 0, 17}, [](int s) { return Turned(Turned(s, 1), 1); }},
    // Down from row 6 skips the empty row 7.
    {"FlipLeftRight", 3, {3, 4, 5}, {14, 4, 5}, [](int s) { return Turned(s, 9); }},
    {"FlipFrontBack", 4, {3, 4, 5}, {3, 4, 12}, [](int s) { return Turned(s, 8); }},
    {"FlipTopBottom", 5, {3, 4, 5}, {3, 6, 5}, [](int s) { return Turned(s, 7); }},
};

class WholeModel : public Transforms, public ::testing::WithParamInterface<WholeModelCase> {};

TEST_P(WholeModel, MovesASingleBlockAndTurnsItsShape) {
  const WholeModelCase& c = GetParam();
  constexpr int kShape = 40;
  constexpr int kColour = 75;
  Put(c.from.x, c.from.y, c.from.z, kShape, kColour);
  // The cursor starts away from the origin, so the zeros checked at the end show that the command
  // itself moved it there.
  At(6, 6, 6);
  ShowAsMainLoop();
  Repeat(keys::kDown, c.downs);
  Keys({keys::kEnter});
  ASSERT_TRUE(Run([&] { MainLoopKey(keys::kF6); }));

  EXPECT_EQ(Cell(c.to.x, c.to.y, c.to.z),
            (model::Cell{static_cast<std::int16_t>(c.shape(kShape)), kColour}));
  EXPECT_FALSE(Cell(c.from.x, c.from.y, c.from.z).Occupied());
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
  EXPECT_EQ(state.cursor.x, 0);
  EXPECT_EQ(state.cursor.y, 0);
  EXPECT_EQ(state.cursor.z, 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, WholeModel, ::testing::ValuesIn(kWholeModelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transforms, AnEmptyModelStaysEmptyUnderEveryCommand) {
  // The highlight starts on the first command each time the menu opens, so 0 to 5 Downs reach the
  // three turns and the three flips in turn.
  for (int downs = 0; downs <= 5; ++downs) {
    Repeat(keys::kDown, downs);
    Keys({keys::kEnter});
    ASSERT_TRUE(Run([&] { MainLoopKey(keys::kF6); }));
  }
  for (int x = 0; x < model::kGridWidth; ++x)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int z = 0; z < model::kGridDepth; ++z) ASSERT_FALSE(Cell(x, y, z).Occupied());
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

TEST_F(Transforms, EscLeavesModelCursorAndScreenAsBeforeTheMenu) {
  Put(3, 0, 3, 20, 50);
  Put(9, 2, 14, 21, 60);
  At(9, 3, 14);
  ShowAsMainLoop();
  // Both copies are taken after the main-loop picture is drawn and before the menu opens. The
  // first Esc in the keys below closes help, and only the last one leaves the menu.
  const auto before = Screen();
  const auto model = state.model.grid.blockCode;
  // Help and back, a few moves of the highlight, then Esc.
  Keys({keys::kF1, keys::kEsc, keys::kDown, keys::kDown, keys::kEsc});
  ASSERT_TRUE(Run([&] { MainLoopKey(keys::kF6); }));
  EXPECT_EQ(state.settings.helpPageNumber, 13);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(state.model.grid.blockCode, model);
  EXPECT_EQ(state.cursor.x, 9);
  EXPECT_EQ(state.cursor.z, 14);
}

TEST_F(Transforms, HelpAndExitRowsWorkWithEnter) {
  ShowAsMainLoop();
  const auto before = Screen();
  // Up from row 4 wraps to row 13 ("EXIT MENU"), Up again to row 12 ("HELP").
  Keys({keys::kUp, keys::kUp, keys::kEnter, keys::kEsc, keys::kDown, keys::kEnter});
  // Page 1 is set first so that finding 13 afterwards proves the "HELP" row chose the page. The
  // Esc closes help, then Down moves from row 12 to row 13 and Enter leaves.
  state.settings.helpPageNumber = 1;
  ASSERT_TRUE(Run([&] { MainLoopKey(keys::kF6); }));
  EXPECT_EQ(state.settings.helpPageNumber, 13);
  EXPECT_EQ(Screen(), before);
}

TEST_F(Transforms, TheMenuShowsItsTitleAndRows) {
  // Each label's ink in its row: the title in red, the commands in blue.
  Then([&] {
    EXPECT_EQ(InkIn(2, 4, 16), std::vector<int>{4});
    for (int row : {4, 5, 6, 8, 9, 10, 12, 13}) EXPECT_FALSE(InkIn(row, 3, 3).empty()) << row;
  });
  // The checks above run while the menu waits for this key, so the menu is still on the screen
  // when its ink is read.
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { transforms::RotationMenu(state, platform); }));
}

// Every cell of a box has a colour of its own; after the transform each must stand where the
// mode's table puts it, with its shape through that mode's column, and nothing outside changes.
struct BoxCase {
  int mode;
  Position low;
  // Numbers of cells along x, y and z, not the far corner; the last cell on an axis is low + side
  // - 1.
  Position sides;
};

// Quarter turns need two equal sides: x and z for modes 1 and 2, x and y for 3 and 4, y and z for
// 5 and 6. The mirrors, 7 to 9, take three different sides, in a box that reaches the right edge
// (14 + 4 - 1 = 17) and the top (6 + 5 - 1 = 10). The cubes in the last row try one mode of each
// turning pair.
const BoxCase kBoxCases[] = {
    {1, {2, 1, 6}, {3, 2, 3}},   {2, {2, 1, 6}, {3, 2, 3}},   {3, {5, 0, 9}, {4, 4, 2}},
    {4, {5, 0, 9}, {4, 4, 2}},   {5, {0, 3, 1}, {2, 3, 3}},   {6, {0, 3, 1}, {2, 3, 3}},
    {7, {14, 6, 12}, {4, 5, 3}}, {8, {14, 6, 12}, {4, 5, 3}}, {9, {14, 6, 12}, {4, 5, 3}},
    {1, {4, 0, 4}, {3, 3, 3}},   {4, {4, 0, 4}, {3, 3, 3}},   {6, {4, 0, 4}, {3, 3, 3}},
};

// Works on offsets from the low corner, with `n` holding the sides, and gives the expected place
// without using the code under test. In mode 1 with sides 3, 2, 3 the offset (0, 1, 2) goes to (2,
// 1, 2). One side length serves both axes of a turn because they are equal; modes 1 and 2, 3 and
// 4, 5 and 6 undo each other.
Position Destination(int mode, Position o, Position n) {
  const int u = o.x, v = o.y, w = o.z;
  switch (mode) {
    case 1:
      return {w, v, n.x - 1 - u};
    case 2:
      return {n.x - 1 - w, v, u};
    case 3:
      return {v, n.x - 1 - u, w};
    case 4:
      return {n.x - 1 - v, u, w};
    case 5:
      return {u, n.y - 1 - w, v};
    case 6:
      return {u, w, n.y - 1 - v};
    case 7:
      return {u, n.y - 1 - v, w};
    case 8:
      return {u, v, n.z - 1 - w};
    default:
      return {n.x - 1 - u, v, w};
  }
}

class BoxModes : public Transforms, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxModes, EveryCellGoesWhereItsModeSends) {
  const BoxCase& c = GetParam();
  const Position& lo = c.low;
  const Position& n = c.sides;
  // Cells around the box, which must stay.
  for (int x = 0; x < model::kGridWidth; ++x)
    for (int z = 0; z < model::kGridDepth; ++z)
      if (x < lo.x || x >= lo.x + n.x || z < lo.z || z >= lo.z + n.z) Put(x, lo.y, z, 3, 140);
  // Copied while the box is still empty, so it is a reference only for cells outside the box.
  const auto outside = state.model.grid;
  // The number serves as both shape and colour and reaches 60 in the largest box. With sides 3, 2,
  // 3 it is 6u + 3v + w + 1, so offset (1, 0, 0) is number 7 and stays empty.
  int id = 0;
  for (int u = 0; u < n.x; ++u)
    for (int v = 0; v < n.y; ++v)
      for (int w = 0; w < n.z; ++w) {
        ++id;
        if (id % 7 == 0) continue;  // some empty cells travel too
        Put(lo.x + u, lo.y + v, lo.z + w, id, id);
      }
  // Both ends of each axis are inclusive, hence the - 1.
  ASSERT_TRUE(TransformBox(state, lo.x, lo.x + n.x - 1, lo.y, lo.y + n.y - 1, lo.z, lo.z + n.z - 1,
                           c.mode));
  // Counting restarts with the same loop nesting as the fill, which is what gives each source cell
  // its number back. A different order here would expect the wrong block everywhere.
  id = 0;
  for (int u = 0; u < n.x; ++u)
    for (int v = 0; v < n.y; ++v)
      for (int w = 0; w < n.z; ++w) {
        ++id;
        const Position d = Destination(c.mode, {u, v, w}, n);
        const model::Cell expected =
            id % 7 == 0 ? model::Cell{}
                        : model::Cell{static_cast<std::int16_t>(Turned(id, c.mode)),
                                      static_cast<std::int16_t>(id)};
        ASSERT_EQ(Cell(lo.x + d.x, lo.y + d.y, lo.z + d.z), expected)
            << "cell " << u << "," << v << "," << w;
      }
  for (int x = 0; x < model::kGridWidth; ++x)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int z = 0; z < model::kGridDepth; ++z) {
        const bool inBox = x >= lo.x && x < lo.x + n.x && y >= lo.y && y < lo.y + n.y &&
                           z >= lo.z && z < lo.z + n.z;
        // Cells that began empty are compared as well, so a block spilled outside the box is
        // caught.
        if (inBox) continue;
        const auto i = model::ModelGrid::Index(x, y, z);
        ASSERT_EQ(state.model.grid.blockCode[i], outside.blockCode[i]);
      }
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

// Test names must be unique, and the low corner is not part of them: two cases with the same mode
// and sides would clash. The first case is named Mode1Box3x2x3.
INSTANTIATE_TEST_SUITE_P(Modes, BoxModes, ::testing::ValuesIn(kBoxCases), [](const auto& info) {
  const BoxCase& c = info.param;
  return "Mode" + std::to_string(c.mode) + "Box" + std::to_string(c.sides.x) + "x" +
         std::to_string(c.sides.y) + "x" + std::to_string(c.sides.z);
});

TEST_F(Transforms, ABoxThatCannotTurnInPlaceIsRefusedAndLeftAlone) {
  for (int x = 2; x <= 4; ++x)
    for (int z = 0; z <= 3; ++z) Put(x, 0, z, x + z + 1, 37);
  const model::Model before = state.model;
  // The column counts are compared along with codes and colours, so a refusal has to come before
  // anything is written.
  const auto unchanged = [&] {
    return state.model.grid.blockCode == before.grid.blockCode &&
           state.model.grid.blockColour == before.grid.blockColour &&
           state.model.counts.ColumnCounts == before.counts.ColumnCounts;
  };
  // 3 x 2 x 4: x and z differ, x and y differ, y and z differ.
  for (int mode = 1; mode <= 6; ++mode) {
    EXPECT_FALSE(TransformBox(state, 2, 4, 0, 1, 0, 3, mode)) << mode;
    EXPECT_TRUE(unchanged()) << mode;
  }
  // The modes run from 1 to 9; 0 and 10 are the nearest values outside. The two calls after these
  // use mode 9, a mirror that needs no equal sides, so only the corners can be the reason for
  // refusing.
  EXPECT_FALSE(TransformBox(state, 2, 4, 0, 1, 0, 3, 0));
  EXPECT_FALSE(TransformBox(state, 2, 4, 0, 1, 0, 3, 10));
  EXPECT_FALSE(TransformBox(state, 16, 18, 0, 1, 0, 2, 9));  // past the right edge
  EXPECT_FALSE(TransformBox(state, 4, 2, 0, 1, 0, 3, 9));    // corners the wrong way round
  EXPECT_TRUE(unchanged());
}

TEST_F(Transforms, AGlyphKeepsItsKeyAndTurnsItsShape) {
  // Code 1200 is shape 1 with key 200. Only the thousands go through the shape table, and mode 1
  // over the whole grid takes the block from z 0 to z 17.
  Put(0, 0, 0, 1 * 1000 + 200, 37);
  ASSERT_TRUE(TransformBox(state, 0, 17, 0, 10, 0, 17, 1));
  EXPECT_EQ(Cell(0, 0, 17).blockCode, Turned(1, 1) * 1000 + 200);
}

TEST_F(Transforms, CountsFollowEveryTransformOfARandomModel) {
  // The fixed seed gives the same model on every run. Cells already filled are skipped below, so
  // 600 is an upper limit on the number of blocks.
  std::mt19937 random(7);
  for (int i = 0; i < 600; ++i) {
    const int x = static_cast<int>(random() % 18), y = static_cast<int>(random() % 11),
              z = static_cast<int>(random() % 18);
    if (!Cell(x, y, z).Occupied()) Put(x, y, z, static_cast<int>(random() % 332) + 1, 37);
  }
  for (int mode = 1; mode <= 9; ++mode) {
    // The whole grid is 18 wide and deep but 11 high, so modes 3 to 6 must be refused. Each
    // accepted mode works on the result of the one before, and the counts must hold after refusals
    // too.
    const bool square = mode <= 2 || mode >= 7;
    ASSERT_EQ(TransformBox(state, 0, 17, 0, 10, 0, 17, mode), square);
    ASSERT_TRUE(CountsMatchTheGrid(state.model)) << mode;
  }
}

// The shipped shape table: a quarter turn and its opposite give every block back as it was.
class ShippedShapes : public Transforms {
 protected:
  // Skipping here keeps the test body from running when the data file is absent. Otherwise the
  // shape tables are read into `state` through a separate platform set on the data folder, while
  // the tests go on using the fixture's own.
  void SetUp() override {
    const auto data = support::ShippedData();
    if (!std::filesystem::exists(data / "KUBRANT.DT2")) GTEST_SKIP() << "no KUBRANT.DT2";
    files_ = std::make_unique<platform::Platform>(frontend, support::HeadlessOn(data));
    shell::LoadShapeTables(state, *files_);
  }
  std::unique_ptr<platform::Platform> files_;
};

TEST_F(ShippedShapes, RotateLeftThenRightRestoresTheModelExactly) {
  // Every shape once, glyph blocks on the shapes that carry them, colours of every kind.
  int s = 1;
  for (int z = 0; z < 18 && s <= model::kShapeCount; ++z)
    for (int y = 0; y < 11 && s <= model::kShapeCount; y += 2)
      for (int x = 0; x < 18 && s <= model::kShapeCount; x += 3, ++s) Put(x, y, z, s, s % 144 + 1);
  // Shape 3, for instance, gets code 3153 and colour 18. The loop above fills 36 cells per z
  // layer, so it would reach layer 17 only after 612 shapes.
  for (int g = 1; g <= 6; ++g) Put(g, 10, 17, g * 1000 + 150 + g, 6 * g);
  const model::ModelGrid before = state.model.grid;
  ShowAsMainLoop();
  Keys({keys::kEnter});
  ASSERT_TRUE(Run([&] { MainLoopKey(keys::kF6); }));
  // Without this check, two commands that both did nothing would pass as a perfect round trip.
  EXPECT_NE(state.model.grid.blockCode, before.blockCode);
  Keys({keys::kDown, keys::kEnter});
  ASSERT_TRUE(Run([&] { MainLoopKey(keys::kF6); }));
  EXPECT_EQ(state.model.grid.blockCode, before.blockCode);
  EXPECT_EQ(state.model.grid.blockColour, before.blockColour);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

TEST_F(ShippedShapes, EveryTransformIsUndoneByItsOpposite) {
  const auto& t = state.shapes.ShapeTransform;
  // Indexed by mode, with entry 0 unused. Turns pair up as 1 with 2, 3 with 4 and 5 with 6, and
  // each mirror is its own opposite.
  const int opposite[10] = {0, 2, 1, 4, 3, 6, 5, 7, 8, 9};
  for (int s = 1; s <= model::kShapeCount; ++s)
    for (int k = 1; k <= 9; ++k) {
      const int once = t[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
      // These two checks stop the test on failure because `once` is the row index in the next
      // lookup.
      ASSERT_GE(once, 1) << "shape " << s << " column " << k;
      ASSERT_LE(once, model::kShapeCount);
      EXPECT_EQ(t[static_cast<std::size_t>(once)][static_cast<std::size_t>(opposite[k])], s)
          << "shape " << s << " column " << k;
    }
}

// Every shape a glyph carrier (shapes 1..6) can be turned or mirrored into.
std::vector<int> CarrierOrbit(const model::ShapeTables& t) {
  std::set<int> orbit{1, 2, 3, 4, 5, 6};
  // Passes repeat until one adds no shape. Each walks a copy of the set, so shapes found during a
  // pass have their own columns followed in the next.
  for (bool grew = true; grew;) {
    grew = false;
    for (const int s : std::set<int>(orbit)) {
      const auto& columns = t.ShapeTransform[static_cast<std::size_t>(s)];
      // The insert must stay on the left of the `||`: the other way round, nothing more would be
      // inserted in a pass once `grew` was true.
      for (int k = 1; k <= model::kTransformCount; ++k)
        grew = orbit.insert(columns[static_cast<std::size_t>(k)]).second || grew;
    }
  }
  return {orbit.begin(), orbit.end()};
}

struct GlyphTurn {
  const char* name;
  int downs;               // from the first row of the menu
  std::vector<int> modes;  // the transforms it applies, in order
};

// A glyph block on every carrier orientation, each with a key of its own, in the box 0..3 x
// 0..3 x 0..3; the command turns or mirrors them, and each block must come out as 1000 x its
// shape's transform + its key, never left as it was by the guard for codes that would not fit.
class CarrierGlyphs : public ShippedShapes {
 protected:
  void PutCarriers() {
    state.model = {};
    orbit = CarrierOrbit(state.shapes);
    // The box has 4 x 4 x 4 = 64 places, one for each orientation.
    ASSERT_LE(orbit.size(), 64u);
    for (std::size_t i = 0; i < orbit.size(); ++i) {
      const int n = static_cast<int>(i);
      // The index is stored twice, as place and as key. Index 22 goes to (2, 1, 1) with key
      // kGlyphKeyFirst + 22, and the key still identifies the block after it has moved.
      Put(n % 4, n / 4 % 4, n / 16, 1000 * orbit[i] + model::kGlyphKeyFirst + n, 37);
    }
  }
  // Searches the whole grid and uses each key to look up the shape the block started with, so
  // places are not checked here. The final count shows that no block was lost.
  void ExpectTurnedBy(const GlyphTurn& turn) {
    std::size_t found = 0;
    for (int z = 0; z < 18; ++z)
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 18; ++x) {
          const int code = Cell(x, y, z).blockCode;
          if (code == 0) continue;
          ASSERT_GT(code, model::kShapeCount) << turn.name << " at " << x << "," << y << "," << z;
          const std::size_t i =
              static_cast<std::size_t>(model::GlyphKeyPart(code) - model::kGlyphKeyFirst);
          ASSERT_LT(i, orbit.size());
          int shape = orbit[i];
          for (const int k : turn.modes) shape = model::TransformCode(state.shapes, shape, k);
          EXPECT_EQ(model::ShapePart(code), shape) << turn.name << " of shape " << orbit[i];
          ++found;
        }
    EXPECT_EQ(found, orbit.size()) << turn.name;
  }
  std::vector<int> orbit;
};

TEST_F(CarrierGlyphs, EveryCarrierOrientationIsAShapeWhoseGlyphCodeFits) {
  for (const int s : CarrierOrbit(state.shapes))
    EXPECT_LE(1000 * s + model::kGlyphKeyLast, INT16_MAX) << s;
}

TEST_F(CarrierGlyphs, TurnAndMirrorWithTheWholeModel) {
  const GlyphTurn turns[] = {
      {"RotateLeft", 0, {1}},    {"RotateRight", 1, {2}},   {"HalfTurn", 2, {1, 1}},
      {"FlipLeftRight", 3, {9}}, {"FlipFrontBack", 4, {8}}, {"FlipTopBottom", 5, {7}},
  };
  for (const GlyphTurn& turn : turns) {
    // Every command starts from freshly placed blocks, because the expected shapes are worked out
    // from the untransformed orbit.
    PutCarriers();
    ShowAsMainLoop();
    Repeat(keys::kDown, turn.downs);
    Keys({keys::kEnter});
    ASSERT_TRUE(Run([&] { MainLoopKey(keys::kF6); })) << turn.name;
    ExpectTurnedBy(turn);
  }
}

TEST_F(CarrierGlyphs, TurnAndMirrorWithARange) {
  using Command = void (*)(ProgramState&, platform::Platform&);
  const std::pair<GlyphTurn, Command> turns[] = {
      {{"FrontToTheLeft", 0, {1}}, RotateRange}, {{"FrontToTheRight", 1, {2}}, RotateRange},
      {{"Clockwise", 2, {3}}, RotateRange},      {{"Anticlockwise", 3, {4}}, RotateRange},
      {{"FrontToTheTop", 4, {5}}, RotateRange},  {{"FrontToTheBottom", 5, {6}}, RotateRange},
      {{"FlipLeftRight", 0, {9}}, FlipRange},    {{"FlipFrontBack", 1, {8}}, FlipRange},
      {{"FlipTopBottom", 2, {7}}, FlipRange},
  };
  for (const auto& [turn, command] : turns) {
    PutCarriers();
    // The marked box is a cube even where the orbit leaves places empty, so no turn is disabled.
    // In a box with unequal sides the highlight would skip rows, and the same number of Downs
    // would choose another command.
    Marked(0, 0, 0, 3, 3, 3);
    Repeat(keys::kDown, turn.downs);
    Keys({keys::kEnter});
    ASSERT_TRUE(Run([&] { command(state, platform); })) << turn.name;
    ExpectTurnedBy(turn);
  }
}

}  // namespace
}  // namespace kubrant::transforms::testing

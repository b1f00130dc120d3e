// Example models written by solid name: what the text makes, its faults reported by line, and
// the committed examples equal to a fresh generation.

#include <gtest/gtest.h>

#include <filesystem>

#include "kubrant/files/model_file.h"
#include "tests/datagen/shapes_fixture.h"
#include "tests/support/host_files.h"
#include "tools/datagen/models/model_source.h"

namespace kubrant::datagen::models {
namespace {

using shapes::testing::Shapes;

// The shape number of orientation i of a solid, found in the library.
int ShapeOf(const std::string& solid, int i) {
  // Shape numbers start at 1, so 0 is free to mean that the library has no such solid in that
  // orientation.
  const shapes::Library& lib = Shapes();
  for (int n = 1; n <= shapes::kShapeCount; ++n) {
    const shapes::Shape& s = lib.shapes[static_cast<std::size_t>(n)];
    if (lib.families[static_cast<std::size_t>(s.family)].name == solid && s.orientation == i)
      return n;
  }
  return 0;
}

// The fill covers x 0..2, y 0..1 and z 0, which is 3 * 2 * 1 = 6 cubes. The wedge then replaces
// the one at (1, 1, 0), and the lettered cube at (5, 0, 5) is new, so 7 cells end up occupied.
TEST(ExampleModels, BlocksAreNamedBySolidOrientationAndColourAndFaultsByTheirLine) {
  const ExampleModel m = ReadExample(Shapes(),
                                     "background 12\n"
                                     "fill 0 0 0 2 1 0 cube 3   # six cubes\n"
                                     "block 1 1 0 wedge:2 17:4\n"
                                     "block 5 0 5 cube 20 A\n");
  EXPECT_EQ(m.background, 12);
  int blocks = 0;
  for (int z = 0; z < model::kGridDepth; ++z)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int x = 0; x < model::kGridWidth; ++x)
        blocks += model::CellAt(m.model, x, y, z).Occupied();
  EXPECT_EQ(blocks, 7);
  // The expected colours agree with 6 * (first - 1) + second + 1, the second number being 0 when
  // left out: 3 gives 13, and 17:4 gives 96 + 4 + 1 = 101.
  EXPECT_EQ(model::CellAt(m.model, 2, 1, 0),
            (model::Cell{static_cast<std::int16_t>(ShapeOf("cube", 0)), 13}));
  EXPECT_EQ(model::CellAt(m.model, 1, 1, 0),
            (model::Cell{static_cast<std::int16_t>(ShapeOf("wedge", 2)), 101}));
  // A block with a character has a code of 1000 times the shape plus the character's code plus
  // 118; for A that adds 65 + 118 = 183.
  EXPECT_EQ(model::CellAt(m.model, 5, 0, 5).blockCode, ShapeOf("cube", 0) * 1000 + 'A' + 118);
  // Column x = 1, z = 0 holds a cube at y = 0 and the wedge at y = 1. Replacing a cube must leave
  // the count at 2, not raise it to 3.
  EXPECT_EQ(m.model.counts.ColumnCounts[1][0], 2);

  // A fault names its line.
  const struct {
    std::string text, says;
  } cases[] = {
      {"block 0 0 0 nosuchsolid 1", "line 1: no solid named nosuchsolid"},
      {"\nblock 0 0 0 cube:99 1", "line 2:"},
      {"block 18 0 0 cube 1", "from 0 to 17"},
      {"block 0 0 0 cube 25", "from 1 to 24"},
      {"block 0 0 0 cube 1:6", "from 0 to 5"},
      {"fill 0 0 0 1 1 cube 1", "expected"},
      {"block 0 0 0 cube 1 AB", "one printable character"},
      {"background 16", "from 0 to 15"},
      {"house 0 0 0", "expected"},
  };
  for (const auto& c : cases) {
    // The failure line is reached only if nothing was thrown. An exception of another type isn't
    // caught here and fails the test through the framework.
    try {
      ReadExample(Shapes(), c.text);
      ADD_FAILURE() << c.text;
    } catch (const shapes::SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(ExampleModels, TheCommittedExamplesEqualAFreshGeneration) {
  namespace fs = std::filesystem;
  // Counted so that an empty examples folder, for which the loop would check nothing, fails the
  // test.
  int examples = 0;
  for (const auto& entry : fs::directory_iterator(KUBRANT_SOURCE_DIR "/data/src/examples")) {
    std::string name = entry.path().stem().string();
    // Source names are raised to capitals to find the committed file, so house.txt would pair with
    // HOUSE.KBR. The cast to unsigned char is needed because toupper is undefined for negative
    // values.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const ExampleModel m = ReadExample(Shapes(), support::ReadHostFile(entry.path()));
    const std::string fresh = files::EncodeModelFile(m.model, 0, m.background);
    const fs::path committed = fs::path(KUBRANT_SOURCE_DIR "/data/examples") / (name + ".KBR");
    // Comparing inside EXPECT_TRUE keeps the two binary strings out of the failure message,
    // leaving the command that regenerates the file easy to read.
    EXPECT_TRUE(support::ReadHostFile(committed) == fresh)
        << committed << " is stale: run kubrant-datagen model data/src/shapes/shapes.txt "
        << entry.path() << " " << committed;
    ++examples;
  }
  EXPECT_GT(examples, 0);
}

}  // namespace
}  // namespace kubrant::datagen::models

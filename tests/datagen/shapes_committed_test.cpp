// The shipped KUBRANT.DT2: what the generator makes of the sources, and readable as the
// editor reads it.

#include <gtest/gtest.h>

#include <cmath>

#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/datagen/shapes_fixture.h"
#include "tests/support/host_files.h"
#include "tools/datagen/shapes/library.h"

namespace kubrant::datagen::shapes {
namespace {

// Checks the shape data file in two ways. The text generated afresh from the shape source must
// equal both the copy in the source tree and the copy in the build tree. The source tree's copy is
// then read field by field through the platform's own readers, groups first and shapes after them,
// so a wrong count or order shows up as a bad value or as leftover input.
TEST(CommittedShapes, EqualAFreshGeneration) {
  const std::string fresh = Dt2Text(testing::Shapes());
  EXPECT_TRUE(support::ReadHostFile(KUBRANT_SOURCE_DIR "/data/KUBRANT.DT2") == fresh)
      << "data/KUBRANT.DT2 is stale: run kubrant-datagen shapes data/src/shapes/shapes.txt "
         "data/KUBRANT.DT2 docs/shapes.png";
  EXPECT_TRUE(support::ReadHostFile(KUBRANT_BINARY_DIR "/data/KUBRANT.DT2") == fresh);
}

TEST(CommittedShapes, ReadWithTheFieldReadersOfTheEditor) {
  platform::HostSettings settings;
  settings.drives['C'] = KUBRANT_SOURCE_DIR "/data";
  platform::HeadlessFrontend frontend{settings};
  platform::Platform p{frontend, settings};
  p.OpenInput("KUBRANT.DT2", 1);
  // Each call consumes the next field, so the order of calls below is the file format. The floor
  // check comes before the cast, which would quietly turn 2.5 into 2.
  auto number = [&] {
    double v = p.ReadNumberField(1);
    EXPECT_EQ(v, std::floor(v));
    return static_cast<int>(v);
  };
  for (int g = 1; g <= kGroupCount; ++g) {
    int icon = number();
    int size = number();
    // Read only to keep in step: skipped, this field would be taken for the group's first shape
    // number.
    number();
    // Fatal, because size drives the next loop and a wrong one would misalign every later read.
    ASSERT_GE(size, 1) << g;
    ASSERT_LE(size, kMaxGroupSize) << g;
    EXPECT_GE(icon, 1);
    for (int i = 0; i < size; ++i) {
      int s = number();
      EXPECT_GE(s, 1);
      EXPECT_LE(s, kShapeCount);
    }
  }
  for (int s = 1; s <= kShapeCount; ++s) {
    std::string drawing = p.ReadStringField(1);
    EXPECT_GT(drawing.size(), 10u) << s;
    EXPECT_EQ(drawing.find('"'), std::string::npos) << s;
    for (int k = 0; k < 7; ++k) {
      int v = number();
      EXPECT_GE(v, 1) << s;
      EXPECT_LE(v, kShapeCount) << s;
    }
  }
  EXPECT_TRUE(p.AtEnd(1));
  p.Close(1);
}

}  // namespace
}  // namespace kubrant::datagen::shapes

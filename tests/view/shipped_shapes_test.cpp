// The view with the shipped shape table: every shape, plain and with a glyph, draws without a
// fault.

#include <gtest/gtest.h>

#include <filesystem>

#include "kubrant/model/block_drawing.h"
#include "kubrant/shell/data_files.h"
#include "tests/view/view_fixture.h"

namespace kubrant::model {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(KUBRANT_SOURCE_DIR) / "data";

class ShippedShapes : public view_testing::ViewTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kShipped / "KUBRANT.DT2")) GTEST_SKIP() << "no KUBRANT.DT2";
    platform::HostSettings settings;
    settings.video = "headless";
    settings.drives['C'] = kShipped.string();
    files_ = std::make_unique<platform::Platform>(frontend_, settings);
    shell::LoadShapeTables(*state_, *files_);
  }
  std::unique_ptr<platform::Platform> files_;
};

TEST_F(ShippedShapes, EveryShapeDrawsInEveryColourWithoutAFault) {
  for (int s = 0; s <= kShapeCount; ++s) {
    for (int colour : {0, 1, 37, 144}) {
      Fill(0);
      ASSERT_NO_THROW(DrawBlockAt(*state_, platform_, 150, 100, s, colour)) << s;
    }
  }
  // With glyphs on the shapes that carry them.
  for (int s = 1; s <= 6; ++s) {
    ASSERT_NO_THROW(DrawBlockAt(*state_, platform_, 150, 100, s * 1000 + 200, 37)) << s;
  }
}

}  // namespace
}  // namespace kubrant::model

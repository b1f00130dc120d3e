// The view with the shipped shape table: every shape, plain and with a glyph, draws without a
// fault, and in a solid model the repair after recolouring one block gives the view a full redraw
// gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/panels.h"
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

// The view apart from the top-left panel, where a full redraw lays mini-map dots between blocks.
bool SameView(const platform::Screen& a, const platform::Screen& b, std::string* where) {
  for (int y = 0; y < platform::Screen::kHeight; ++y) {
    for (int x = 0; x < platform::Screen::kWidth; ++x) {
      if ((x <= 74 && y <= 60) || a.Pixel(x, y) == b.Pixel(x, y)) continue;
      *where = std::to_string(x) + "," + std::to_string(y);
      return false;
    }
  }
  return true;
}

TEST_F(ShippedShapes, RepairInASolidModelMatchesAFullRedraw) {
  // A solid box of cubes: every nearer block that overlaps a changed one is reached through
  // occupied neighbours. (A separate block in front, not joined to the box, would not be.)
  std::mt19937 random(21);
  for (int z = 3; z <= 12; ++z)
    for (int y = 0; y <= 6; ++y)
      for (int x = 2; x <= 11; ++x) Put(x, y, z, 1, static_cast<int>(1 + random() % 144));
  state_->cursor = {0, 0, 0};
  RedrawAll(*state_, platform_);
  for (int round = 0; round < 60; ++round) {
    int x = 0, y = 0, z = 0;
    do {
      x = static_cast<int>(random() % 18);
      y = static_cast<int>(random() % 11);
      z = static_cast<int>(random() % 18);
    } while (!CellAt(state_->model, x, y, z).Occupied());
    // Another colour over the same shape covers the old picture exactly.
    SetCell(state_->model, x, y, z, 1, static_cast<std::int16_t>(1 + random() % 144));
    RedrawFrom(*state_, platform_, x, y, z);
    const platform::Screen repaired = platform_.GetScreen();
    RedrawAll(*state_, platform_);
    std::string where;
    ASSERT_TRUE(SameView(repaired, platform_.GetScreen(), &where))
        << "cell " << x << "," << y << "," << z << " first difference at " << where;
  }
}

}  // namespace
}  // namespace kubrant::model

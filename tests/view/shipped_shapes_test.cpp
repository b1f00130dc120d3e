// The view with the shipped data files: every shape, plain and with a glyph, draws without a
// fault, and the shipped pictures fit wherever the frame and the cursor put them.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/panels.h"
#include "kubrant/shell/data_files.h"
#include "tests/support/shipped_data.h"
#include "tests/view/view_fixture.h"

namespace kubrant::model {
namespace {

const std::filesystem::path kShipped = support::ShippedData();

class ShippedShapes : public view_testing::ViewTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kShipped / "KUBRANT.DT2")) GTEST_SKIP() << "no KUBRANT.DT2";
    files_ = std::make_unique<platform::Platform>(frontend_, support::HeadlessOn(kShipped));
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

TEST_F(ShippedShapes, ShippedPicturesFitTheFrameAndEveryCursorPosition) {
  if (!std::filesystem::exists(kShipped / "KUBRANT.DT1")) GTEST_SKIP() << "no KUBRANT.DT1";
  shell::LoadPictures(*state_, *files_);
  std::mt19937 random(4);
  for (int i = 0; i < 300; ++i) {
    Put(static_cast<int>(random() % 18), static_cast<int>(random() % 11),
        static_cast<int>(random() % 18),
        static_cast<int>(1 + random() % 6) * 1000 + 151 + static_cast<int>(random() % 120),
        static_cast<int>(1 + random() % 144));
  }
  for (int y = 0; y <= 10; ++y) Put(17, y, 17, 1, 37);  // the far top corner
  ASSERT_NO_THROW(RedrawAll(*state_, platform_));
  const auto picture = Pixels();
  for (int z = 0; z < kGridDepth; ++z) {
    for (int y = 0; y < kGridHeight; ++y) {
      for (int x = 0; x < kGridWidth; ++x) {
        state_->cursor = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                          static_cast<std::int16_t>(z)};
        ASSERT_NO_THROW(ToggleCursor(*state_, platform_)) << x << "," << y << "," << z;
        ASSERT_NO_THROW(ShowCellUnderCursor(*state_, platform_));
        ASSERT_NO_THROW(ShowCoordinates(*state_, platform_));
        ToggleCursor(*state_, platform_);
      }
    }
  }
  // Only the two panels' contents changed. (A cube in the window reaches one pixel past the
  // cleared box, onto the frame's light edge at x 57, as it always has.)
  for (int y = 0; y < platform::Screen::kHeight; ++y) {
    for (int x = 0; x < platform::Screen::kWidth; ++x) {
      if ((x >= 38 && x <= 57 && y >= 24 && y <= 40) || (x >= 272 && y >= 176)) continue;
      ASSERT_EQ(Pixel(x, y), picture[static_cast<std::size_t>(y * 320 + x)]) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace kubrant::model

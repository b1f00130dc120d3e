// Help opened from the main menu comes back to the menu exactly as it was: the same pixels,
// the highlight on the row it was on, and the menu still answering from that row.

#include <gtest/gtest.h>

#include <array>

#include "editor_fixture.h"
#include "kubrant/model/panels.h"
#include "kubrant/shell/main_loop.h"
#include "kubrant/toolkit/input_reader.h"

namespace kubrant::editing::testing {
namespace {

struct MenuHelp : Editor {
  MenuHelp() {
    Put(4, 0, 2, 1, 37);
    model::RedrawAll(state, platform);
  }
};

TEST_F(MenuHelp, F1AndTheHelpRowBothComeBackToTheMenuWithTheHighlightWhereItWas) {
  std::array<std::uint8_t, 64000> before{};
  // Down twice: the highlight is on row 7 (redraw screen).
  Keys({keys::kDown, keys::kDown});
  Then([&] { before = Pixels(); });
  Keys({keys::kF1});
  Then([this] { EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Text); });
  Keys({keys::kEsc});
  Then([&] {
    EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Graphics);
    EXPECT_TRUE(Pixels() == before) << "the menu after help differs from the menu before it";
  });
  // Enter now acts on row 7, the row the highlight stayed on: the menu closes with a redraw.
  Keys({keys::kEnter});
  EXPECT_EQ(Menu(), toolkit::kCommandRedraw);
  EXPECT_EQ(state.settings.helpPageNumber, 1);
}

}  // namespace
}  // namespace kubrant::editing::testing

// What a live host shows: a changed screen is drawn again, an unchanged one is not; the text
// cursor and blinking characters make a text screen change with time, at the adapter's pace.

#include "kubrant/toolkit/platform/frontends/host_screen.h"

#include <gtest/gtest.h>

namespace kubrant::platform {
namespace {

TEST(ShownScreenTest, OnlyWhatTheHostWouldShowDifferentlyIsDrawnAgain) {
  Screen screen;
  screen.mode = VideoMode::Graphics;
  ShownScreen shown;
  ScreenMoment moment = ShownScreen::MomentAt(screen, 0);
  EXPECT_TRUE(shown.Changed(screen, moment));  // nothing shown yet
  shown.Shown(screen, moment);
  // The graphics screen does not blink.
  EXPECT_FALSE(shown.Changed(screen, ShownScreen::MomentAt(screen, kCharacterBlinkMs)));
  ++screen.version;
  EXPECT_TRUE(shown.Changed(screen, moment));
  shown.Shown(screen, moment);
  shown.Forget();
  EXPECT_TRUE(shown.Changed(screen, moment));
}

TEST(ShownScreenTest, TheTextCursorAndBlinkingCharactersChangeWithTime) {
  Screen screen;  // the text mode, cursor shown at row 1, column 1
  ShownScreen shown;
  ScreenMoment start = ShownScreen::MomentAt(screen, 0);
  EXPECT_TRUE(start.cursorOn);
  shown.Shown(screen, start);
  EXPECT_TRUE(shown.Changed(screen, ShownScreen::MomentAt(screen, kCursorBlinkMs)));
  EXPECT_EQ(ShownScreen::WaitBeforeBlink(screen, 10, 50), 50u);
  EXPECT_EQ(ShownScreen::WaitBeforeBlink(screen, kCursorBlinkMs - 5, 50), 6u);

  // Without a cursor, the blink phase matters only where a character blinks.
  screen.textCursorVisible = false;
  const ScreenMoment still = ShownScreen::MomentAt(screen, 0);
  EXPECT_FALSE(still.cursorOn);
  shown.Shown(screen, still);
  const ScreenMoment later = ShownScreen::MomentAt(screen, kCharacterBlinkMs);
  EXPECT_FALSE(later.blinkVisible);
  EXPECT_FALSE(shown.Changed(screen, later));
  screen.Cell(5, 5).attribute = 0x87;
  shown.Shown(screen, still);
  EXPECT_TRUE(shown.Changed(screen, later));
  EXPECT_EQ(ShownScreen::WaitBeforeBlink(screen, 0, 50), 50u);
}

TEST(ShownScreenTest, TheMomentDrawsTheCursorAndHidesBlinkingCharacters) {
  Screen screen;
  screen.Cell(1, 1) = TextCell{'A', 0x87};  // blinking grey A where the cursor is
  const auto at = [](const RgbImage& image, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3;
    return Rgb{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
  };
  const RgbImage snapshot = RenderScreen(screen);
  const RgbImage hidden = RenderScreen(screen, ScreenMoment{true, false});
  int inkInSnapshot = 0, inkWhenHidden = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) {
      inkInSnapshot += at(snapshot, x, y).r != 0;
      inkWhenHidden += at(hidden, x, y).r != 0;
    }
  }
  EXPECT_GT(inkInSnapshot, 0);
  EXPECT_EQ(inkWhenHidden, 0);
  // The cursor: the cell's two bottom scan lines in its colour.
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(at(hidden, x, 15).r, TextColourToRgb(7).r);
    EXPECT_EQ(at(snapshot, x, 15).r, 0);
  }
}

}  // namespace
}  // namespace kubrant::platform

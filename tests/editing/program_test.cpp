// The editor itself, run headless with the shipped data files and a script, compared through the
// raw screen dumps it writes: what a user would see after each step.

#include <gtest/gtest.h>

#include "tests/editing/program_fixture.h"

namespace kubrant::editing::testing {
namespace {

// Where the current-block window and the coordinate read-out are.
constexpr int kCurrentBlockX1 = 293, kCurrentBlockY1 = 149, kCurrentBlockX2 = 318,
              kCurrentBlockY2 = 173;

TEST(Program, TheTitleWaitsForAKeyAndTheMouseButtonDoesNotCount) {
  SKIP_WITHOUT_DATA_FILES();
  const Session still("dump title.dump\n");
  const Session clicked("buttons 1\nwait 200\nbuttons 0\nwait 200\nbuttons 1\n");
  ASSERT_EQ(still.Status(), 0) << still.Output();
  ASSERT_EQ(clicked.Status(), 0) << clicked.Output();
  const Dump title = still.At("title.dump");
  const Dump after = clicked.At("end.dump");
  EXPECT_EQ(after.pixels, title.pixels);
  EXPECT_EQ(title.palette[0], 3);  // still the title's cyan
}

TEST(Program, AnEditingSessionShowsTheScreensItShould) {
  SKIP_WITHOUT_DATA_FILES();
  const Session s(ReadScript("editing_session.script"));
  ASSERT_EQ(s.Status(), 0) << s.Output();
  const Dump start = s.At("start.dump");
  EXPECT_EQ(start.palette[0], 7);  // the editing screen's grey background

  // Esc, Esc: the menu came and went; the screen is exactly as before.
  EXPECT_NE(s.At("menu.dump").pixels, start.pixels);
  EXPECT_EQ(s.At("menu-closed.dump").pixels, start.pixels);
  EXPECT_EQ(s.At("menu-closed.dump").palette, start.palette);

  // A block placed; Enter on it again and six arrangements change nothing.
  const Dump placed = s.At("placed.dump");
  EXPECT_NE(placed.pixels, start.pixels);
  EXPECT_EQ(s.At("placed-again.dump").pixels, placed.pixels);
  EXPECT_EQ(s.At("cycled.dump").pixels, placed.pixels);

  // The picked-up block is in the current-block window, which differs from the start's.
  const Dump picked = s.At("picked.dump");
  EXPECT_NE(picked.Area(kCurrentBlockX1, kCurrentBlockY1, kCurrentBlockX2, kCurrentBlockY2),
            start.Area(kCurrentBlockX1, kCurrentBlockY1, kCurrentBlockX2, kCurrentBlockY2));

  // All erased and redrawn: the starting screen, but for the new current block.
  const Dump erased = s.At("erased.dump");
  EXPECT_EQ(erased.Outside(kCurrentBlockX1, kCurrentBlockY1, kCurrentBlockX2, kCurrentBlockY2),
            start.Outside(kCurrentBlockX1, kCurrentBlockY1, kCurrentBlockX2, kCurrentBlockY2));
  EXPECT_EQ(erased.Area(kCurrentBlockX1, kCurrentBlockY1, kCurrentBlockX2, kCurrentBlockY2),
            picked.Area(kCurrentBlockX1, kCurrentBlockY1, kCurrentBlockX2, kCurrentBlockY2));
}

// The end files are the screen as it was when the script ran out, even inside a dialog that
// puts the screen under it back as it goes.
TEST(Program, TheEndDumpIsTheScreenWhenTheScriptRanOut) {
  SKIP_WITHOUT_DATA_FILES();
  for (const char* inside : {"key F9 Enter\n", "key F9 Down Enter\ntype AB\n", "key F2 Right\n"}) {
    SCOPED_TRACE(inside);
    const Session s(std::string("key Enter\nkey Enter\n") + inside + "dump last.dump\n");
    ASSERT_EQ(s.Status(), 0) << s.Output();
    EXPECT_FALSE(s.File("last.dump").empty());
    EXPECT_EQ(s.File("end.dump"), s.File("last.dump"));
  }
}

TEST(Program, AfterEveryEditTheScreenIsWhatTheRedrawKeyShows) {
  SKIP_WITHOUT_DATA_FILES();
  // Each edit is dumped, then F4 redraws everything and the screen is dumped again.
  const std::string check[] = {"top", "mark", "erase", "type", "recolour", "swap"};
  auto dumps = [](const std::string& name) {
    return "dump " + name + "-edit.dump\nkey F4\ndump " + name + "-redrawn.dump\n";
  };
  const Session s(
      "key Enter\nkey Enter\n"
      // (5, 1, 4), then (5, 0, 5), nearer and lower: the farther block's top stays behind.
      "key Right Right Right Right Right Up PgUp PgUp PgUp PgUp\nkey Enter\n"
      "key Down PgUp\nkey Enter\n" +
      dumps("top") +
      // (10, 0, 8), then (9, 2, 9) in an empty column: its new floor mark stays under the block
      // in front and to the right.
      "key Right Right Right Right Right PgUp PgUp PgUp\nkey Enter\n"
      "key Left PgUp Up Up\nkey Enter\n" +
      dumps("mark") +
      // (4, 0, 5) and (5, 0, 6) beside and behind (5, 0, 5), which is erased: the floor and
      // their sides show again.
      "key Home Right Right Right Right PgUp PgUp PgUp PgUp PgUp\nkey Enter\n"
      "key Right PgUp\nkey Enter\nkey PgDn\nkey Del\n" +
      dumps("erase") + "key Up\ntype AB\n" + dumps("type") + "key Left\nkey Ctrl-F5\n" +
      dumps("recolour") + "key PgDn\nkey Enter\nkey Shift-F6\n" + dumps("swap"));
  ASSERT_EQ(s.Status(), 0) << s.Output();
  std::vector<std::uint8_t> before;
  for (const std::string& name : check) {
    const Dump edited = s.At(name + "-edit.dump");
    const Dump redrawn = s.At(name + "-redrawn.dump");
    EXPECT_EQ(edited.pixels, redrawn.pixels) << name;
    EXPECT_EQ(edited.palette, redrawn.palette) << name;
    EXPECT_NE(edited.pixels, before) << name << " changed nothing";
    before = redrawn.pixels;
  }
}

TEST(Program, TypingMovesTheCursorLikeATypewriter) {
  SKIP_WITHOUT_DATA_FILES();
  const Session typed("key Enter\nkey Enter\ntype Hi\n");
  const Session moved("key Enter\nkey Enter\nkey Right Right\n");
  ASSERT_EQ(typed.Status(), 0) << typed.Output();
  ASSERT_EQ(moved.Status(), 0) << moved.Output();
  // The coordinate read-out (rows 23 to 25, columns 33 to 36) shows x = 2 in both.
  EXPECT_EQ(typed.At("end.dump").Area(256, 176, 287, 199),
            moved.At("end.dump").Area(256, 176, 287, 199));
}

TEST(Program, TheMenusBackgroundRowAdvancesTheColourAndKeepsThePicture) {
  SKIP_WITHOUT_DATA_FILES();
  const Session s(
      "key Enter\nkey Enter\ndump start.dump\nkey Esc Down Down Down Enter\ndump open.dump\n"
      "key Esc\ndump closed.dump\n");
  ASSERT_EQ(s.Status(), 0) << s.Output();
  const Dump start = s.At("start.dump");
  const Dump open = s.At("open.dump");
  const Dump closed = s.At("closed.dump");
  EXPECT_NE(open.pixels, start.pixels);  // the menu is still up after the row's Enter
  EXPECT_EQ(closed.pixels, start.pixels);
  EXPECT_EQ(start.palette[0], 7);
  EXPECT_EQ(closed.palette[0], 24);  // background colour 8
}

}  // namespace
}  // namespace kubrant::editing::testing

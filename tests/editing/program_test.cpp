// The editor itself, run headless with the shipped data files and a script, compared through the
// raw screen dumps it writes: what a user would see after each step.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/program_session.h"
#include "tests/support/shipped_data.h"

namespace kubrant::editing::testing {
namespace {

namespace fs = std::filesystem;

// The shipped data files, or the folder KUBRANT_DATA names (to try data files not yet committed).
const fs::path kData = std::getenv("KUBRANT_DATA") != nullptr
                           ? fs::path(std::getenv("KUBRANT_DATA"))
                           : support::ShippedData();

// The raw dump of the graphics screen: "G", 64000 colour numbers, 16 palette values.
struct Dump {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> palette;

  std::uint8_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(320 * y + x)]; }
  // The pixels of a rectangle, to compare one part of the screen.
  std::vector<std::uint8_t> Area(int x1, int y1, int x2, int y2) const {
    std::vector<std::uint8_t> out;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) out.push_back(Pixel(x, y));
    return out;
  }
  // Everything but a rectangle.
  std::vector<std::uint8_t> Outside(int x1, int y1, int x2, int y2) const {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        if (x < x1 || x > x2 || y < y1 || y > y2) out.push_back(Pixel(x, y));
    return out;
  }
};

std::optional<Dump> ReadDump(const std::string& bytes) {
  if (bytes.size() != 1 + 64000 + 16 || bytes[0] != 'G') return std::nullopt;
  Dump d;
  d.pixels.assign(bytes.begin() + 1, bytes.begin() + 64001);
  d.palette.assign(bytes.begin() + 64001, bytes.end());
  return d;
}

// A fresh folder for each session of a test, of this process's own.
fs::path SessionFolder() {
  static int sessions = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return fs::temp_directory_path() /
         ("kubrant-editing-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
          std::to_string(::getpid()) + "-" + std::to_string(++sessions));
}

class Session : public support::ProgramSession {
 public:
  // Runs kubrant in a fresh folder on the script; the dumps it wrote are then read by name.
  explicit Session(const std::string& script)
      : ProgramSession(SessionFolder(), script, kData, KUBRANT_PROGRAM,
                       " KUBRANT_DUMP_AT_END=end.dump") {}
  std::string Output() const { return File("output.txt"); }
  Dump At(const std::string& name) const {
    auto d = ReadDump(File(name));
    EXPECT_TRUE(d.has_value()) << "no graphics dump " << name;
    return d.value_or(Dump{std::vector<std::uint8_t>(64000), std::vector<std::uint8_t>(16)});
  }
};

std::string ReadScript(const std::string& name) {
  return support::ReadHostFile(fs::path(KUBRANT_SOURCE_DIR) / "tests" / "editing" / name);
}

#define SKIP_WITHOUT_DATA_FILES()    \
  if (!support::AllDataFiles(kData)) \
  GTEST_SKIP() << "the shipped data files are not all in data/ yet"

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

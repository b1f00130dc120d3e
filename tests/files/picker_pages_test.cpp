// The file menu with more than it was made for: a folder of more model files than one picker
// page holds, and folder paths longer than the path field and the picker's location line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "files_fixture.h"
#include "kubrant/files/file_menu.h"
#include "kubrant/files/model_file.h"
#include "kubrant/shell/error_trap.h"
#include "tests/support/keys.h"

namespace kubrant::files {
namespace {

namespace fs = std::filesystem;
using namespace support::keys;
using testing::FilesTest;
using testing::TextAt;

std::string Name(int i) {
  std::string digits = std::to_string(i);
  return "M" + std::string(3 - digits.size(), '0') + digits;
}

class BigFolders : public FilesTest {
 protected:
  std::string Entry(const platform::Screen& screen, int i) const {
    return TextAt(screen, PickerRow(i), PickerColumn(i), 8, 1, 7);
  }
  std::string PagesLine(const platform::Screen& screen) const {
    return TextAt(screen, 23, 2, 38, 4, 7);
  }
};

// 130 files: the first page is the classic one (the first 64 names and "<ESCAPE>"), PgDn and
// PgUp turn the pages, the frame says which page of how many, and a name on the last page loads.
TEST_F(BigFolders, EveryModelOfAFolderCanBeReachedPageByPage) {
  for (int i = 0; i < 130; ++i) {
    WriteFile(Name(i) + ".KBR", EncodeModelFile(model::Model{}, 0, i == 129 ? 9 : 1));
  }
  frontend_.Keys({kEnter, kPgDn, kPgDn, kPgDn, kPgUp, kPgDn, kRight, kEnter});
  shell::FileMenuCommand(*state_, platform_);
  ASSERT_TRUE(frontend_.AllTyped());
  const auto& seen = frontend_.seen;  // the screen at the wait for each key
  ASSERT_EQ(seen.size(), 8u);

  EXPECT_EQ(Entry(seen[1], 0), "M000    ");
  EXPECT_EQ(Entry(seen[1], 63), "M063    ");
  EXPECT_EQ(Entry(seen[1], 64), "<ESCAPE>");
  EXPECT_EQ(PagesLine(seen[1]), "       PGUP/PGDN: PAGE 1 OF 3         ");
  EXPECT_EQ(Entry(seen[2], 0), "M064    ");
  EXPECT_EQ(Entry(seen[2], 63), "M127    ");
  EXPECT_EQ(PagesLine(seen[2]), "       PGUP/PGDN: PAGE 2 OF 3         ");
  // The last page: two names and "<ESCAPE>", nothing left of the page before.
  EXPECT_EQ(Entry(seen[3], 0), "M128    ");
  EXPECT_EQ(Entry(seen[3], 1), "M129    ");
  EXPECT_EQ(Entry(seen[3], 2), "<ESCAPE>");
  EXPECT_EQ(Entry(seen[3], 3), "        ");
  EXPECT_EQ(Entry(seen[3], 63), "        ");
  EXPECT_EQ(TextAt(seen[3], 22, 10, 22, 4, 7), "SELECT FILE TO LOAD OR");
  EXPECT_EQ(PagesLine(seen[3]), "       PGUP/PGDN: PAGE 3 OF 3         ");
  EXPECT_TRUE(testing::Highlighted(seen[3], PickerRow(0), PickerColumn(0)));
  // No page after the last: PgDn does nothing.
  EXPECT_EQ(seen[4].pixels, seen[3].pixels);
  EXPECT_EQ(Entry(seen[5], 0), "M064    ");
  EXPECT_EQ(seen[6].pixels, seen[3].pixels);
  EXPECT_TRUE(testing::Highlighted(seen[7], PickerRow(1), PickerColumn(1)));

  EXPECT_EQ(state_->settings.currentModelName, "M129");
  EXPECT_EQ(state_->BackgroundColour, 9);
}

// A folder of exactly one page shows the picker as it always was: no line about pages.
TEST_F(BigFolders, OnePageShowsNoPagesLine) {
  for (int i = 0; i < 64; ++i) WriteFile(Name(i) + ".KBR", EncodeModelFile(model::Model{}, 0, 1));
  frontend_.Keys({kEnter, kPgDn, kEsc, kEsc});
  shell::FileMenuCommand(*state_, platform_);
  ASSERT_EQ(frontend_.seen.size(), 4u);
  EXPECT_EQ(PagesLine(frontend_.seen[1]), std::string(38, ' '));
  EXPECT_EQ(Entry(frontend_.seen[1], 64), "<ESCAPE>");
  EXPECT_EQ(frontend_.seen[2].pixels, frontend_.seen[1].pixels);
}

struct LongPath {
  const char* name;
  std::string directory;  // on drive C:
  std::string row3;       // the picker's location line
  std::string row4;
};

// CHANGE PATH and Enter keeps a folder longer than the field exactly, and the field stays in
// the dialog; the picker's location line shows the path in two rows, inside the frame.
TEST_F(BigFolders, ALongFolderPathIsNeverCut) {
  const LongPath cases[] = {
      {"two rows, broken after a backslash", "\\ABCDEFGH\\IJKLMNOP\\QRSTUVWX\\YZABCDEF\\GHIJKLMN",
       "C:\\ABCDEFGH\\IJKLMNOP\\QRSTUVWX\\", "YZABCDEF\\GHIJKLMN"},
      {"longer than two rows: the end",
       std::string() + "\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC" +
           "\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHHHHHH" + "\\IIIIIIII",
       "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD", "...FFFFFFFF\\GGGGGGGG\\HHHHHHHH\\IIIIIIII"},
  };
  for (const LongPath& c : cases) {
    SCOPED_TRACE(c.name);
    std::string hostPath = c.directory.substr(1);
    std::replace(hostPath.begin(), hostPath.end(), '\\', '/');
    fs::create_directories(folder_.Path() / hostPath);
    Settings& s = state_->settings;
    s.storedDrive = "C:";
    s.storedDirectory = c.directory;
    frontend_ = testing::KeyFeeder();
    frontend_.Keys({kDown, kDown, kEnter, kEnter, kUp, kUp, kEnter, kEsc, kEsc});
    shell::FileMenuCommand(*state_, platform_);
    ASSERT_TRUE(frontend_.AllTyped());
    EXPECT_EQ(s.storedDrive + s.storedDirectory, "C:" + c.directory);

    const auto& seen = frontend_.seen;
    ASSERT_EQ(seen.size(), 9u);
    // The field shows the path's first 34 characters, and only the path dialog's picture
    // (288 x 16 at (16, 88)) differs from the menu before it.
    EXPECT_EQ(TextAt(seen[3], 13, 4, 34, 15, 0), ("C:" + c.directory).substr(0, 34));
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        if (x >= 16 && x < 16 + 288 && y >= 88 && y < 88 + 16) continue;
        ASSERT_EQ(seen[3].Pixel(x, y), seen[2].Pixel(x, y)) << x << "," << y;
      }

    const platform::Screen& picker = seen[7];
    auto centred = [](const std::string& text) {
      const int column = std::max(2, 20 - static_cast<int>(text.size()) / 2);
      return std::string(static_cast<std::size_t>(column - 2), ' ') + text +
             std::string(static_cast<std::size_t>(40 - column - static_cast<int>(text.size())),
                         ' ');
    };
    EXPECT_EQ(TextAt(picker, 3, 2, 38, 4, 7), centred(c.row3));
    EXPECT_EQ(TextAt(picker, 4, 2, 38, 4, 7), centred(c.row4));
    // The frame's left and right edges are whole beside both rows.
    for (int y = 16; y < 32; ++y) {
      EXPECT_EQ(picker.Pixel(0, y), 11);
      EXPECT_EQ(picker.Pixel(1, y), 8);
      EXPECT_EQ(picker.Pixel(3, y), 8);
      EXPECT_EQ(picker.Pixel(316, y), 15);
      EXPECT_EQ(picker.Pixel(319, y), 11);
    }
  }
}

}  // namespace
}  // namespace kubrant::files

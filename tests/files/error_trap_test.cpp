// The error trap's messages, its box and where it resumes, on a headless platform.
#include "kubrant/shell/error_trap.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "files_fixture.h"
#include "kubrant/shell/main_loop.h"
#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::shell {
namespace {

using files::testing::FilesTest;
using files::testing::TextAt;
using platform::PlatformError;
using shell::testing::ExitStatusOf;

TEST(ErrorMessage, TableAndDefault) {
  const struct {
    int number;
    const char* message;
  } cases[] = {
      {5, "   INVALID DRIVE.    "},
      {53, "   FILE NOT FOUND.   "},
      {61, "     DISK FULL.      "},
      {70, "DISK WRITE PROTECTED."},
      {71, "   DISK NOT READY.   "},
      {72, "  DISK MEDIA ERROR.  "},
      {76, "   PATH NOT FOUND.   "},
      {27, "    PRINTER ERROR.   "},
      // Any other: the number and the place, centred in the 21 cells.
      {62, "    62 ReadBytes     "},
      {55, "55 OpenByteFileWithAV"},
  };
  for (const auto& c : cases) {
    const std::string place = c.number == 55 ? "OpenByteFileWithAVeryLongName" : "ReadBytes";
    EXPECT_EQ(ErrorMessage(c.number, place), c.message) << c.number;
  }
}

TEST(OutOfMemory, BoxOfCodePage437Characters) {
  EXPECT_EQ(OutOfMemoryLine(0), "\xC9" + std::string(46, '\xCD') + "\xBB");
  EXPECT_EQ(OutOfMemoryLine(1), "\xBA  Sorry, not enough memory to run KUBRANT.    \xBA");
  EXPECT_EQ(OutOfMemoryLine(2), "\xBA  Try removing any pop-up programs or DOS     \xBA");
  EXPECT_EQ(OutOfMemoryLine(3), "\xBA  shells you may have running now. Good Luck! \xBA");
  EXPECT_EQ(OutOfMemoryLine(4), "\xC8" + std::string(46, '\xCD') + "\xBC");
}

class Trap : public FilesTest {
 protected:
  Trap() {
    platform_.FillBox(0, 0, 319, 199, 3);
    platform_.FillBox(100, 100, 120, 120, 9);
    before_ = platform_.GetScreen().pixels;
  }
  std::array<std::uint8_t, 64000> before_{};
};

TEST_F(Trap, BoxWaitsForEscOnlyAndPutsTheScreenBack) {
  frontend_.Keys({"\r", " ", "\x1b"});
  EXPECT_TRUE(ShowErrorBox(*state_, platform_, PlatformError(61, "WriteBytes")));
  EXPECT_GT(frontend_.tones, 0) << "no error sound";
  ASSERT_EQ(frontend_.seen.size(), 3u);
  for (const platform::Screen& shown : frontend_.seen) {
    EXPECT_EQ(shown.Pixel(64, 88), files::testing::kErrorBoxColour);
    EXPECT_EQ(TextAt(shown, 13, 10, 21, 4, 7), "     DISK FULL.      ");
  }
  EXPECT_EQ(platform_.GetScreen().pixels, before_);
}

TEST_F(Trap, PrinterErrorGoesBackToTheMainLoopWithTheScreenBack) {
  frontend_.Keys({"\x1b"});
  ErrorTrap(*state_, platform_, PlatformError(27, "WriteBytes"));
  EXPECT_TRUE(frontend_.AllTyped());
  EXPECT_EQ(frontend_.seen.size(), 1u);
  EXPECT_EQ(platform_.GetScreen().pixels, before_);
}

TEST_F(Trap, OtherErrorsResumeInTheFileMenu) {
  frontend_.Keys({"\x1b", "\x1b"});  // the box, then the menu
  ErrorTrap(*state_, platform_, PlatformError(72, "ReadBytes"));
  ASSERT_EQ(frontend_.seen.size(), 2u);
  const platform::Screen& menu = frontend_.seen[1];
  EXPECT_EQ(TextAt(menu, 2, 5, 10, 4, 7), "FILE  MENU");
  EXPECT_TRUE(files::testing::Highlighted(menu, 4, 3));
  EXPECT_EQ(platform_.GetScreen().pixels, before_);  // the menu took its panel away
}

TEST_F(Trap, StoredPlaceThatHasGoneIsReportedOnceThenTheMenuWorks) {
  state_->settings.storedDirectory = "\\GONE";
  frontend_.Keys({"\x1b", "\x1b"});  // the box, then the menu's own Esc
  FileMenuCommand(*state_, platform_);
  EXPECT_TRUE(frontend_.AllTyped());
  ASSERT_EQ(frontend_.seen.size(), 2u);
  EXPECT_EQ(TextAt(frontend_.seen[0], 13, 10, 21, 4, 7), "   PATH NOT FOUND.   ");
  EXPECT_EQ(TextAt(frontend_.seen[1], 2, 5, 10, 4, 7), "FILE  MENU");
  EXPECT_EQ(platform_.GetScreen().pixels, before_);
}

TEST_F(Trap, AnErrorWhileTheBoxIsDrawnEndsTheTrapNotTheProgram) {
  // An error box too wide for the screen: drawing it fails.
  state_->pictures[model::Picture::ErrorBox].SetWidth(400);
  EXPECT_FALSE(ShowErrorBox(*state_, platform_, PlatformError(61, "WriteBytes")));
  EXPECT_EQ(platform_.GetScreen().pixels, before_);
  // A menu whose resume would only fail the same way closes at once; no key is waited for.
  state_->settings.storedDirectory = "\\GONE";
  FileMenuCommand(*state_, platform_);
  EXPECT_TRUE(frontend_.seen.empty());
  EXPECT_EQ(platform_.GetScreen().pixels, before_);
}

TEST_F(Trap, ModelNamedAtStartThatCannotBeReadShowsTheBoxOverTheEditingScreen) {
  state_->settings.loadAtStart = 1;
  state_->settings.currentFileName = "GONE.KBR";
  frontend_.Keys({"\r", "\r", "\x1b", "\x1b"});  // two title screens, the box, the menu
  TitleSequence(*state_, platform_);
  EXPECT_TRUE(frontend_.AllTyped());
  ASSERT_EQ(frontend_.seen.size(), 4u);
  const platform::Screen& box = frontend_.seen[2];
  EXPECT_EQ(TextAt(box, 13, 10, 21, 4, 7), "   FILE NOT FOUND.   ");
  EXPECT_EQ(box.Pixel(0, 150), 2);  // the floor of the editing screen, not the title
  EXPECT_EQ(TextAt(frontend_.seen[3], 2, 5, 10, 4, 7), "FILE  MENU");
  EXPECT_TRUE(FolderNames().empty());  // nothing was created
}

TEST_F(Trap, OutOfMemoryEndsTheProgramInTheTextMode) {
  int status = ExitStatusOf([&] { Trapped(*state_, platform_, [] { throw std::bad_alloc(); }); });
  EXPECT_EQ(status, kExitOutOfMemory);
  const platform::Screen& screen = platform_.GetScreen();
  EXPECT_EQ(screen.mode, platform::VideoMode::Text);
  EXPECT_EQ(screen.Cell(1, 1).character, 201);
  EXPECT_EQ(screen.Cell(1, 48).character, 187);
  EXPECT_EQ(screen.Cell(2, 4).character, 'S');
  EXPECT_EQ(screen.Cell(5, 1).character, 200);

  // Error 7 from the platform does the same, after the error sound.
  frontend_.tones = 0;
  status = ExitStatusOf([&] {
    ErrorTrap(*state_, platform_, PlatformError(platform::kErrorOutOfMemory, "SaveRect"));
  });
  EXPECT_EQ(status, kExitOutOfMemory);
  EXPECT_GT(frontend_.tones, 0) << "no error sound";
}

}  // namespace
}  // namespace kubrant::shell

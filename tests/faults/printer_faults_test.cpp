// Printer trouble at every operation of a print, portrait and landscape: the printer error's
// box shows once, the print ends at the print menu's exit (nothing more is asked), the printer
// is closed and the screen and the model are as before the menu.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "faults_fixture.h"
#include "kubrant/print/print_menu.h"
#include "kubrant/shell/error_trap.h"

namespace kubrant::faults {
namespace {

// BEGIN PRINTING: row 9, four steps down from the printer row (row 8 is skipped).
const std::vector<std::string> kBeginPrinting = {kDown, kDown, kDown, kDown, kEnter};

struct Print {
  // The clean print goes to a file; the others to a command, so no page pictures are drawn.
  explicit Print(int orientation, bool toFile = false)
      : world(Folder(), toFile ? std::string() : std::string("|cat >/dev/null")) {
    world.state->settings.printerType = PrinterType::Ibm;
    world.state->settings.printOrientation = static_cast<std::int16_t>(orientation);
    for (const auto& k : kBeginPrinting) world.frontend.keys.push_back(k);
  }
  static fs::path Folder() {
    return fs::temp_directory_path() / ("kubrant-faults-printer-" + std::to_string(::getpid()));
  }
  // Runs the print menu as the main loop does; false when it kept waiting.
  bool Run() {
    try {
      print::PrintMenu(*world.state, world.platform, [this](const platform::PlatformError& e) {
        shell::ShowErrorBox(*world.state, world.platform, e);
      });
    } catch (const StillWaiting&) {
      return false;
    }
    return true;
  }
  World world;
};

TEST(PrinterFaults, EveryOperationOfAPrintFailing) {
  const shell::testing::ScratchFolder scratch(Print::Folder());  // removed at the end
  for (const int orientation : {0, 1}) {
    int operations = 0;
    {
      Print clean(orientation, true);
      const int before = clean.world.Operations();
      ASSERT_TRUE(clean.Run()) << "the clean print kept waiting";
      operations = clean.world.Operations() - before;
      EXPECT_TRUE(clean.world.frontend.boxes.empty());
      EXPECT_GT(fs::file_size(clean.world.C() / "PRINT.PRN"), 10000u);
      EXPECT_EQ(clean.world.platform.GetScreen().pixels, clean.world.screenBefore);
    }
    // The open, the start bytes, every band, the form feed and the close.
    ASSERT_GE(operations, orientation ? 50 + 4 : 80 + 4);
    for (const int error : {platform::kErrorPrinter}) {
      for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE((orientation ? "portrait, operation " : "landscape, operation ") +
                     std::to_string(n) + " of " + std::to_string(operations));
        Print p(orientation);
        p.world.platform.Files().FailOperation(n, error);
        ASSERT_TRUE(p.Run()) << "kept waiting";
        const Feeder& f = p.world.frontend;
        ASSERT_EQ(f.boxes.size(), 1u);
        EXPECT_EQ(f.boxes[0], "    PRINTER ERROR.   ");
        // The Esc that closed the box was the last key read: the menu did not open again.
        EXPECT_EQ(f.keys.size(), 1u) << "the print did not end at the menu's exit";
        EXPECT_EQ(p.world.platform.FreeFileNumber(), 1) << "the printer was left open";
        EXPECT_EQ(p.world.platform.GetScreen().pixels, p.world.screenBefore);
        EXPECT_TRUE(SameModel(p.world.state->model, kInMemory));
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace kubrant::faults

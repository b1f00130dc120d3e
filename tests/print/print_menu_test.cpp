// The print menu: its rows and values, the settings stepped by Enter, the disabled rows, help,
// Esc, and BEGIN PRINTING closing the menu.
#include "kubrant/print/print_menu.h"

#include "kubrant/toolkit/platform/dos_files.h"
#include "print_fixture.h"
#include "tests/support/keys.h"

namespace kubrant::print {
namespace {

using files::testing::Highlighted;
using testing::CountedBox;
using testing::PrintTest;
using testing::TextAt;

using support::keys::kDown;
using support::keys::kEnter;
using support::keys::kEsc;
using support::keys::kF1;
using support::keys::kUp;

// Drives the print menu with queued keys and checks the screens it showed, the settings it left
// and what it printed. The feeder records one screen for each wait for a key, so seen[n] is the
// menu after n keys. A test queues its keys, calls Open, which returns once the menu has closed,
// and then inspects the recorded screens, the program state and the printer file.
std::string Value(const platform::Screen& s, int row) { return TextAt(s, row, 12, 9, 1, 7); }

class PrintMenuTest : public PrintTest {
 protected:
  // Start comes first: it creates the platform that PaintEditingScreen draws on. The painted
  // pixels are kept in before_, to compare with once the menu is gone.
  void SetUp() override {
    Start();
    PaintEditingScreen();
  }
  // Keys must be queued before this call, which runs the menu to its end.
  void Open() { PrintMenu(*state_, *platform_, box_.Box()); }
  CountedBox box_;
};

TEST_F(PrintMenuTest, ShowsItsRowsAndTheCurrentValues) {
  frontend_.Keys({kEsc});
  Open();
  ASSERT_EQ(frontend_.seen.size(), 1u);
  const platform::Screen& s = frontend_.seen[0];
  EXPECT_EQ(TextAt(s, 2, 7, 10, 4, 7), "PRINT MENU");
  // Labels are placed so that values begin at column 12: "PRINTER= " is 9 characters from column
  // 3, "BOTTOM= " 8 from column 4. Value relies on this.
  EXPECT_EQ(TextAt(s, 4, 3, 17, 1, 7), "PRINTER= IBM     ");
  EXPECT_EQ(TextAt(s, 5, 4, 15, 1, 7), "BOTTOM= PRESENT");
  EXPECT_EQ(TextAt(s, 6, 4, 17, 1, 7), "  SIZE= LANDSCAPE");
  EXPECT_EQ(TextAt(s, 7, 4, 16, 1, 7), "COLORS= NORMAL  ");
  EXPECT_EQ(TextAt(s, 9, 3, 18, 1, 7), "**BEGIN PRINTING**");
  EXPECT_EQ(TextAt(s, 11, 3, 16, 1, 7), "HELP          F1");
  EXPECT_EQ(TextAt(s, 12, 3, 17, 1, 7), "EXIT MENU     ESC");
  EXPECT_TRUE(Highlighted(s, 4, 3));
  // Column 20 is lit too, so the bar spans the full row and not just the label.
  EXPECT_TRUE(Highlighted(s, 4, 20));
}

TEST_F(PrintMenuTest, EnterStepsEachSettingOnTheSpot) {
  frontend_.Keys({kEnter, kEnter, kEnter, kDown, kEnter, kEnter, kDown, kEnter, kEnter, kDown,
                  kEnter, kEnter, kEsc});
  Open();
  const auto& seen = frontend_.seen;
  ASSERT_EQ(seen.size(), 13u);
  EXPECT_EQ(Value(seen[1], 4), "Epson    ");
  EXPECT_EQ(Value(seen[2], 4), "NONE     ");
  EXPECT_EQ(Value(seen[3], 4), "IBM      ");
  EXPECT_EQ(Value(seen[5], 5), "ABSENT   ");
  EXPECT_EQ(Value(seen[6], 5), "PRESENT  ");
  EXPECT_EQ(Value(seen[8], 6), "PORTRAIT ");
  EXPECT_EQ(Value(seen[9], 6), "LANDSCAPE");
  EXPECT_EQ(Value(seen[11], 7), "INVERTED ");
  EXPECT_EQ(Value(seen[12], 7), "NORMAL   ");
  // The highlight stays on the row whose value changed.
  EXPECT_TRUE(Highlighted(seen[12], 7, 3));
  EXPECT_FALSE(Highlighted(seen[12], 4, 3));
  // Two steps lead back to 0; the inverted setting is stored as 255.
  EXPECT_EQ(state_->settings.printInversion, 0);
}

TEST_F(PrintMenuTest, SettingsOutliveTheMenuAndEscChangesNothing) {
  // Each of the four settings is stepped once, so none is at its starting value when the menu
  // opens again.
  frontend_.Keys({kEnter, kDown, kEnter, kDown, kEnter, kDown, kEnter, kEsc});
  Open();
  EXPECT_EQ(platform_->GetScreen().pixels, before_);
  const Settings& s = state_->settings;
  EXPECT_EQ(s.printerType, PrinterType::Epson);
  EXPECT_EQ(s.printBottom, 0);
  EXPECT_EQ(s.printOrientation, 1);
  EXPECT_EQ(s.printInversion, 255);

  // Recorded screens pile up across menus; clearing them makes seen[0] the second menu's first
  // screen.
  frontend_.seen.clear();
  frontend_.Keys({kEsc});
  Open();
  ASSERT_EQ(frontend_.seen.size(), 1u);
  EXPECT_EQ(Value(frontend_.seen[0], 4), "Epson    ");
  EXPECT_EQ(Value(frontend_.seen[0], 5), "ABSENT   ");
  EXPECT_EQ(Value(frontend_.seen[0], 6), "PORTRAIT ");
  EXPECT_EQ(Value(frontend_.seen[0], 7), "INVERTED ");
  EXPECT_TRUE(Highlighted(frontend_.seen[0], 4, 3));  // the highlight starts on row 4 again
  EXPECT_EQ(platform_->GetScreen().pixels, before_);
  EXPECT_EQ(s.printerType, PrinterType::Epson);
  EXPECT_EQ(s.printInversion, 255);
}

TEST_F(PrintMenuTest, TheBarSkipsRowsEightAndTenAndWraps) {
  frontend_.Keys({kDown, kDown, kDown, kDown, kDown, kDown, kDown, kUp, kEsc});
  Open();
  // Seven Downs go from row 4 past 12 back to 4, then Up wraps the other way to 12. The closing
  // Esc adds no screen.
  const std::vector<int> rows = {4, 5, 6, 7, 9, 11, 12, 4, 12};
  ASSERT_EQ(frontend_.seen.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(Highlighted(frontend_.seen[i], rows[i], 3)) << "wait " << i;
  }
}

TEST_F(PrintMenuTest, HelpShowsPagePAndComesBackToTheMenu) {
  // The first Esc only leaves help. Four Downs then move from row 5 over 6, 7 and 9 to 11, where
  // Enter opens help again; the last two Escs close help and then the menu.
  frontend_.Keys({kDown, kF1, kEsc, kDown, kDown, kDown, kDown, kEnter, kEsc, kEsc});
  Open();
  EXPECT_EQ(state_->settings.helpPageNumber, kPrintHelpPage);
  const auto& seen = frontend_.seen;
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen[2].mode, platform::VideoMode::Text);  // help is up
  // Back from help with the bar where it was; HELP's own row opens it too.
  EXPECT_EQ(seen[3].pixels, seen[1].pixels);
  EXPECT_TRUE(Highlighted(seen[7], 11, 3));
  EXPECT_EQ(seen[8].mode, platform::VideoMode::Text);
  EXPECT_EQ(platform_->GetScreen().pixels, before_);
  // The bar passed over the SIZE row without changing it.
  EXPECT_EQ(state_->settings.printOrientation, 0);
}

TEST_F(PrintMenuTest, BeginPrintingPrintsAndClosesTheMenu) {
  // Four Downs reach row 9. No Esc follows, so the menu has to close by itself after printing.
  frontend_.Keys({kDown, kDown, kDown, kDown, kEnter});
  Open();
  EXPECT_TRUE(frontend_.AllTyped());
  EXPECT_TRUE(box_.numbers.empty());
  EXPECT_EQ(platform_->GetScreen().pixels, before_);
  // 7 start bytes, 80 bands and a form feed. A band is 805 bytes: a 4-byte header, 800 columns and
  // a line feed, 64408 bytes in total.
  EXPECT_EQ(Printed().size(), 7u + 80u * 805u + 1u);  // IBM landscape
  EXPECT_FALSE(platform_->Files().IsOpen(kPrinterFile));
}

}  // namespace
}  // namespace kubrant::print

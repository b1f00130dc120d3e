// A middle click (the mouse's Esc) that closes help or the manual counts once: the screen that
// opened it stays open, exactly as after the Esc key.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/editing/program_fixture.h"

namespace kubrant::editing::testing {
namespace {

struct Opener {
  const char* name;
  const char* open;  // keys from the editing screen to help or the manual
};
void PrintTo(const Opener& o, std::ostream* os) { *os << o.name; }

class HelpMiddleClick : public ::testing::TestWithParam<Opener> {};

TEST_P(HelpMiddleClick, ThatClosesHelpDoesNotReachTheScreenThatOpenedIt) {
  SKIP_WITHOUT_DATA_FILES();
  const std::string open =
      std::string("key Enter\nkey Enter\nkey Enter\n") + GetParam().open + "\n";
  // The same lines either way, so the mouse driver is there in both runs.
  const Session clicked(open + "buttons 4\nbuttons 0\ndump after.dump\n");
  const Session escaped(open + "buttons 0\nkey Esc\ndump after.dump\n");
  ASSERT_EQ(clicked.Status(), 0) << clicked.Output();
  ASSERT_EQ(escaped.Status(), 0) << escaped.Output();
  EXPECT_FALSE(escaped.File("after.dump").empty());
  EXPECT_EQ(clicked.File("after.dump"), escaped.File("after.dump"));
}

const Opener kOpeners[] = {
    {"Editor", "key F1"},
    {"MainMenu", "key Esc F1"},
    {"Picker", "key F2 F1"},
    {"ColourDialog", "key Shift-F5 F1"},
    {"RotationMenu", "key F6 F1"},
    {"FileMenu", "key F9 F1"},
    {"ManualBackToHelp", "key F1 F1"},
};

INSTANTIATE_TEST_SUITE_P(Openers, HelpMiddleClick, ::testing::ValuesIn(kOpeners),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kubrant::editing::testing

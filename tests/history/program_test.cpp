// Undo and redo in the running editor: kubrant under the headless frontend with the shipped data
// files, driven by a script that names the keys, checked through the model files it saves.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/program_session.h"
#include "tests/support/shipped_data.h"

namespace kubrant::history::testing {
namespace {

namespace fs = std::filesystem;

fs::path SessionFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return fs::temp_directory_path() /
         ("kubrant-history-" + std::string(info->name()) + "-" + std::to_string(getpid()));
}

// The model saved under a new name, and the file menu left.
std::string SaveAs(const std::string& name) {
  return "key F9 Down Enter Del Del Del Del Del Del Del Del\ntype " + name + "\nkey Enter Esc\n";
}

TEST(Program, UndoAndRedoKeysTakeChangesBackAcrossSaves) {
  if (!support::AllDataFiles(support::ShippedData()))
    GTEST_SKIP() << "the shipped data files are not all in data/ yet";
  const std::string script =
      "key Enter Enter\n"
      "key Enter Right Enter Up Enter\n" +
      SaveAs("THREE") + "key F6 Enter\n" + SaveAs("TURNED") +
      // The save kept the history: the turn comes back off, and on again.
      "key Alt-Z\n" + SaveAs("UNDONE") + "key Shift-F11\n" + SaveAs("REDONE") +
      // Back past the turn and two blocks, forward by one.
      "key F11 F11 F11 Alt-Y\n" + SaveAs("TWO");
  const support::ProgramSession s(SessionFolder(), script, support::ShippedData(), KUBRANT_PROGRAM);
  ASSERT_EQ(s.Status(), 0) << s.File("output.txt");
  const std::string three = s.File("THREE.KBR");
  ASSERT_EQ(three.size(), 8u + 3 * 6);
  EXPECT_NE(s.File("TURNED.KBR"), three);
  EXPECT_EQ(s.File("UNDONE.KBR"), three);
  EXPECT_EQ(s.File("REDONE.KBR"), s.File("TURNED.KBR"));
  // (0, 0, 0) and (1, 0, 0) are left; records run from the back row, left to right.
  EXPECT_EQ(s.File("TWO.KBR"), three.substr(0, 8 + 2 * 6));
}

}  // namespace
}  // namespace kubrant::history::testing

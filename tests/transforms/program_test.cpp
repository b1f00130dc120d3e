// The range commands in the running editor: kubrant under the headless frontend with the shipped
// data files, driven by a script, checked through the model file it saves and its screen dumps.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "kubrant/files/model_file.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "tests/support/headless.h"
#include "tests/support/program_session.h"
#include "tests/support/shipped_data.h"

namespace kubrant::transforms::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kData = support::ShippedData();

fs::path SessionFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return fs::temp_directory_path() /
         ("kubrant-transforms-" + std::string(info->name()) + "-" + std::to_string(getpid()));
}

class Session : public support::ProgramSession {
 public:
  explicit Session(const std::string& script)
      : ProgramSession(SessionFolder(), script, kData, KUBRANT_PROGRAM) {}
  // The pixels of a raw graphics dump.
  std::string Pixels(const std::string& name) const {
    const std::string bytes = File(name);
    EXPECT_EQ(bytes.size(), 1u + 64000u + 16u) << name;
    return bytes.size() > 64001 ? bytes.substr(1, 64000) : std::string();
  }
};

#define SKIP_WITHOUT_DATA_FILES()    \
  if (!support::AllDataFiles(kData)) \
  GTEST_SKIP() << "the shipped data files are not all in data/ yet"

// The shipped shape tables, read as the program reads them.
model::ShapeTables ShippedShapes() {
  support::QuietFrontend frontend;
  platform::Platform platform(frontend, support::HeadlessOn(kData));
  auto state = std::make_unique<ProgramState>();
  shell::LoadShapeTables(*state, platform);
  return state->shapes;
}

const std::string kPastTitle = "key Enter\nkey Enter\n";

TEST(Program, MarkCopyRotateExtrudeAndRecolourGiveTheSavedModel) {
  SKIP_WITHOUT_DATA_FILES();
  const std::string script = kPastTitle +
                             // Three blocks: (0, 0, 0), (1, 0, 0), (1, 1, 0).
                             "key Enter Right Enter Up Enter\n"
                             // Mark from (1, 1, 0) to (0, 0, 0), copy three to the right.
                             "key F7 Enter Left Down Enter\n"
                             "key Enter Right Right Right Enter\n"
                             // The copy again, turned clockwise as seen from the front.
                             "key Shift-F7 Down Down Down Down Enter\n"
                             "key Enter\n"
                             // Extruded two cells back.
                             "key Shift-F7 Down Down Down Down Down Down Enter\n"
                             "key Enter PgUp PgUp Enter\n"
                             // Recoloured to colour number 8.
                             "key Shift-F7 Down Down Down Down Down Down Enter\n"
                             "key Right Enter Down Left Left Left Left Left Left Left Left Enter\n"
                             // Saved as TEST.
                             "key F9 Down Enter Del Del Del Del Del Del Del Del\n"
                             "type TEST\n"
                             "key Enter\n";
  const Session s(script);
  ASSERT_EQ(s.Status(), 0) << s.File("output.txt");
  const auto contents = files::DecodeModelFile(s.File("TEST.KBR"));
  ASSERT_TRUE(contents.has_value());
  std::map<std::tuple<int, int, int>, std::pair<int, int>> cells;
  for (const auto& r : contents->records) cells[{r.x, r.y, r.z}] = {r.blockCode, r.blockColour};

  const model::ShapeTables shapes = ShippedShapes();
  const int turned = shapes.ShapeTransform[1][3];
  std::map<std::tuple<int, int, int>, std::pair<int, int>> expected{
      {{0, 0, 0}, {1, 37}}, {{1, 0, 0}, {1, 37}}, {{1, 1, 0}, {1, 37}}};
  for (int z = 0; z <= 2; ++z)
    for (const auto& [x, y] : {std::pair{3, 0}, std::pair{3, 1}, std::pair{4, 0}})
      expected[{x, y, z}] = {turned, 43};
  EXPECT_EQ(cells, expected);
}

TEST(Program, EscFromEveryRangeStateGivesBackTheScreenBeforeF7) {
  SKIP_WITHOUT_DATA_FILES();
  const std::string script = kPastTitle + "key Enter Right Enter Up Enter\n" +
                             "dump before.dump\n" +
                             // Marking, left at the first corner.
                             "key F7 Esc\ndump first.dump\n"
                             // The menu left with Esc.
                             "key F7 Enter Left Enter Esc\ndump menu.dump\n"
                             // A move cancelled after two steps.
                             "key F7 Enter Left Enter Down Enter Right PgUp Esc\n"
                             "dump move.dump\n"
                             // The rotate sub-menu, and an extrusion dragged and brought back.
                             "key F7 Enter Left Down Enter Down Down Down Down Enter Esc\n"
                             "dump rotate.dump\n"
                             "key F7 Enter Enter Down Down Down Down Down Down Enter Enter "
                             "Right Right Left Left Esc\n"
                             "dump extrude.dump\n";
  const Session s(script);
  ASSERT_EQ(s.Status(), 0) << s.File("output.txt");
  const std::string before = s.Pixels("before.dump");
  for (const char* name : {"first.dump", "menu.dump", "move.dump", "rotate.dump", "extrude.dump"})
    EXPECT_TRUE(s.Pixels(name) == before) << name;
}

}  // namespace
}  // namespace kubrant::transforms::testing

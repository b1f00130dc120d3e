// Disk trouble at every file operation of the file menu's actions: the save (over an old file and
// as a new one), the load through the picker, the picker left with Esc, and the change of path.
// For each action the operations of a clean run are counted; then the n-th of them fails with
// each error number in turn. Every time, the error box shows the error's message once, the
// program resumes in the file menu, no file stays open, the screen comes back, and the model on
// the disk and in memory is either the old one or the new one, whole, never a mixture. The
// same for the model named at start, loaded after the title.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "faults_fixture.h"
#include "kubrant/files/file_menu.h"
#include "kubrant/shell/main_loop.h"

namespace kubrant::faults {
namespace {

// The errors a disk gives, and one the table has no text for.
constexpr int kErrors[] = {5, 53, 61, 70, 71, 72, 76, 57};

std::vector<std::string> Then(std::vector<std::string> keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

void AddKeys(std::deque<std::string>& to, const std::vector<std::string>& keys) {
  for (const auto& k : keys) to.push_back(k);
}

std::vector<std::string> Typed(std::vector<std::string> keys, int clear, const std::string& text) {
  for (int i = 0; i < clear; ++i) keys.push_back(kDel);
  for (const char c : text) keys.emplace_back(1, c);
  return keys;
}

// The disk holds HOUSE.KBR either as it was or as the save wrote it, nothing half-written, no
// temporary file; memory keeps its model.
void CheckSaveOver(World& w, bool failed) {
  const std::string now = ReadHostFile(w.C() / "HOUSE.KBR");
  EXPECT_TRUE(now == kOnDiskBytes || now == kInMemoryBytes) << "HOUSE.KBR is mixed or cut short";
  if (!failed) {
    EXPECT_EQ(now, kInMemoryBytes);
  }
  EXPECT_TRUE(SameModel(w.state->model, kInMemory));
  const std::string& name = w.state->settings.currentModelName;
  // The name follows the file the model now lives in.
  if (now == kInMemoryBytes) {
    EXPECT_EQ(name, "HOUSE");
  }
}

void CheckSaveNew(World& w, bool failed) {
  const fs::path file = w.C() / "NEWONE.KBR";
  if (fs::exists(file)) {
    EXPECT_EQ(ReadHostFile(file), kInMemoryBytes) << "NEWONE.KBR is mixed or cut short";
    EXPECT_EQ(w.state->settings.currentModelName, "NEWONE");
  } else {
    EXPECT_TRUE(failed);
  }
  EXPECT_EQ(ReadHostFile(w.C() / "HOUSE.KBR"), kOnDiskBytes);
  EXPECT_TRUE(SameModel(w.state->model, kInMemory));
}

// Memory holds either its model under its old name, or the loaded one under the file's name.
void CheckLoad(World& w, bool failed) {
  EXPECT_EQ(ReadHostFile(w.C() / "HOUSE.KBR"), kOnDiskBytes);
  const ProgramState& s = *w.state;
  const bool loaded = SameModel(s.model, kOnDisk) && s.BackgroundColour == kDiskBackground;
  const bool kept = SameModel(s.model, kInMemory) && s.BackgroundColour == kMemoryBackground;
  EXPECT_TRUE(loaded || kept) << "the model in memory is a mixture";
  if (!failed) {
    EXPECT_TRUE(loaded);
  }
  if (loaded) {
    EXPECT_EQ(s.settings.currentModelName, "HOUSE");
    EXPECT_EQ(s.settings.currentFileName, "HOUSE.KBR");
  }
  if (kept) {
    // The picker names the model before the load, as it does for an invalid file; the name and
    // the file name still go together.
    const std::string& name = s.settings.currentModelName;
    EXPECT_TRUE(name == "OLD" || name == "HOUSE") << name;
    EXPECT_EQ(s.settings.currentFileName, name + ".KBR");
    EXPECT_EQ(w.platform.GetScreen().pixels, w.screenBefore);
  }
}

void CheckNothingChanged(World& w, bool) {
  EXPECT_EQ(ReadHostFile(w.C() / "HOUSE.KBR"), kOnDiskBytes);
  EXPECT_TRUE(SameModel(w.state->model, kInMemory));
  EXPECT_EQ(w.state->settings.currentModelName, "OLD");
}

// The stored place is the old one or the new one in full, never the new drive with the old
// directory.
void CheckChangePath(World& w, bool failed) {
  CheckNothingChanged(w, failed);
  const Settings& s = w.state->settings;
  const std::string place = s.storedDrive + s.storedDirectory;
  EXPECT_TRUE(place == "C:\\" || place == "D:\\SUB") << place;
  if (!failed) {
    EXPECT_EQ(place, "D:\\SUB");
  }
}

std::vector<Action> Actions() {
  // Each opens the file menu (the highlight on LOAD MODEL) and ends with the menu closed.
  return {
      {"save over a file", Then(Typed({kDown, kEnter}, 8, "HOUSE"), {kEnter, "y", kEsc}),
       CheckSaveOver},
      {"save a new file", Then(Typed({kDown, kEnter}, 8, "NEWONE"), {kEnter, kEsc}), CheckSaveNew},
      {"load from the picker", {kEnter, kEnter}, CheckLoad},
      {"picker left with Esc", {kEnter, kRight, kEsc, kEsc}, CheckNothingChanged},
      {"change of path", Then(Typed({kDown, kDown, kEnter}, 34, "D:\\SUB"), {kEnter, kEsc}),
       CheckChangePath},
  };
}

class FileFaults : public ::testing::TestWithParam<std::size_t> {
 protected:
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
  }
  fs::path Folder() const {
    return fs::temp_directory_path() /
           ("kubrant-faults-" + std::to_string(GetParam()) + "-" + std::to_string(::getpid()));
  }
};

TEST_P(FileFaults, EveryOperationFailingWithEveryError) {
  const Action action = Actions()[GetParam()];
  const std::vector<std::string>& keys = action.keys;

  int operations = 0;
  {
    World clean(Folder());
    AddKeys(clean.frontend.keys, keys);
    const int before = clean.Operations();
    ASSERT_TRUE(clean.Run()) << action.name << ": the clean run kept waiting";
    operations = clean.Operations() - before;
    EXPECT_TRUE(clean.frontend.boxes.empty()) << action.name << ": " << clean.frontend.boxes[0];
    action.check(clean, false);
  }
  ASSERT_GT(operations, 0);
  RecordProperty("operations", operations);

  for (const int error : kErrors) {
    for (int n = 1; n <= operations; ++n) {
      SCOPED_TRACE(std::string(action.name) + ", operation " + std::to_string(n) + " of " +
                   std::to_string(operations) + " fails with error " + std::to_string(error));
      World w(Folder());
      AddKeys(w.frontend.keys, keys);
      w.platform.Files().FailOperation(n, error);
      ASSERT_TRUE(w.Run()) << "kept waiting";
      const Feeder& f = w.frontend;
      ASSERT_EQ(f.boxes.size(), 1u) << "error boxes shown";
      const std::string expected = shell::ErrorMessage(error, "");
      if (error == 57) {
        EXPECT_NE(f.boxes[0].find("57 "), std::string::npos) << f.boxes[0];
      } else {
        EXPECT_EQ(f.boxes[0], expected);
      }
      ASSERT_EQ(f.resumedIn.size(), 1u);
      EXPECT_EQ(f.resumedIn[0], "FILE  MENU") << "did not resume in the file menu";
      EXPECT_EQ(w.platform.FreeFileNumber(), 1) << "a file was left open";
      for (const auto& name : w.Names())
        EXPECT_EQ(name.find(platform::kReplacementPrefix), std::string::npos) << name;
      action.check(w, true);
      if (SameModel(w.state->model, kInMemory)) {
        EXPECT_EQ(w.platform.GetScreen().pixels, w.screenBefore) << "the screen did not come back";
      }
      if (::testing::Test::HasFailure()) return;  // one case in full is enough to read
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, FileFaults, ::testing::Range<std::size_t>(0, 5),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           std::string name = Actions()[info.param].name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kubrant::faults

namespace kubrant::faults {
namespace {

// The model named on the command line, loaded after the title: a failure shows its box over the
// editing screen and resumes in the file menu with the model still empty.
TEST(StartFaults, TheModelNamedAtStart) {
  const fs::path folder =
      fs::temp_directory_path() / ("kubrant-faults-start-" + std::to_string(::getpid()));
  const shell::testing::ScratchFolder scratch(folder);  // removed at the end
  const auto run = [&](World& w) {
    Settings& s = w.state->settings;
    s.loadAtStart = 1;
    s.currentFileName = "HOUSE.KBR";
    s.currentModelName = "HOUSE";
    model::ClearModel(w.state->model);
    AddKeys(w.frontend.keys, {kEnter, kEnter});  // the two title screens
    try {
      shell::TitleSequence(*w.state, w.platform);
    } catch (const StillWaiting&) {
      return false;
    }
    return true;
  };
  int operations = 0;
  {
    World clean(folder);
    const int before = clean.Operations();
    ASSERT_TRUE(run(clean));
    operations = clean.Operations() - before;
    EXPECT_TRUE(SameModel(clean.state->model, kOnDisk));
  }
  ASSERT_GT(operations, 0);
  for (const int error : kErrors) {
    for (int n = 1; n <= operations; ++n) {
      SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(operations) +
                   " fails with error " + std::to_string(error));
      World w(folder);
      w.platform.Files().FailOperation(n, error);
      ASSERT_TRUE(run(w)) << "kept waiting";
      const Feeder& f = w.frontend;
      ASSERT_EQ(f.boxes.size(), 1u);
      if (error != 57) {
        EXPECT_EQ(f.boxes[0], shell::ErrorMessage(error, ""));
      }
      ASSERT_EQ(f.resumedIn.size(), 1u);
      EXPECT_EQ(f.resumedIn[0], "FILE  MENU");
      EXPECT_EQ(w.platform.FreeFileNumber(), 1);
      EXPECT_TRUE(SameModel(w.state->model, model::Model{})) << "a model half loaded";
      EXPECT_EQ(ReadHostFile(w.C() / "HOUSE.KBR"), kOnDiskBytes);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace kubrant::faults

// Disk trouble at every file operation of the file menu's actions: the save (over an old file and
// as a new one), the load through the picker, the picker left with Esc, and the change of path.
// For each action the operations of a clean run are counted; then the n-th of them fails with
// each error number in turn. Every time, the error box shows the error's message once, the
// program resumes in the file menu, no file stays open, the screen comes back, and the model on
// the disk and in memory is either the old one or the new one, whole, never a mixture.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kubrant/files/file_menu.h"
#include "kubrant/files/model_file.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/error_trap.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/toolkit/platform/dos_files.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/files/files_fixture.h"

namespace kubrant::faults {
namespace {

namespace fs = std::filesystem;
using files::testing::ReadHostFile;
using files::testing::SolidPicture;
using files::testing::TextAt;

const std::string kEnter = "\r", kEsc = "\x1b";
const std::string kDown = platform::ExtendedKey(80), kRight = platform::ExtendedKey(77);
const std::string kDel = platform::ExtendedKey(83);

// The errors a disk gives, and one the table has no text for.
constexpr int kErrors[] = {5, 53, 61, 70, 71, 72, 76, 57};

struct StillWaiting {};

// Types the planned keys as the program waits for them. An error box on the screen takes Esc
// instead, and the rest of the plan is dropped: the user leaves the file menu after the box.
class Feeder : public platform::Frontend {
 public:
  std::deque<std::string> keys;
  std::vector<std::string> boxes;     // the message of each error box seen
  std::vector<std::string> resumedIn;  // the menu title seen at the wait after each box

  void PumpEvents(platform::Keyboard&, platform::Mouse&) override {}
  void IdlePoll(platform::PollKind, platform::Keyboard& keyboard, platform::Mouse&,
                const platform::Screen& screen) override {
    ++nowMs_;
    if (++quiet_ < 50) return;
    quiet_ = 0;
    if (afterBox_) {
      afterBox_ = false;
      resumedIn.push_back(TextAt(screen, 2, 5, 10, 4, 7));
    }
    if (screen.Pixel(64, 88) == files::testing::kErrorBoxColour) {
      boxes.push_back(TextAt(screen, 13, 10, 21, 4, 7));
      afterBox_ = true;
      keys.assign({kEsc, kEsc});
    }
    if (keys.empty()) throw StillWaiting{};
    keyboard.Push(keys.front());
    keys.pop_front();
  }
  void InputFound() override { quiet_ = 0; }
  void Present(const platform::Screen&) override {}
  std::uint64_t NowMs() override { return nowMs_; }
  void SleepMs(std::uint64_t ms) override { nowMs_ += ms; }
  bool MousePresent() const override { return false; }
  void QueueTone(std::uint64_t, double, double) override {}
  void AtExit(const platform::Screen&, bool) override {}

 private:
  std::uint64_t nowMs_ = 0;
  int quiet_ = 0;
  bool afterBox_ = false;
};

model::Model RandomModel(std::uint32_t seed, int blocks) {
  std::mt19937 random(seed);
  model::Model m;
  for (int i = 0; i < blocks; ++i) {
    const int x = static_cast<int>(random() % 18), y = static_cast<int>(random() % 11);
    const int z = static_cast<int>(random() % 18);
    if (model::CellAt(m, x, y, z).Occupied()) continue;
    model::SetCell(m, x, y, z, static_cast<std::int16_t>(1 + random() % 332),
                   static_cast<std::int16_t>(1 + random() % 144));
    model::AddCounts(m, x, y, z);
  }
  return m;
}

const model::Model kOnDisk = RandomModel(1, 30);
const model::Model kInMemory = RandomModel(2, 50);
constexpr int kDiskBackground = 5;
constexpr int kMemoryBackground = 9;
const std::string kOnDiskBytes = files::EncodeModelFile(kOnDisk, 0, kDiskBackground);
const std::string kInMemoryBytes = files::EncodeModelFile(kInMemory, 0, kMemoryBackground);

bool SameModel(const model::Model& a, const model::Model& b) {
  return a.grid.blockCode == b.grid.blockCode && a.grid.blockColour == b.grid.blockColour &&
         a.counts.ColumnCounts == b.counts.ColumnCounts &&
         a.counts.FrontCounts == b.counts.FrontCounts && a.counts.SideCounts == b.counts.SideCounts;
}

// Drive C: with HOUSE.KBR (the model on disk) and ZOO.KBR, drive D: with a folder SUB; the
// program state holds the model in memory under the name OLD, with small solid pictures.
class World {
 public:
  explicit World(const fs::path& folder)
      : folder_(Fresh(folder)), platform(frontend, HostSettingsFor(folder_)), state(std::make_unique<ProgramState>()) {
    platform.SetGraphicsMode();
    platform.SetPaletteRegister(11, 0);
    model::BuildColourTables(state->colours);
    auto& p = state->pictures;
    SolidPicture(p[model::Picture::MessageBox], 128, 16, files::testing::kMessageBoxColour);
    SolidPicture(p[model::Picture::ErrorBox], 192, 16, files::testing::kErrorBoxColour);
    SolidPicture(p[model::Picture::SaveNameDialog], 96, 16, files::testing::kQuestionColour);
    SolidPicture(p[model::Picture::PathDialog], 288, 16, files::testing::kQuestionColour);
    SolidPicture(p[model::Picture::OverwriteQuestion], 112, 24, files::testing::kQuestionColour);
    SolidPicture(p[model::Picture::Floor], 320, 100, 2);
    toolkit::ToggleHighlight(*state, platform, 0, 0, 0);
    Settings& s = state->settings;
    s.startDrive = s.storedDrive = "C:";
    s.startDirectory = s.storedDirectory = "\\";
    s.currentModelName = "OLD";
    s.currentFileName = "OLD.KBR";
    state->model = kInMemory;
    state->BackgroundColour = kMemoryBackground;
    platform.FillBox(0, 0, 319, 199, 3);
    platform.FillBox(150, 20, 170, 190, 10);
    screenBefore = platform.GetScreen().pixels;
  }

  // Runs the file menu with the planned keys; false when the program was still waiting after them.
  bool Run() {
    try {
      shell::FileMenuCommand(*state, platform);
    } catch (const StillWaiting&) {
      return false;
    }
    return true;
  }

  fs::path C() const { return folder_ / "c"; }
  fs::path D() const { return folder_ / "d"; }
  int Operations() { return platform.Files().OperationCount(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder_))
      names.push_back(fs::relative(e.path(), folder_).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  Feeder frontend;

 private:
  static fs::path Fresh(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder / "c");
    fs::create_directories(folder / "d" / "SUB");
    auto write = [](const fs::path& path, const std::string& bytes) {
      std::ofstream out(path, std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    write(folder / "c" / "HOUSE.KBR", kOnDiskBytes);
    write(folder / "c" / "ZOO.KBR", files::EncodeModelFile(RandomModel(3, 5), 0, 1));
    return folder;
  }
  static platform::HostSettings HostSettingsFor(const fs::path& folder) {
    platform::HostSettings s;
    s.video = "headless";
    s.drives['C'] = (folder / "c").string();
    s.drives['D'] = (folder / "d").string();
    return s;
  }

  fs::path folder_;

 public:
  platform::Platform platform;
  std::unique_ptr<ProgramState> state;
  std::array<std::uint8_t, 64000> screenBefore{};
};

struct Action {
  const char* name;
  std::vector<std::string> keys;
  // Checks the disk and memory after a run; failed says whether an error was injected and fired.
  std::function<void(World&, bool failed)> check;
};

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
  if (!failed) { EXPECT_EQ(now, kInMemoryBytes); }
  EXPECT_TRUE(SameModel(w.state->model, kInMemory));
  const std::string& name = w.state->settings.currentModelName;
  // The name follows the file the model now lives in.
  if (now == kInMemoryBytes) { EXPECT_EQ(name, "HOUSE"); }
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
  if (!failed) { EXPECT_TRUE(loaded); }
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
  if (!failed) { EXPECT_EQ(place, "D:\\SUB"); }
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
  fs::path Folder() const {
    return fs::temp_directory_path() / ("kubrant-faults-" + std::to_string(GetParam()));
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
        EXPECT_EQ(name.find(std::string(files::kSaveExtension)), std::string::npos) << name;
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

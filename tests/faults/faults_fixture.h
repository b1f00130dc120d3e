#pragma once
// Fault tests: a frontend that types planned keys and answers every error box with Esc, models
// on disk and in memory, and a world of two scratch drives with a program state of small solid
// pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kubrant/files/model_file.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/error_trap.h"
#include "kubrant/toolkit/platform/dos_files.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/files/files_fixture.h"
#include "tests/support/headless.h"
#include "tests/support/keys.h"
#include "tests/support/paced_frontend.h"
#include "tests/support/random_model.h"

namespace kubrant::faults {

namespace fs = std::filesystem;
using files::testing::ReadHostFile;
using files::testing::TextAt;

using support::keys::kDel;
using support::keys::kDown;
using support::keys::kEnter;
using support::keys::kEsc;
using support::keys::kRight;

struct StillWaiting {};

// Types the planned keys as the program waits for them. An error box on the screen takes Esc
// instead, and the rest of the plan is dropped: the user leaves the file menu after the box.
class Feeder : public support::PacedClockFrontend {
 public:
  std::deque<std::string> keys;
  std::vector<std::string> boxes;      // the message of each error box seen
  std::vector<std::string> resumedIn;  // the menu title seen at the wait after each box

 private:
  void TakeStep(platform::InputDevices& devices, const platform::Screen& screen) override {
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
    devices.keyboard.Push(keys.front());
    keys.pop_front();
  }

  bool afterBox_ = false;
};

inline model::Model RandomModel(std::uint32_t seed, int blocks) {
  std::mt19937 random(seed);
  return support::RandomModel(random, blocks);
}

inline const model::Model kOnDisk = RandomModel(1, 30);
inline const model::Model kInMemory = RandomModel(2, 50);
inline constexpr int kDiskBackground = 5;
inline constexpr int kMemoryBackground = 9;
inline const std::string kOnDiskBytes = files::EncodeModelFile(kOnDisk, 0, kDiskBackground);
inline const std::string kInMemoryBytes = files::EncodeModelFile(kInMemory, 0, kMemoryBackground);

inline bool SameModel(const model::Model& a, const model::Model& b) {
  return a.grid.blockCode == b.grid.blockCode && a.grid.blockColour == b.grid.blockColour &&
         a.counts.ColumnCounts == b.counts.ColumnCounts &&
         a.counts.FrontCounts == b.counts.FrontCounts && a.counts.SideCounts == b.counts.SideCounts;
}

// Drive C: with HOUSE.KBR (the model on disk) and ZOO.KBR, drive D: with a folder SUB; the
// program state holds the model in memory under the name OLD, with small solid pictures.
class World {
 public:
  // The printer writes to printer, or to PRINT.PRN on drive C:.
  explicit World(const fs::path& folder, const std::string& printer = {})
      : folder_(Fresh(folder)),
        platform(frontend, HostSettingsFor(folder_, printer)),
        state(std::make_unique<ProgramState>()) {
    files::testing::StartAsTheEditorDoes(*state, platform);
    files::testing::FileMenuPictures(*state);
    Settings& s = state->settings;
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
    support::WriteHostFile(folder / "c" / "HOUSE.KBR", kOnDiskBytes);
    support::WriteHostFile(folder / "c" / "ZOO.KBR",
                           files::EncodeModelFile(RandomModel(3, 5), 0, 1));
    return folder;
  }
  static platform::HostSettings HostSettingsFor(const fs::path& folder,
                                                const std::string& printer) {
    platform::HostSettings s = support::HeadlessOn(folder / "c");
    s.drives['D'] = (folder / "d").string();
    s.printer = printer.empty() ? (folder / "c" / "PRINT.PRN").string() : printer;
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

}  // namespace kubrant::faults

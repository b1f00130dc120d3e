#pragma once
// Model files on real host folders: a platform whose drive C: is a scratch folder, a program
// state with small solid pictures, a frontend that types keys as the program waits for them (and
// keeps the screen of each wait), and readers of text and labels on the graphics screen.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kubrant/model/colour_tables.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/host_files.h"
#include "tests/support/model_blocks.h"
#include "tests/support/paced_frontend.h"
#include "tests/support/pictures.h"
#include "tests/support/screen_text.h"
#include "tests/support/tmpfs_mount.h"

namespace kubrant::files::testing {

namespace fs = std::filesystem;
using shell::testing::ScratchFolder;

using support::ReadHostFile;

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s += static_cast<char>(v);
  return s;
}

// Types the queued keys one at a time, each after the program has waited 50 polls for it, and
// keeps the screen as it was at that wait. With no key left the program ends.
class KeyFeeder : public support::PacedClockFrontend {
 public:
  void Keys(std::initializer_list<std::string> keys) {
    for (const auto& k : keys) keys_.push_back(k);
  }
  void Type(const std::string& text) {
    for (const char c : text) keys_.emplace_back(1, c);
  }
  bool AllTyped() const { return keys_.empty(); }

  void QueueTone(std::uint64_t, double, double) override { ++tones; }

  std::vector<platform::Screen> seen;  // the screen at the wait for each key typed
  int tones = 0;                       // notes queued on the speaker

 private:
  void TakeStep(platform::InputDevices& devices, const platform::Screen& screen) override {
    if (keys_.empty()) throw platform::ProgramExit{0};
    seen.push_back(screen);
    devices.keyboard.Push(keys_.front());
    keys_.pop_front();
  }

  std::deque<std::string> keys_;
};

// A w x h picture of one colour.
inline void SolidPicture(platform::ImageBuffer& buffer, int w, int h, int colour) {
  if (!support::SolidPicture(buffer, w, h, colour)) {
    ADD_FAILURE() << "a " << w << " x " << h << " picture does not fit its buffer";
  }
}

// Picture colours the tests tell apart.
inline constexpr int kMessageBoxColour = 6;
inline constexpr int kErrorBoxColour = 12;
inline constexpr int kQuestionColour = 13;

// The graphics screen and the state as start-up leaves them for the menus: colour tables, the
// highlight bar made, the root of drive C: as the start and the stored place. Pictures are the
// caller's.
inline void StartAsTheEditorDoes(ProgramState& state, platform::Platform& platform) {
  platform.SetGraphicsMode();
  platform.SetPaletteRegister(11, 0);
  model::BuildColourTables(state.colours);
  toolkit::ToggleHighlight(state, platform, 0, 0, 0);  // makes the bar, as start-up does
  Settings& s = state.settings;
  s.startDrive = s.storedDrive = "C:";
  s.startDirectory = s.storedDirectory = "\\";
}

// The boxes and dialogs of the file menu's actions, and the floor, as small solid pictures.
inline void FileMenuPictures(ProgramState& state) {
  auto& p = state.pictures;
  SolidPicture(p[model::Picture::MessageBox], 128, 16, kMessageBoxColour);
  SolidPicture(p[model::Picture::ErrorBox], 192, 16, kErrorBoxColour);
  SolidPicture(p[model::Picture::SaveNameDialog], 96, 16, kQuestionColour);
  SolidPicture(p[model::Picture::PathDialog], 288, 16, kQuestionColour);
  SolidPicture(p[model::Picture::OverwriteQuestion], 112, 24, kQuestionColour);
  SolidPicture(p[model::Picture::Floor], 320, 100, 2);
}

class FilesTest : public ::testing::Test {
 protected:
  FilesTest()
      : settings_(shell::testing::SettingsFor(folder_)),
        platform_(frontend_, settings_),
        state_(std::make_unique<ProgramState>()) {
    StartAsTheEditorDoes(*state_, platform_);
    FileMenuPictures(*state_);
    auto& p = state_->pictures;
    SolidPicture(p[model::Picture::ClearModel], 112, 24, kQuestionColour);
    SolidPicture(p[model::Picture::Quit], 112, 24, kQuestionColour);
  }

  fs::path HostPath(const std::string& name) const { return folder_.Path() / name; }
  void WriteFile(const std::string& name, const std::string& bytes) { folder_.Write(name, bytes); }
  std::string ReadFile(const std::string& name) const { return ReadHostFile(HostPath(name)); }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.Path())) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  bool AnyFileOpen() { return platform_.FreeFileNumber() != 1; }

  // Writes a cell and keeps the counters, as the editing commands do.
  void Put(int x, int y, int z, int code, int colour = 37) {
    support::PutBlock(state_->model, x, y, z, code, colour);
  }

  ScratchFolder folder_;
  platform::HostSettings settings_;
  KeyFeeder frontend_;
  platform::Platform platform_;
  std::unique_ptr<ProgramState> state_;
};

using support::ErrorOf;

// What cells row, col..col + width - 1 show as text in ink fg on paper bg: the character whose
// glyph each cell holds ('?' for none); a cell inverted by the highlight bar reads the same.
inline std::string TextAt(const platform::Screen& screen, int row, int col, int width, int fg,
                          int bg) {
  std::string shown;
  for (int c = col; c < col + width; ++c)
    shown.push_back(support::ReadCell(screen, row, c, fg, bg).character);
  return shown;
}

// Whether the cell at (row, col) lies under the highlight bar (its top-left pixel inverted
// from the label paper 7 to 8).
inline bool Highlighted(const platform::Screen& screen, int row, int col) {
  return screen.Pixel(8 * (col - 1), 8 * (row - 1) + 7) == (7 ^ 15);
}

// The shared tmpfs, with a way to fill it.
class TmpfsMount : public support::TmpfsMount {
 public:
  TmpfsMount(const fs::path& at, const char* options) : support::TmpfsMount(at, options), at_(at) {}
  // Fills the disk with a host file until no block is left.
  void Fill(const std::string& name) {
    std::ofstream out(at_ / name, std::ios::binary);
    const std::string chunk(512, 'f');
    while (out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()))) out.flush();
  }

 private:
  fs::path at_;
};

}  // namespace kubrant::files::testing

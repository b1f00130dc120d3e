#pragma once
// The editor with the shipped data files, past its title screens, on a paced frontend whose
// drive C: is a scratch folder: keys go through the main loop as a user types them, and the model
// is read back as the bytes a save would write.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "kubrant/files/model_file.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/shell/main_loop.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/editing/editor_fixture.h"
#include "tests/support/keys.h"
#include "tests/support/paced_frontend.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shipped_data.h"

namespace kubrant::history::testing {

using editing::testing::CountsMatchTheGrid;
using support::keys::Ext;

inline const std::string kAltZ = Ext(44), kF11 = Ext(133), kAltY = Ext(21), kShiftF11 = Ext(135);
inline const std::string kShiftF2 = Ext(85), kShiftF3 = Ext(86), kShiftF5 = Ext(88);
inline const std::string kShiftF6 = Ext(89), kCtrlF5 = Ext(98), kAltF5 = Ext(108);
inline const std::string kAltF6 = Ext(109);

#define SKIP_WITHOUT_DATA_FILES()                     \
  if (!support::AllDataFiles(support::ShippedData())) \
  GTEST_SKIP() << "the shipped data files are not all in data/ yet"

inline platform::HostSettings EditorSettings(const support::ScratchFolder& folder) {
  platform::HostSettings settings = support::HeadlessOn(folder.Path());
  settings.dataFolder = support::ShippedData().string();
  return settings;
}

struct UndoEditor : ::testing::Test {
  UndoEditor()
      : platform(frontend, EditorSettings(folder)), state(std::make_unique<ProgramState>()) {
    if (!support::AllDataFiles(support::ShippedData())) return;
    Settings& s = state->settings;
    s.startDrive = s.storedDrive = "C:";
    s.startDirectory = s.storedDirectory = "\\";
    shell::LoadDataFiles(*state, platform);
    frontend.Keys({"\r", "\r"});
    shell::TitleSequence(*state, platform);
    frontend.tones.clear();  // the title's own
  }

  // Each key through the main loop, with the keys a command's menus and dialogs read.
  void Type(std::initializer_list<std::string> keys) { Type(std::vector<std::string>(keys)); }
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) frontend.Keys({k});
    while (!frontend.steps.empty()) {
      const int command = toolkit::ReadCommand(*state, platform, toolkit::CommandKeys::MainLoop);
      shell::MainLoopStep(*state, platform, command);
    }
  }

  // The model file a save would write now.
  std::string Saved() const {
    return files::EncodeModelFile(state->model, state->carriedByte, state->BackgroundColour);
  }
  std::vector<std::uint8_t> Screen() const {
    const auto& pixels = platform.GetScreen().pixels;
    return {pixels.begin(), pixels.end()};
  }
  // True when the screen is what a full redraw (F4) shows of the model as it stands.
  ::testing::AssertionResult ShowsAFullRedraw() {
    const std::vector<std::uint8_t> shown = Screen();
    Type({support::keys::kF4});
    const std::vector<std::uint8_t> redrawn = Screen();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] != redrawn[i]) {
        return ::testing::AssertionFailure() << "the picture differs from a full redraw at ("
                                             << i % 320 << ", " << i / 320 << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }
  std::size_t ErrorSounds() const {
    return frontend.tones.size() / editing::testing::Editor::TonesPerErrorSound();
  }
  std::array<int, 3> Cursor() const { return {state->cursor.x, state->cursor.y, state->cursor.z}; }

  support::ScratchFolder folder{"kubrant-history"};
  support::PacedFrontend frontend;
  platform::Platform platform;
  std::unique_ptr<ProgramState> state;
};

// The first cell (in grid order) where two models differ, as (x, y, z); (-1, -1, -1) when none.
inline std::array<int, 3> FirstDifference(const model::ModelGrid& a, const model::ModelGrid& b) {
  for (std::size_t i = 0; i < model::kCellCount; ++i) {
    if (a.blockCode[i] != b.blockCode[i] || a.blockColour[i] != b.blockColour[i]) {
      const model::GridPosition at = model::ModelGrid::Position(i);
      return {at.x, at.y, at.z};
    }
  }
  return {-1, -1, -1};
}

}  // namespace kubrant::history::testing

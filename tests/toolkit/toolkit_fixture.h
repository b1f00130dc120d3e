#pragma once
// A platform in the graphics mode on the headless frontend, with a hook that can change the
// keyboard and the mouse just before a chosen read, so that a key and a mouse event can arrive
// in one poll of the command reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/toolkit/platform/font.h"
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/screen_text.h"

namespace kubrant::toolkit::testing {

using Devices = std::function<void(platform::Keyboard&, platform::Mouse&)>;

// Every read of the keyboard or the mouse starts with PumpEvents: read n (from 1) first runs the
// action staged for it. An empty script ends the program after 50 quiet polls.
class StagedFrontend : public platform::HeadlessFrontend {
 public:
  explicit StagedFrontend(const platform::HostSettings& settings)
      : HeadlessFrontend(settings, platform::ScriptPlayer()) {}
  void PumpEvents(platform::InputDevices& devices) override {
    ++reads;
    const auto it = atRead.find(reads);
    if (it != atRead.end()) it->second(devices.keyboard, devices.mouse);
  }
  std::map<int, Devices> atRead;
  int reads = 0;
};

struct Toolkit : ::testing::Test {
  Toolkit() : frontend(settings), platform(frontend, settings) {
    platform.SetGraphicsMode();
    platform.SetPaletteRegister(11, 0);
    ToggleHighlight(state, platform, 0, 0, 0);  // makes the bar, as start-up does
    platform.ClearScreen();
  }

  void WithMouse() {
    state.settings.mousePresent = 1;
    platform.GetMouse().present = true;
  }
  void Keys(std::initializer_list<std::string> keys) {
    for (const auto& k : keys) platform.GetKeyboard().Push(k);
  }
  void Type(const std::string& text) {
    for (const char c : text) platform.GetKeyboard().Push(std::string(1, c));
  }
  std::uint8_t Pixel(int x, int y) const { return platform.GetScreen().Pixel(x, y); }

  platform::HostSettings settings;
  StagedFrontend frontend;
  platform::Platform platform;
  ProgramState state;
};

// The characters shown in columns col..col + width - 1 of row in the graphics mode's text colours
// (15 on 0), and the column of the cursor (0 when no cell is inverted).
inline std::pair<std::string, int> ReadField(const platform::Platform& platform, int row, int col,
                                             int width) {
  std::string shown;
  int cursor = 0;
  for (int c = col; c < col + width; ++c) {
    const support::ShownCell cell = support::ReadCell(platform.GetScreen(), row, c, 15, 0);
    shown.push_back(cell.character);
    if (cell.inverted) cursor = c;
  }
  return {shown, cursor};
}

}  // namespace kubrant::toolkit::testing

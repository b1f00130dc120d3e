#pragma once
// The help and manual viewers on a real Platform over a paced test frontend. Input comes as a
// quick typist gives it: one step each time the viewer has polled 50 times without finding
// input. A step is a key, or a check run at that moment (the viewer is then waiting for input,
// so everything before has been drawn). When the steps have run out and the viewer waits again,
// InputRanOut ends it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/keys.h"
#include "tests/support/paced_frontend.h"

namespace kubrant::help::testing {

using support::InputRanOut;
using support::PacedFrontend;

namespace keys = support::keys;

inline constexpr std::uint8_t kPageAttribute = 0x1E;    // yellow on blue
inline constexpr std::uint8_t kBarAttribute = 0x70;     // black on light grey
inline constexpr std::uint8_t kManualAttribute = 0x0E;  // yellow on black

struct Viewer : ::testing::Test {
  explicit Viewer(platform::HostSettings settings = {}) : platform(frontend, std::move(settings)) {
    platform.SetGraphicsMode();
    platform.SetPaletteRegister(11, 0);
  }

  // Key presses, one step each.
  void Keys(std::initializer_list<std::string> ks) { frontend.Keys(ks); }
  // A check of the screen while the viewer waits for the next key.
  void Then(std::function<void()> check) { frontend.Then(std::move(check)); }

  // Text row `row` (from 1), trailing blanks kept or not.
  std::string Row(int row, bool trim = true) const {
    std::string s;
    for (int c = 1; c <= platform::Screen::kTextColumns; ++c)
      s += static_cast<char>(platform.GetScreen().Cell(row, c).character);
    while (trim && !s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // True when every cell of the row has this attribute.
  bool RowAttribute(int row, std::uint8_t attribute) const {
    for (int c = 1; c <= platform::Screen::kTextColumns; ++c)
      if (platform.GetScreen().Cell(row, c).attribute != attribute) return false;
    return true;
  }

  PacedFrontend frontend;
  platform::Platform platform;
  ProgramState state;
};

}  // namespace kubrant::help::testing

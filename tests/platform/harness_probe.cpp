// A tiny program for the harness test: it polls input the way the editor's reader does (key,
// buttons, motion) and writes what it finds, with the virtual time, as a transcript on the text
// screen. "g" shows a graphics test picture, "t" goes back to the transcript, "q" ends the program
// by itself with status 3.

#include <cstdio>
#include <string>
#include <utility>

#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/run_program.h"

namespace {

using kubrant::platform::Platform;
using kubrant::platform::Screen;
using kubrant::platform::VideoMode;

class Transcript {
 public:
  explicit Transcript(Screen& screen) : screen_(screen) {}

  // Appends one entry and a blank, wrapping at the end of a row; the text position follows.
  void Add(const std::string& entry, std::uint64_t nowMs) {
    for (char c : entry + "@" + std::to_string(nowMs) + " ") {
      if (cell_ >= Screen::kTextColumns * Screen::kTextRows) return;
      screen_.cells[static_cast<std::size_t>(cell_++)] = {static_cast<std::uint8_t>(c), 0x1f};
    }
    screen_.textRow = cell_ / Screen::kTextColumns + 1;
    screen_.textColumn = cell_ % Screen::kTextColumns + 1;
  }

 private:
  Screen& screen_;
  int cell_ = 0;
};

std::string KeyEntry(const std::string& key) {
  std::string entry = "K";
  for (char c : key) entry += (entry.size() > 1 ? "," : "") + std::to_string(static_cast<unsigned char>(c));
  return entry;
}

int Probe(Platform& platform) {
  Screen& screen = platform.GetScreen();
  screen.mode = VideoMode::Text;
  Transcript transcript(screen);
  bool mouse = platform.MouseReset() != 0;
  transcript.Add(mouse ? "R1" : "R0", platform.NowMs());
  int lastButtons = 0;
  for (;;) {
    std::string key = platform.ReadKey();
    int buttons = 0;
    std::pair<int, int> motion{0, 0};
    if (mouse) {
      buttons = platform.MouseButtons();
      motion = platform.MouseMotion();
    }
    if (!key.empty()) {
      transcript.Add(KeyEntry(key), platform.NowMs());
      if (key == "q") return 3;
      if (key == "g") {
        screen.mode = VideoMode::Graphics;
        for (int y = 0; y < Screen::kHeight; ++y) {
          for (int x = 0; x < Screen::kWidth; ++x) screen.Pixel(x, y) = static_cast<std::uint8_t>((x / 20) & 15);
        }
        screen.palette[2] = 36;
      }
      if (key == "t") screen.mode = VideoMode::Text;
    }
    if (buttons != lastButtons) {
      transcript.Add("B" + std::to_string(buttons), platform.NowMs());
      lastButtons = buttons;
    }
    if (motion != std::make_pair(0, 0)) {
      transcript.Add("M" + std::to_string(motion.first) + "," + std::to_string(motion.second), platform.NowMs());
    }
  }
}

}  // namespace

int main() {
  using namespace kubrant::platform;
  HostSettings settings = HostSettings::FromEnvironment();
  try {
    HeadlessFrontend frontend(settings);
    return RunProgram(frontend, settings, "", Probe);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "probe: %s\n", e.what());
    return 2;
  }
}

// A small program on the window frontend for the Xvfb test: it shows a known picture, reads the
// keyboard and mouse the way the editor does, and writes what it reads to a log file.
//
//   kubrant_sdl_probe LOG
//
// The picture: rows 0..99 hold 16 bars of 20 pixels in colours 0..15; rows 100..199 are white in
// the left half and colour 0 in the right half. Key "t" switches to a text screen (row 1 white on
// blue, a full block in yellow at row 3 column 1, the cursor at row 10 column 5), "g" back. F10
// ends the probe; "f" ends it on the text screen as a fatal message, kept until a key; "s" plays
// two tones. Log lines: "ready", "key HEX.. NS", "shown NS", "mode text|graphics",
// "fatal", "dismissed", "tones",
// "motion DX DY", "buttons MASK"; NS is the steady clock in nanoseconds.

#include <chrono>
#include <cstdio>
#include <string>

#include "kubrant/toolkit/platform/frontends/sdl/sdl_frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/toolkit/platform/run_program.h"

namespace {

using namespace kubrant::platform;

long long SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void DrawGraphics(Screen& s) {
  s.mode = VideoMode::Graphics;
  for (int y = 0; y < Screen::kHeight; ++y)
    for (int x = 0; x < Screen::kWidth; ++x)
      s.Pixel(x, y) = static_cast<std::uint8_t>(y < 100 ? x / 20 : (x < 160 ? 15 : 0));
  ++s.version;
}

void DrawText(Screen& s) {
  s.mode = VideoMode::Text;
  for (TextCell& c : s.cells) c = TextCell{' ', 0x07};
  for (int column = 1; column <= Screen::kTextColumns; ++column)
    s.Cell(1, column) = TextCell{' ', 0x1F};
  s.Cell(3, 1) = TextCell{219, 0x0E};
  s.textRow = 10;
  s.textColumn = 5;
  s.textCursorVisible = true;
  ++s.version;
}

// Marks the last key in the picture, so that showing it is a visible change.
void MarkKey(Screen& s, std::uint8_t code) {
  if (s.mode == VideoMode::Graphics) {
    for (int y = 190; y < 200; ++y)
      for (int x = 300; x < 320; ++x) s.Pixel(x, y) = static_cast<std::uint8_t>(code & 15);
  } else {
    s.Cell(25, 80).character = code;
  }
  ++s.version;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kubrant_sdl_probe LOG\n");
    return 2;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) return 2;
  HostSettings settings = HostSettings::FromEnvironment();
  auto frontend = SdlFrontend::Create(settings);
  if (!frontend) return 1;
  SdlFrontend& window = *frontend;
  const int status = RunProgram(window, settings, "", [&](Platform& platform) {
    Screen& screen = platform.GetScreen();
    DrawGraphics(screen);
    window.Present(screen);
    std::fprintf(log, "ready\n");
    std::fflush(log);
    int buttons = 0;
    for (;;) {
      const std::string key = platform.ReadKey();
      const int b = platform.MouseButtons();
      const auto [dx, dy] = platform.MouseMotion();
      if (b != buttons) {
        buttons = b;
        std::fprintf(log, "buttons %d\n", b);
      }
      if (dx != 0 || dy != 0) std::fprintf(log, "motion %d %d\n", dx, dy);
      if (!key.empty()) {
        const long long readNs = SteadyNs();
        std::fprintf(log, "key");
        for (unsigned char c : key) std::fprintf(log, " %02x", c);
        std::fprintf(log, " %lld\n", readNs);
        if (key == std::string("\0\x44", 2)) break;
        if (key == "t") {
          DrawText(screen);
          window.Present(screen);
          std::fprintf(log, "mode text\n");
        } else if (key == "f") {
          // Ends on a message, as the missing-file stop does: the window stays until a key.
          DrawText(screen);
          std::fprintf(log, "fatal\n");
          std::fflush(log);
          window.AtExit(screen, true);
          std::fprintf(log, "dismissed\n");
          break;
        } else if (key == "s") {
          // 1000 Hz for 200 ms now, 2000 Hz for 100 ms after a 100 ms rest.
          const std::uint64_t now = window.NowMs();
          window.QueueTone(now, 1000.0, 200.0);
          window.QueueTone(now + 300, 2000.0, 100.0);
          std::fprintf(log, "tones\n");
        } else if (key == "g") {
          DrawGraphics(screen);
          window.Present(screen);
          std::fprintf(log, "mode graphics\n");
        } else {
          MarkKey(screen, static_cast<std::uint8_t>(key.back()));
          window.Present(screen);
          std::fprintf(log, "shown %lld\n", SteadyNs());
        }
      }
      std::fflush(log);
    }
    std::fflush(log);
    return 0;
  });
  std::fclose(log);
  return status;
}

#pragma once
// Printing on a headless platform: drive C: a scratch folder, the printer a file there (or
// whatever a test names), small solid pictures, keys typed as the program waits for them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kubrant/model/program_state.h"
#include "kubrant/print/printer_output.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/toolkit/platform/printer_emulation.h"
#include "tests/files/files_fixture.h"
#include "tests/support/png_file.h"

namespace kubrant::print::testing {

namespace fs = std::filesystem;
using files::testing::kErrorBoxColour;
using files::testing::KeyFeeder;
using files::testing::ReadHostFile;
using files::testing::SolidPicture;
using files::testing::TextAt;
using support::ReadPng;

inline constexpr int kFloorColour = 2;

// Counts how often a print keeps the window answering while it waits for the printer.
class WatchedFeeder : public KeyFeeder {
 public:
  void PumpEvents(platform::InputDevices&) override { ++pumps; }
  void Present(const platform::Screen&) override { ++presents; }
  int pumps = 0;
  int presents = 0;
};

class PrintTest : public ::testing::Test {
 protected:
  PrintTest() : settings_(shell::testing::SettingsFor(folder_)) {
    settings_.printer = (folder_.Path() / "PRINTER.PRN").string();
  }

  // Makes the platform (the printer destination is read here) and the state.
  void Start() {
    platform_ = std::make_unique<platform::Platform>(frontend_, settings_);
    state_ = std::make_unique<ProgramState>();
    files::testing::StartAsTheEditorDoes(*state_, *platform_);
    SolidPicture(state_->pictures[model::Picture::Floor], 320, 100, kFloorColour);
    SolidPicture(state_->pictures[model::Picture::ErrorBox], 192, 16, kErrorBoxColour);
  }

  // An editing screen to come back to: stripes of every colour.
  void PaintEditingScreen() {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) platform_->SetPixel(x, y, (x / 7 + y / 5) % 16);
    }
    before_ = platform_->GetScreen().pixels;
  }

  std::string Printed() const { return ReadHostFile(folder_.Path() / "PRINTER.PRN"); }
  bool Exists(const std::string& name) const { return fs::exists(folder_.Path() / name); }

  shell::testing::ScratchFolder folder_;
  platform::HostSettings settings_;
  WatchedFeeder frontend_;
  std::unique_ptr<platform::Platform> platform_;
  std::unique_ptr<ProgramState> state_;
  decltype(platform::Screen{}.pixels) before_{};
};

// The error box the shell hands in, counted.
struct CountedBox {
  std::vector<int> numbers;
  ErrorBox Box() {
    return [this](const platform::PlatformError& e) { numbers.push_back(e.Number()); };
  }
};

// The stream's bands with their headers taken off, or nullopt when the layout is not that of a
// complete print: start bytes, the bands, form feed.
struct Bands {
  std::string start;
  std::vector<std::string> data;
};
inline std::optional<Bands> SplitStream(const std::string& stream, bool portrait) {
  Bands out;
  std::size_t at = 0;
  const std::string ibmStart(
      "\x1b\x18\x1b"
      "A\x08\x1b"
      "2",
      7);
  const std::string epsonStart(
      "\x1b\x18\x1b"
      "A\x08",
      5);
  if (stream.compare(0, ibmStart.size(), ibmStart) == 0) {
    out.start = ibmStart;
  } else if (stream.compare(0, epsonStart.size(), epsonStart) == 0) {
    out.start = epsonStart;
  } else {
    return std::nullopt;
  }
  at = out.start.size();
  const int bands = portrait ? kPortraitBands : kLandscapeBands;
  const std::string header =
      portrait ? std::string("\x1bL\xc0\x03", 4) : std::string("\x1bL\x20\x03", 4);
  const std::size_t size = portrait ? kPortraitBandBytes : kLandscapeBandBytes;
  for (int b = 0; b < bands; ++b) {
    if (stream.compare(at, 4, header) != 0) return std::nullopt;
    at += 4;
    if (stream.size() < at + size) return std::nullopt;
    out.data.push_back(stream.substr(at, size));
    at += size;
    if (!portrait) {
      if (at >= stream.size() || stream[at] != '\x0a') return std::nullopt;
      ++at;
    }
  }
  if (stream.size() != at + 1 || stream[at] != '\x0c') return std::nullopt;
  return out;
}

}  // namespace kubrant::print::testing

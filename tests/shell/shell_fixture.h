#pragma once
// A platform over a small test frontend and a scratch folder as drive C:, and writers of small
// synthetic data files in the layouts the editor reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kubrant/model/pictures.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/run.h"
#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/toolkit/platform/run_program.h"
#include "kubrant/toolkit/platform/script.h"
#include "tests/support/headless.h"
#include "tests/support/host_files.h"
#include "tests/support/scratch_folder.h"

namespace kubrant::shell::testing {

// No window, a virtual clock, a mouse driver when asked for; a program that waits for input
// longer than a second of virtual time has nothing more to get and ends.
class TestFrontend : public platform::Frontend {
 public:
  explicit TestFrontend(bool mouse = false) : mouse_(mouse) {}
  void PumpEvents(platform::InputDevices&) override {}
  void IdlePoll(platform::PollKind, platform::InputDevices&, const platform::Screen&) override {
    ++nowMs_;
    if (++idlePolls_ > 1000) throw platform::ProgramExit{0};
  }
  void Present(const platform::Screen&) override {}
  std::uint64_t NowMs() override { return nowMs_; }
  void SleepMs(std::uint64_t ms) override { nowMs_ += ms; }
  bool MousePresent() const override { return mouse_; }
  void QueueTone(std::uint64_t, double, double) override {}
  void AtExit(const platform::Screen&, bool) override {}

 private:
  bool mouse_;
  std::uint64_t nowMs_ = 0;
  int idlePolls_ = 0;
};

// A fresh folder for each test, used as drive C:. It is the shared scratch folder, named after
// the test and made unique, so the same test run side by side in another build never shares it.
class ScratchFolder {
 public:
  ScratchFolder() : own_(std::in_place, NameForThisTest()), path_(own_->Path()) {}
  explicit ScratchFolder(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A folder inside another scratch folder, removed with it.
  struct Nested;

  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    support::WriteHostFile(path_ / name, bytes);
  }

 private:
  static std::string NameForThisTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "kubrant-shell-" + std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');  // parameterised tests' names hold a '/'
    return name;
  }

  std::optional<support::ScratchFolder> own_;
  std::filesystem::path path_;
};

struct ScratchFolder::Nested : ScratchFolder {
  Nested(const ScratchFolder& outer, const std::string& name)
      : ScratchFolder(outer.Path() / name) {}
};

inline platform::HostSettings SettingsFor(const ScratchFolder& folder) {
  return support::HeadlessOn(folder.Path());
}

using support::ExitStatusOf;

// How a run of the program ended: its exit status, and the screen and the current directory it
// left.
struct Outcome {
  int status = -1;
  platform::Screen screen;
  std::string directory;
};

// Runs the program as RunProgram runs it, on the headless frontend with the script.
inline Outcome RunHeadless(const platform::HostSettings& settings, const std::string& arguments,
                           const std::string& script) {
  platform::HeadlessFrontend frontend(settings, platform::ScriptPlayer::Parse(script));
  Outcome out;
  out.status = platform::RunProgram(frontend, settings, arguments, [&out](platform::Platform& p) {
    struct Keep {
      Outcome& out;
      platform::Platform& p;
      ~Keep() {
        out.screen = p.GetScreen();
        out.directory = p.CurrentDirectory();
      }
    } keep{out, p};
    return shell::Run(p);
  });
  return out;
}

// What the title picture's pixel (x, y) is in the synthetic KUBRANT.DT1.
inline int TitleColour(int x, int y) { return (x / 20 + y / 25) % 16; }

// A picture image: width and height little-endian, then per row the four plane slices 3..0.
inline std::string PictureBytes(int w, int h, const std::function<int(int, int)>& colour) {
  std::string b;
  b += static_cast<char>(w & 0xFF);
  b += static_cast<char>(w >> 8);
  b += static_cast<char>(h & 0xFF);
  b += static_cast<char>(h >> 8);
  const int slice = (w + 7) / 8;
  for (int y = 0; y < h; ++y) {
    for (int plane = 3; plane >= 0; --plane) {
      for (int i = 0; i < slice; ++i) {
        int byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = 8 * i + bit;
          if (x < w && (colour(x, y) >> plane & 1)) byte |= 0x80 >> bit;
        }
        b += static_cast<char>(byte);
      }
    }
  }
  return b;
}

// KUBRANT.DT1: the title picture, a glyph block whose glyph g has every word g but its height,
// and pictures 2..24 each 8 x 1 pixels of colour n mod 16 with the block's last byte set to n.
inline std::string PictureFile() {
  std::string file = PictureBytes(320, 200, TitleColour);
  std::string glyphs(4356, '\0');
  for (int j = 0; j < 18; ++j)
    for (int g = 0; g < 121; ++g) glyphs[2 * (g + 121 * j)] = static_cast<char>(g);
  // Height 0 (word 1), so the title's block letters draw these glyphs as nothing.
  for (int g = 0; g < 121; ++g) glyphs[2 * (g + 121)] = 0;
  file += glyphs;
  for (int n = 2; n <= model::kPictureCount; ++n) {
    std::string block(2 * model::kPictureCapacityWords[n], '\0');
    const std::string picture = PictureBytes(8, 1, [n](int, int) { return n % 16; });
    block.replace(0, picture.size(), picture);
    block.back() = static_cast<char>(n);
    file += block;
  }
  return file;
}

// KUBRANT.DT2: group g has icon g, size 1 (group 5: size 12, shapes 101..112), a spare number,
// and its shapes; shape s draws "BM+1,1 CX1 R12" with its number, turns 2 -> 3 -> 4 -> 5 -> 2
// under column 1 and stays itself elsewhere; its alternate is s + 1 (332: 0).
inline std::string ShapeFile() {
  std::string f;
  for (int g = 1; g <= 40; ++g) {
    const int size = g == 5 ? 12 : 1;
    f += std::to_string(g) + ", " + std::to_string(size) + ", " + (g == 1 ? "7.6" : "0");
    for (int i = 1; i <= size; ++i) f += ", " + std::to_string(g == 5 ? 100 + i : g + 200);
    f += "\r\n";
  }
  for (int s = 1; s <= 332; ++s) {
    int t1 = s;
    if (s >= 2 && s <= 5) t1 = s == 5 ? 2 : s + 1;
    f += "\"BM+1,1 CX1 R12 S" + std::to_string(s) + "\"," + std::to_string(t1);
    for (int k = 0; k < 5; ++k) f += "," + std::to_string(s);
    f += "," + std::to_string(s == 332 ? 0 : s + 1) + "\n";
  }
  return f;
}

// KUBRANT.HLP: page p is the letter of p repeated 10 p times (page 24: 300 bytes, so its length
// needs the high byte).
inline std::string HelpPage(int p) {
  return std::string(static_cast<std::size_t>(10 * p), static_cast<char>('A' + p - 1));
}
inline std::string HelpFile() {
  std::string f;
  for (int p = 1; p <= 24; ++p) {
    const std::string page = HelpPage(p);
    f += static_cast<char>(page.size() >> 8);
    f += static_cast<char>(page.size() & 0xFF);
    f += page;
  }
  return f;
}

inline std::string ManualFile() { return "KUBRANT\r\nA\tB\n\nlast line\n"; }

inline void WriteDataFiles(const ScratchFolder& folder) {
  folder.Write("KUBRANT.DT1", PictureFile());
  folder.Write("KUBRANT.DT2", ShapeFile());
  folder.Write("KUBRANT.HLP", HelpFile());
  folder.Write("KUBRANT.DOC", ManualFile());
}

// The text of text row `row` (from 1), trailing blanks removed.
inline std::string TextRow(const platform::Screen& screen, int row) {
  std::string s;
  for (int c = 1; c <= platform::Screen::kTextColumns; ++c)
    s += static_cast<char>(screen.Cell(row, c).character);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace kubrant::shell::testing

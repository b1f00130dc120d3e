// A real window on a virtual X server without a window manager: keys typed with xdotool reach the
// program as PC key texts, the mouse counts mickeys once the pointer is captured, a screenshot of
// the window shows the emulated screen at the expected size and colours, fullscreen covers the
// display, a close request asks the editor's quit question, and a script plays in the window as it
// does headless. Skipped when Xvfb is not installed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kubrant/toolkit/platform/frontends/sdl/window_layout.h"
#include "kubrant/toolkit/platform/screen.h"
#include "tests/support/host_files.h"
#include "tests/support/png_file.h"
#include "tests/support/program_session.h"

namespace {

namespace fs = std::filesystem;
using kubrant::platform::PaletteValueToRgb;
using kubrant::support::ReadHostFile;
using kubrant::platform::Rgb;
using kubrant::platform::TextColourToRgb;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            int keepFd = -1, const fs::path& folder = {}) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
    if (!folder.empty()) {
      const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) ::dup2(err, STDERR_FILENO);
    }
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    const int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, STDIN_FILENO);
    if (keepFd < 0) {
      ::dup2(devnull, STDOUT_FILENO);
    } else {
      ::dup2(devnull, STDERR_FILENO);  // the X server's chatter
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for a child for up to timeout; its exit status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  if (WaitFor(pid, std::chrono::seconds(5)) < 0) {
    ::kill(pid, SIGKILL);
    WaitFor(pid, std::chrono::seconds(5));
  }
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// An X window dump as xwd writes it: a header of 25 big-endian 32-bit fields, the window's
// name, the colour map, then the rows of a ZPixmap. Only true-colour 24/32-bit dumps are read.
Image ReadXwd(const std::string& bytes) {
  auto field = [&bytes](std::size_t index) -> std::uint32_t {
    const std::size_t at = index * 4;
    if (at + 4 > bytes.size()) return 0;
    return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  const std::uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
  const std::uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
  const std::uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16),
                      colours = field(19);
  const std::size_t pixels = headerSize + static_cast<std::size_t>(colours) * 12;
  if (format != 2 || bitsPerPixel != 32 ||
      pixels + static_cast<std::size_t>(bytesPerLine) * height > bytes.size())
    return Image{};
  auto channel = [](std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return static_cast<unsigned char>(0);
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    return static_cast<unsigned char>((value & mask) >> shift);
  };
  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = pixels + static_cast<std::size_t>(y) * bytesPerLine + x * 4;
      std::uint32_t v = 0;
      for (int b = 0; b < 4; ++b) {
        const std::uint32_t byte =
            static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(b)]);
        v |= byteOrder == 0 ? byte << (8 * b) : byte << (8 * (3 - b));
      }
      image.rgb.push_back(channel(v, redMask));
      image.rgb.push_back(channel(v, greenMask));
      image.rgb.push_back(channel(v, blueMask));
    }
  return image;
}

Image ReadPngFile(const fs::path& path) {
  kubrant::platform::RgbImage png = kubrant::support::ReadPng(path);
  return Image{png.width, png.height, std::move(png.rgb)};
}

std::string Show(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Looks again every 20 ms until done() holds or the timeout has passed; whether it holds.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return done();
}

// The X, GL and D-Bus libraries keep allocations to the end of the process; in a sanitizer
// build those would turn a window program's exit status into a leak report.
std::string WithoutLeakReports() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
         "detect_leaks=0";
}

class XvfbWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
    dir_ = fs::temp_directory_path() / ("kubrant_xvfb_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Xvfb picks a free display itself and writes its number to the pipe.
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screenSize_,
                   "-nolisten", "tcp", "-noreset"},
                  {}, fds[1]);
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    while (::poll(&p, 1, 10000) > 0) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
  }

  void TearDown() override {
    Stop(probe_);
    Stop(xvfb_);
    if (!dir_.empty()) {
      std::error_code ec;
      fs::remove_all(dir_, ec);
    }
  }

  std::string Env() const { return "DISPLAY=" + display_; }

  // Runs a shell command against the virtual display; its standard output.
  std::string Shell(const std::string& command) const {
    const std::string full = "DISPLAY=" + display_ + " " + command;
    std::FILE* pipe = ::popen(full.c_str(), "r");
    std::string out;
    if (pipe == nullptr) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
    return out;
  }

  void StartProbe(int scale, const std::string& script = {},
                  const std::vector<std::string>& extraEnv = {}) {
    log_ = dir_ / "probe.log";
    std::vector<std::string> env = {Env(), "KUBRANT_SCALE=" + std::to_string(scale),
                                    "SDL_AUDIODRIVER=dummy", WithoutLeakReports()};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    if (!script.empty()) {
      std::ofstream(dir_ / "input.script") << script;
      env.push_back("KUBRANT_SCRIPT=" + (dir_ / "input.script").string());
    }
    probe_ = Spawn({KUBRANT_SDL_PROBE, log_.string()}, env, -1, dir_);
    ASSERT_TRUE(WaitForLog("ready")) << "the probe's window did not come up";
    window_ = VisibleWindow(true);
    ASSERT_FALSE(window_.empty()) << "no KUBRANT window on " << display_;
    Shell("xdotool windowfocus --sync " + window_);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // mapped and drawn
  }

  // Waits for the probe to end; its exit status (-1 when it did not end).
  int ProbeStatus() {
    const int status = WaitFor(probe_, std::chrono::seconds(10));
    if (status >= 0) probe_ = -1;
    return status;
  }
  std::string ProbeErrors() const {
    return ReadHostFile(dir_ / "stderr.txt") + "\nlog:\n" + ReadHostFile(log_);
  }

  // The id of the window titled KUBRANT, "" when none shows; `wait` waits for one to show.
  std::string VisibleWindow(bool wait) const {
    std::string id = Shell(std::string("xdotool search ") + (wait ? "--sync " : "") +
                           "--onlyvisible --name '^KUBRANT' 2>/dev/null | head -n1");
    while (!id.empty() && id.back() == '\n') id.pop_back();
    return id;
  }

  bool WaitForLog(const std::string& line,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return WaitUntil(
        [&] {
          std::stringstream lines(ReadHostFile(log_));
          std::string l;
          while (std::getline(lines, l))
            if (l == line) return true;
          return false;
        },
        timeout);
  }

  // The log's lines that start with prefix, the prefix and any trailing time stamp removed.
  std::vector<std::string> LogLines(const std::string& prefix, bool dropTimestamp) const {
    std::vector<std::string> out;
    std::stringstream lines(ReadHostFile(log_));
    std::string l;
    while (std::getline(lines, l)) {
      if (l.rfind(prefix + " ", 0) != 0) continue;
      std::string rest = l.substr(prefix.size() + 1);
      if (dropTimestamp) rest = rest.substr(0, rest.rfind(' '));
      out.push_back(rest);
    }
    return out;
  }

  Image Screenshot(const std::string& name) const {
    const fs::path dump = dir_ / (name + ".xwd");
    Shell("xwd -silent -id " + window_ + " -out " + dump.string());
    return ReadXwd(ReadHostFile(dump));
  }

  // A busy machine may take a while to pass a resize on and redraw: looks again until ready()
  // holds or five seconds have passed, and gives the last picture either way.
  Image ScreenshotWhen(const std::string& name, const std::function<bool(const Image&)>& ready) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    Image shot = Screenshot(name);
    while (!ready(shot) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      shot = Screenshot(name);
    }
    return shot;
  }

  // The editor itself in the window, in the test's folder, with the shipped data files and the
  // environment given (a script, end files); it does not wait for the window to show.
  void StartEditor(const std::vector<std::string>& extraEnv, const fs::path& folder = {}) {
    log_ = dir_ / "unused.log";
    std::vector<std::string> env = {Env(),
                                    "KUBRANT_VIDEO=sdl",
                                    "KUBRANT_SCALE=2",
                                    "SDL_AUDIODRIVER=dummy",
                                    "KUBRANT_DATA=" + std::string(KUBRANT_SOURCE_DIR) + "/data",
                                    WithoutLeakReports()};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    probe_ = Spawn({KUBRANT_PROGRAM}, env, -1, folder.empty() ? dir_ : folder);
  }

  // A screenshot once the window has stopped changing: two in a row the same.
  Image SettledScreenshot(const std::string& name) const {
    Image last = Screenshot(name);
    for (int i = 0; i < 50; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      Image next = Screenshot(name);
      if (next.width > 0 && next.rgb == last.rgb) return next;
      last = std::move(next);
    }
    return last;
  }

  // What a window manager sends when the window's close button is clicked.
  void RequestClose() const {
    ASSERT_EQ(
        std::system(("DISPLAY=" + display_ + " " + KUBRANT_CLOSE_WINDOW + " " + window_).c_str()),
        0);
  }

  // The whole display, as a window manager's absence leaves it.
  Image DisplayShot(const std::string& name) const {
    const fs::path dump = dir_ / (name + ".xwd");
    Shell("xwd -silent -root -out " + dump.string());
    return ReadXwd(ReadHostFile(dump));
  }

  std::string screenSize_ = "1920x1440x24";
  fs::path dir_;
  fs::path log_;
  std::string display_;
  std::string window_;
  pid_t xvfb_ = -1;
  pid_t probe_ = -1;
};

TEST_F(XvfbWindowTest, KeysReachTheProgramAndTheWindowShowsTheScreenAtScale) {
  StartProbe(2);

  // Graphics mode at scale 2: 640 x 480, columns doubled exactly, rows stretched to 4:3.
  const Image g = Screenshot("graphics");
  ASSERT_EQ(g.width, 640);
  ASSERT_EQ(g.height, 480);
  for (int bar = 0; bar < 16; ++bar) {
    const Rgb want =
        PaletteValueToRgb(kubrant::platform::Screen{}.palette[static_cast<std::size_t>(bar)]);
    // The bar's first and last columns too: doubling columns blurs nothing.
    for (int x : {40 * bar, 40 * bar + 20, 40 * bar + 39})
      for (int y : {0, 120, 234})
        EXPECT_EQ(Show(g.At(x, y)), Show(want)) << "bar " << bar << " at " << x << "," << y;
  }
  const Rgb white = PaletteValueToRgb(kubrant::platform::Screen{}.palette[15]);
  const Rgb black = PaletteValueToRgb(kubrant::platform::Screen{}.palette[0]);
  // Source row 100 starts at 100 x 2.4 = 240 in the window.
  EXPECT_EQ(Show(g.At(10, 246)), Show(white));
  EXPECT_EQ(Show(g.At(319, 479)), Show(white));
  EXPECT_EQ(Show(g.At(320, 300)), Show(black));

  // The text mode in the same window: 640 x 400 shown as 640 x 480.
  Shell("xdotool key t");
  ASSERT_TRUE(WaitForLog("mode text"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const Image t = Screenshot("text");
  ASSERT_EQ(t.width, 640);
  ASSERT_EQ(t.height, 480);
  EXPECT_EQ(Show(t.At(5, 2)), Show(TextColourToRgb(1)));  // row 1: blue background
  EXPECT_EQ(Show(t.At(600, 16)), Show(TextColourToRgb(1)));
  EXPECT_EQ(Show(t.At(5, 30)), Show(TextColourToRgb(0)));   // row 2: black
  EXPECT_EQ(Show(t.At(3, 48)), Show(TextColourToRgb(14)));  // row 3, column 1: a yellow block
  EXPECT_EQ(Show(t.At(12, 48)), Show(TextColourToRgb(0)));

  Shell("xdotool key g");
  ASSERT_TRUE(WaitForLog("mode graphics"));

  // Keys as the editor reads them, typed one by one.
  Shell(
      "xdotool key --delay 20 a shift+a asciitilde space F3 shift+F3 shift+F5 shift+F6 shift+F7 "
      "alt+F5 alt+F6 "
      "ctrl+F5 ctrl+a ctrl+z Return KP_Enter Escape BackSpace Tab Home End Delete Prior Next Up "
      "Down Left Right "
      "KP_Home alt+x KP_7 KP_Enter F1 F10");
  ASSERT_EQ(ProbeStatus(), 0) << "the probe did not end on F10: " << ProbeErrors();
  const std::vector<std::string> expected = {
      "74",    "67",                                // t, g
      "61",    "41",    "7e",    "20",              // a A ~ space
      "00 3d", "00 56", "00 58", "00 59", "00 5a",  // F3, Shift-F3, Shift-F5..F7
      "00 6c", "00 6d", "00 62",                    // Alt-F5, Alt-F6, Ctrl-F5
      "01",    "1a",                                // Ctrl-A, Ctrl-Z
      "0d",    "0d",    "1b",    "08",    "09",     // Enter, keypad Enter, Esc, Backspace, Tab
      "00 47", "00 4f", "00 53", "00 49", "00 51",  // Home End Del PgUp PgDn
      "00 48", "00 50", "00 4b", "00 4d",           // arrows
      "00 47",                                      // the keypad's Home (7 without NumLock)
      "00 2d",                                      // Alt-X, once: its text is not reported too
      "37",    "0d",                                // the keypad's 7 (with NumLock) and Enter
      "00 3b", "00 44",                             // F1, F10
  };
  const std::vector<std::string> got = LogLines("key", true);
  EXPECT_EQ(got, expected);
  for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i)
    if (i >= got.size() || i >= expected.size() || got[i] != expected[i])
      ADD_FAILURE() << "key " << i << ": got " << (i < got.size() ? got[i] : "none")
                    << ", expected " << (i < expected.size() ? expected[i] : "none");
}

TEST_F(XvfbWindowTest, MouseCountsMickeysOnceTheFirstClickHasCapturedIt) {
  StartProbe(2);
  auto motion = [this] {
    int dx = 0, dy = 0;
    for (const std::string& m : LogLines("motion", false)) {
      int x = 0, y = 0;
      std::sscanf(m.c_str(), "%d %d", &x, &y);
      dx += x;
      dy += y;
    }
    return std::make_pair(dx, dy);
  };
  // The first click captures the pointer (the title says how to let it go) and is not passed on.
  Shell("xdotool mousemove --window " + window_ + " 320 240 click 1");
  ASSERT_TRUE(WaitUntil([this] {
    return Shell("xdotool getwindowname " + window_).find("Ctrl+F10") != std::string::npos;
  }));
  Shell("xdotool mousemove_relative -- 40 0");
  EXPECT_TRUE(WaitUntil([&] { return motion().first >= 20; }));
  Shell("xdotool mousemove_relative -- 0 -20");
  EXPECT_TRUE(WaitUntil([&] { return motion().second <= -10; }));
  EXPECT_EQ(motion(), std::make_pair(20, -10));  // 2 pixels a mickey
  // A quick click is still seen pressed once.
  Shell("xdotool click 1");
  EXPECT_TRUE(WaitUntil([this] { return LogLines("buttons", false).size() >= 2; }));
  // Ctrl+F10 lets the pointer go: motion no longer counts.
  Shell("xdotool key ctrl+F10");
  EXPECT_TRUE(WaitUntil([this] {
    return Shell("xdotool getwindowname " + window_).find("Ctrl+F10") == std::string::npos;
  }));
  Shell("xdotool mousemove_relative -- 40 40");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Shell("xdotool key F10");
  ASSERT_EQ(ProbeStatus(), 0) << ProbeErrors();
  EXPECT_EQ(motion(), std::make_pair(20, -10));
  EXPECT_EQ(LogLines("buttons", false), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(LogLines("key", true), std::vector<std::string>{"00 44"});
}

TEST_F(XvfbWindowTest, AResizedWindowKeepsThePictureWholeAndF12SavesIt) {
  StartProbe(2);
  // 1000 x 800 holds three times 320 x 240, centred: 960 x 720 at (20, 40).
  Shell("xdotool windowsize --sync " + window_ + " 1000 800");
  const Rgb blue = PaletteValueToRgb(kubrant::platform::Screen{}.palette[1]);
  const Rgb white = PaletteValueToRgb(kubrant::platform::Screen{}.palette[15]);
  const Rgb black{0, 0, 0};
  auto redrawnAt1000x800 = [&](const Image& i) {
    return i.width == 1000 && i.height == 800 && Show(i.At(20, 759)) == Show(white) &&
           Show(i.At(19, 500)) == Show(black) && Show(i.At(20 + 60, 40)) == Show(blue);
  };
  const Image g = ScreenshotWhen("resized", redrawnAt1000x800);
  ASSERT_EQ(g.width, 1000);
  ASSERT_EQ(g.height, 800);
  EXPECT_EQ(Show(g.At(20 + 60, 40)), Show(blue));  // bar 1 starts at source x 20
  EXPECT_EQ(Show(g.At(20 + 119, 395)), Show(blue));
  EXPECT_EQ(Show(g.At(20 + 59, 100)), Show(black));  // bar 0 is colour 0
  EXPECT_EQ(Show(g.At(20, 759)), Show(white));       // bottom-left corner of the picture
  EXPECT_EQ(Show(g.At(19, 500)), Show(black));       // the border beside it
  EXPECT_EQ(Show(g.At(100, 760)), Show(black));      // and below it
  EXPECT_EQ(Show(g.At(979, 41)), Show(white));       // top-right: bar 15

  // Alt+Enter twice: full screen and back leaves the window as it was. (Xvfb has no window
  // manager, so the full-screen state itself cannot be seen from outside.)
  Shell("xdotool key alt+Return");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Shell("xdotool key alt+Return");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Image back = ScreenshotWhen("windowed", redrawnAt1000x800);
  ASSERT_EQ(back.width, 1000);
  ASSERT_EQ(back.height, 800);
  EXPECT_EQ(Show(back.At(20 + 60, 40)), Show(blue));
  EXPECT_EQ(Show(back.At(20, 759)), Show(white));
  EXPECT_EQ(Show(back.At(19, 500)), Show(black));

  // F12 writes the screen into the current folder as a window shows it: 4:3, each pixel of the
  // program's screen a whole block of 5 x 6, whatever the window's own size.
  Shell("xdotool key F12");
  const fs::path shot = dir_ / "kubrant-0001.png";
  WaitUntil([&] { return fs::exists(shot); }, std::chrono::seconds(2));
  ASSERT_TRUE(fs::exists(shot));
  const Image saved = ReadPngFile(shot);
  ASSERT_EQ(saved.width, 1600);
  ASSERT_EQ(saved.height, 1200);
  EXPECT_EQ(Show(saved.At(5 * 20, 0)), Show(blue));         // bar 1's first block
  EXPECT_EQ(Show(saved.At(5 * 20 - 1, 599)), Show(black));  // bar 0's last, row 99's last line
  EXPECT_EQ(Show(saved.At(0, 600)), Show(white));           // row 100 starts at 6 x 100
  EXPECT_EQ(Show(saved.At(1599, 1199)), Show(black));
  // A second one never overwrites the first.
  Shell("xdotool key F12");
  const fs::path second = dir_ / "kubrant-0002.png";
  WaitUntil([&] { return fs::exists(second); }, std::chrono::seconds(2));
  EXPECT_TRUE(fs::exists(second));
  Shell("xdotool key F10");
  ASSERT_EQ(ProbeStatus(), 0) << ProbeErrors();
  // The window's own keys never reach the program.
  EXPECT_EQ(LogLines("key", true), std::vector<std::string>{"00 44"});
}

// SDL's file-writing audio driver records what the speaker would play.
TEST_F(XvfbWindowTest, TonesPlayAtTheirPitchAndTimeWithoutClicks) {
  const fs::path audio =
      fs::temp_directory_path() / ("kubrant_audio_" + std::to_string(::getpid()) + ".raw");
  StartProbe(1, {}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.string()});
  Shell("xdotool key s");
  ASSERT_TRUE(WaitForLog("tones"));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  Shell("xdotool key F10");
  ASSERT_EQ(ProbeStatus(), 0) << ProbeErrors();

  const std::string bytes = ReadHostFile(audio);
  fs::remove(audio);
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  // Runs of sound separated by at least 10 ms of silence.
  constexpr int kRate = 44100;
  struct Run {
    std::size_t start, end;
    int risingEdges;
  };
  std::vector<Run> runs;
  std::size_t silent = kRate;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0.0f) {
      ++silent;
      continue;
    }
    if (silent >= kRate / 100) runs.push_back(Run{i, i + 1, 0});
    silent = 0;
    runs.back().end = i + 1;
    if (i > 0 && samples[i - 1] < 0 && samples[i] > 0) ++runs.back().risingEdges;
  }
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(static_cast<double>(runs[0].end - runs[0].start), 0.2 * kRate, 0.01 * kRate);
  EXPECT_NEAR(runs[0].risingEdges, 200, 2);
  EXPECT_NEAR(static_cast<double>(runs[1].start - runs[0].end), 0.1 * kRate, 0.01 * kRate);
  EXPECT_NEAR(static_cast<double>(runs[1].end - runs[1].start), 0.1 * kRate, 0.01 * kRate);
  EXPECT_NEAR(runs[1].risingEdges, 200, 2);
  // Each tone fades in and out: no full-strength step at either end.
  for (const Run& r : runs) {
    EXPECT_LT(std::fabs(samples[r.start]), 0.05f);
    EXPECT_LT(std::fabs(samples[r.end - 1]), 0.05f);
  }
}

TEST_F(XvfbWindowTest, AFatalMessageStaysUntilAKeyIsPressed) {
  StartProbe(2);
  Shell("xdotool key f");
  ASSERT_TRUE(WaitForLog("fatal"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(WaitFor(probe_, std::chrono::milliseconds(0)), -1) << "the window closed without a key";
  const Image t = Screenshot("fatal");
  ASSERT_EQ(t.width, 640);
  EXPECT_EQ(Show(t.At(5, 2)), Show(TextColourToRgb(1)));
  Shell("xdotool key Escape");
  ASSERT_EQ(ProbeStatus(), 0) << ProbeErrors();
  EXPECT_TRUE(WaitForLog("dismissed", std::chrono::milliseconds(100)));
  // The message went to standard error too: its one non-blank row, a full block, without the
  // blank rows around it (other libraries may have written lines of their own).
  const std::string err = ReadHostFile(dir_ / "stderr.txt");
  EXPECT_NE(err.find("\xE2\x96\x88\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("\n\n"), std::string::npos) << err;
}

// The end files are of one moment: a picture that cannot be written still leaves the dump, and
// the run then ends as a failure that names the picture's file.
TEST_F(XvfbWindowTest, BothEndFilesAreTriedAndAFailedOneEndsTheRunAsAFailure) {
  const fs::path dump = dir_ / "end.dmp";
  StartProbe(1, {}, {"KUBRANT_SNAP_AT_END=/nonexistent/folder/end.png",
                     "KUBRANT_DUMP_AT_END=" + dump.string()});
  Shell("xdotool key F10");
  ASSERT_EQ(ProbeStatus(), 1) << ProbeErrors();
  const std::string bytes = ReadHostFile(dump);
  ASSERT_EQ(bytes.size(), 1u + 64000u + 16u) << ProbeErrors();
  EXPECT_EQ(bytes[0], 'G');
  EXPECT_EQ(bytes[1 + 50 * 320 + 45], 2);  // the probe's third bar
  EXPECT_NE(ReadHostFile(dir_ / "stderr.txt").find("/nonexistent/folder/end.png"),
            std::string::npos)
      << ProbeErrors();
}

TEST_F(XvfbWindowTest, ScriptPlaysFirstThenLiveInputIsTaken) {
  StartProbe(1, "# typed by the script\ntype ab\nkey F3 Shift-F3\nwait 100\nkey Ctrl-A\n");
  // The script's five keys, then the live ones.
  WaitUntil([this] { return LogLines("key", true).size() >= 5; }, std::chrono::seconds(10));
  Shell("xdotool key z F10");
  ASSERT_EQ(ProbeStatus(), 0) << ProbeErrors();
  EXPECT_EQ(LogLines("key", true),
            (std::vector<std::string>{"61", "62", "00 3d", "00 56", "01", "7a", "00 44"}));
}

// The editor itself in the window: what it shows is its own screen at the expected scale (its
// snapshot of the same moment, taken by an input script), and keys typed reach it.
TEST_F(XvfbWindowTest, TheEditorShowsItsScreenAtScaleAndReadsKeys) {
  const fs::path snap = dir_ / "title.png";
  log_ = dir_ / "unused.log";
  std::ofstream(dir_ / "title.script") << "snap " << snap.string() << "\n";
  probe_ = Spawn({KUBRANT_PROGRAM},
                 {Env(), "KUBRANT_VIDEO=sdl", "KUBRANT_SCALE=2", "SDL_AUDIODRIVER=dummy",
                  "KUBRANT_DATA=" + std::string(KUBRANT_SOURCE_DIR) + "/data",
                  "KUBRANT_SCRIPT=" + (dir_ / "title.script").string(), WithoutLeakReports()},
                 -1, dir_);
  WaitUntil([&] { return fs::exists(snap); }, std::chrono::seconds(10));
  ASSERT_TRUE(fs::exists(snap)) << "the editor never waited for input: "
                                << ReadHostFile(dir_ / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  window_ = VisibleWindow(false);
  ASSERT_FALSE(window_.empty());
  const Image shown = Screenshot("title");

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, snap.c_str()));
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> own(PNG_IMAGE_SIZE(png));
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, own.data(), 0, nullptr));
  ASSERT_EQ(png.width, 320u);
  ASSERT_EQ(png.height, 200u);
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 480);
  // Every pixel of the snapshot at its place in the window: columns doubled, each row at the
  // middle of its 2.4 window rows (never on a blended seam).
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 3;
      const Rgb want{own[at], own[at + 1], own[at + 2]};
      const int wy = static_cast<int>(2.4 * y + 1.2);
      for (int wx : {2 * x, 2 * x + 1})
        if (Show(shown.At(wx, wy)) != Show(want) && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " shows " << Show(shown.At(wx, wy))
                        << ", not " << Show(want);
    }
  EXPECT_EQ(wrong, 0);

  // A key typed into the window moves the editor on from its title picture. The title lets a
  // moment pass (and forgets keys typed ahead) before it waits, so the key is typed again until
  // the picture changes.
  Shell("xdotool windowfocus --sync " + window_);
  Image next;
  for (int i = 0; i < 40; ++i) {
    Shell("xdotool key space");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    next = Screenshot("after");
    if (next.rgb != shown.rgb) break;
  }
  EXPECT_NE(next.rgb, shown.rgb) << "the key did not reach the editor";
}

// The demo as the README gives it: the text of its printf line, with its line ends.
std::string ReadmeDemo() {
  std::stringstream readme(ReadHostFile(fs::path(KUBRANT_SOURCE_DIR) / "README.md"));
  std::string line;
  while (std::getline(readme, line)) {
    if (line.rfind("printf '", 0) != 0) continue;
    std::string quoted = line.substr(8, line.find('\'', 8) - 8);
    std::string script;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
      if (quoted[i] == '\\' && i + 1 < quoted.size() && quoted[i + 1] == 'n') {
        script += '\n';
        ++i;
      } else {
        script += quoted[i];
      }
    }
    return script;
  }
  return {};
}

// The same script gives the same screens in the window as headless: every picture and dump the
// script asks for and the end dump, byte for byte. Then the user closes the window and says yes.
TEST_F(XvfbWindowTest, ScriptsGiveTheSameFilesInTheWindowAsHeadless) {
  struct Case {
    const char* name;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"the README's demo", ReadmeDemo()},
      {"an editing session",
       ReadHostFile(fs::path(KUBRANT_SOURCE_DIR) / "tests" / "editing" / "editing_session.script")},
  };
  const fs::path data = fs::path(KUBRANT_SOURCE_DIR) / "data";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.script.find("snap "), std::string::npos);
    const kubrant::support::ProgramSession headless(
        dir_ / "headless", c.script, data, KUBRANT_PROGRAM, " KUBRANT_DUMP_AT_END=end.dump");
    ASSERT_EQ(headless.Status(), 0) << headless.File("output.txt");

    const fs::path folder = dir_ / "window";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "session.script") << c.script;
    StartEditor({"KUBRANT_SCRIPT=session.script", "KUBRANT_DUMP_AT_END=end.dump",
                 "KUBRANT_DRIVES=C=" + folder.string()},
                folder);
    ASSERT_TRUE(
        WaitUntil([&] { return fs::exists(folder / "end.dump"); }, std::chrono::seconds(30)))
        << "the script did not run out in the window: " << ReadHostFile(folder / "stderr.txt");

    int compared = 0;
    for (const auto& entry : fs::directory_iterator(headless.Folder())) {
      const std::string name = entry.path().filename().string();
      if (name == "session.script" || name == "output.txt") continue;
      EXPECT_EQ(ReadHostFile(folder / name), ReadHostFile(entry.path())) << name;
      ++compared;
    }
    EXPECT_GE(compared, 2);

    window_ = VisibleWindow(false);
    ASSERT_FALSE(window_.empty());
    Shell("xdotool windowfocus --sync " + window_);
    RequestClose();
    Shell("xdotool key y");
    EXPECT_EQ(ProbeStatus(), 0) << ReadHostFile(folder / "stderr.txt");
    Stop(probe_);
    probe_ = -1;
  }
}

// On the title screens nothing can be lost yet: a close ends the program at once, the normal
// way, in the text mode.
TEST_F(XvfbWindowTest, ClosingTheWindowOnTheTitleEndsTheProgram) {
  StartEditor({"KUBRANT_DUMP_AT_END=end.dump"});
  window_ = VisibleWindow(true);
  ASSERT_FALSE(window_.empty());
  RequestClose();
  ASSERT_EQ(ProbeStatus(), 0) << ReadHostFile(dir_ / "stderr.txt");
  const std::string dump = ReadHostFile(dir_ / "end.dump");
  ASSERT_EQ(dump.size(), 1u + 4000u + 2u);
  EXPECT_EQ(dump[0], 'T');
  EXPECT_EQ(dump.substr(4001), std::string("\x19\x01", 2));  // the text position at row 25
}

// Elsewhere a close asks the quit question over the editing screen; a second close while it is
// asked is no answer, N leaves the editor as it was, and Y ends the program.
TEST_F(XvfbWindowTest, ClosingTheWindowAsksTheQuitQuestion) {
  std::ofstream(dir_ / "edit.script") << "key Enter\nkey Enter\nkey Enter Right Enter\n";
  StartEditor({"KUBRANT_SCRIPT=edit.script", "KUBRANT_DUMP_AT_END=end.dump"});
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir_ / "end.dump"); }, std::chrono::seconds(20)))
      << ReadHostFile(dir_ / "stderr.txt");
  window_ = VisibleWindow(true);
  ASSERT_FALSE(window_.empty());
  Shell("xdotool windowfocus --sync " + window_);
  const Image editor = SettledScreenshot("editor");
  ASSERT_EQ(editor.width, 640);

  RequestClose();
  ScreenshotWhen("question", [&](const Image& i) { return i.rgb != editor.rgb; });
  const Image question = SettledScreenshot("question");
  ASSERT_NE(question.rgb, editor.rgb) << "no question came";
  // The quit picture sits in the middle of the screen, (104, 88) to (216, 120), with its title
  // bar at the top.
  const int x = 2 * 110, y = static_cast<int>(2.4 * 90);
  EXPECT_NE(Show(question.At(x, y)), Show(editor.At(x, y)));
  RequestClose();
  Shell("xdotool key n");
  const Image back = ScreenshotWhen("back", [&](const Image& i) { return i.rgb == editor.rgb; });
  EXPECT_EQ(back.rgb, editor.rgb) << "the editor is not as it was";

  RequestClose();
  ScreenshotWhen("again", [&](const Image& i) { return i.rgb == question.rgb; });
  Shell("xdotool key y");
  EXPECT_EQ(ProbeStatus(), 0) << ReadHostFile(dir_ / "stderr.txt");
}

// Without a window manager nobody carries out the request for fullscreen: the window lays
// itself over the display, and the picture is the largest whole multiple of 4:3 in its middle.
class XvfbWithoutWindowManagerTest : public XvfbWindowTest {
 protected:
  XvfbWithoutWindowManagerTest() { screenSize_ = "1920x1080x24"; }
};

TEST_F(XvfbWithoutWindowManagerTest, FullscreenCoversTheDisplayAndGoesBackToTheWindow) {
  StartProbe(2);
  const std::string windowed = Shell("xdotool getwindowgeometry " + window_);
  Shell("xdotool key alt+Return");
  // 1920 x 1080 holds four times 320 x 240: 1280 x 960 at (320, 60).
  const Rgb blue = PaletteValueToRgb(kubrant::platform::Screen{}.palette[1]);
  const Rgb white = PaletteValueToRgb(kubrant::platform::Screen{}.palette[15]);
  const Rgb black{0, 0, 0};
  Image d;
  for (int i = 0; i < 50; ++i) {
    d = DisplayShot("display");
    if (d.width == 1920 && Show(d.At(320 + 80, 60)) == Show(blue)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(d.width, 1920);
  ASSERT_EQ(d.height, 1080);
  EXPECT_EQ(Show(d.At(320 + 80, 60)), Show(blue));  // bar 1, top row
  EXPECT_EQ(Show(d.At(320 + 80, 59)), Show(black));
  EXPECT_EQ(Show(d.At(1599, 60)), Show(white));  // bar 15, top-right corner
  EXPECT_EQ(Show(d.At(1600, 60)), Show(black));
  EXPECT_EQ(Show(d.At(320, 1019)), Show(white));  // bottom-left corner
  EXPECT_EQ(Show(d.At(320, 1020)), Show(black));
  EXPECT_EQ(Show(d.At(319, 1019)), Show(black));

  Shell("xdotool key alt+Return");
  EXPECT_TRUE(WaitUntil([&] { return Shell("xdotool getwindowgeometry " + window_) == windowed; }))
      << Shell("xdotool getwindowgeometry " + window_) << " instead of " << windowed;
  Shell("xdotool key F10");
  ASSERT_EQ(ProbeStatus(), 0) << ProbeErrors();
}

}  // namespace

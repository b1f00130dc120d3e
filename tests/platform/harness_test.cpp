// End to end: a program run with KUBRANT_VIDEO=headless and a script, checked by the files it
// leaves. The probe (harness_probe.cpp) writes what it reads, with the virtual time, on the text
// screen, so the dumps show exactly when each script line reached the program.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/snapshot.h"
#include "tests/support/host_files.h"
#include "tests/support/scratch_folder.h"

namespace kubrant::platform {
namespace {

class HarnessRun : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_ + name; }

  // Runs the probe in the folder with the script; returns its exit status.
  int Run(const std::string& script, const std::string& extraVariables = "") {
    std::ofstream(Path("script.txt"), std::ios::binary) << script;
    std::string command = "cd '" + folder_ + "' && KUBRANT_VIDEO=headless KUBRANT_SCRIPT=script.txt " +
                          extraVariables + " '" KUBRANT_HARNESS_PROBE "' 2>stderr.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<std::uint8_t> Read(const std::string& name) const {
    return support::ReadHostBytes(Path(name));
  }
  bool Exists(const std::string& name) const { return std::ifstream(Path(name)).good(); }

  // The same picture written by the snapshot code in this process, for a byte-for-byte check.
  std::vector<std::uint8_t> PngOf(const Screen& screen) {
    WriteSnapshot(screen, Path("expected.png"));
    return Read("expected.png");
  }

  const support::ScratchFolder scratch_{"kubrant_harness"};
  const std::string folder_ = scratch_.Path().string() + "/";
};

// The text screen the probe leaves after writing this transcript.
Screen TranscriptScreen(const std::string& transcript) {
  Screen screen;
  for (std::size_t i = 0; i < transcript.size(); ++i) {
    screen.cells[i] = {static_cast<std::uint8_t>(transcript[i]), 0x1f};
  }
  screen.textRow = static_cast<int>(transcript.size()) / 80 + 1;
  screen.textColumn = static_cast<int>(transcript.size()) % 80 + 1;
  return screen;
}

TEST_F(HarnessRun, KeysArriveEvery50MsOfPollingAndTheDumpsShowTheScreen) {
  // Without mouse lines the probe polls only the keyboard, 1 ms a poll.
  int status = Run("# keys only\nkey a F1\nwait 1000\ndump mid.dmp\n\nkey q\n", "KUBRANT_DUMP_AT_END=end.dmp");
  EXPECT_EQ(status, 3);  // the probe ends by itself on q; the end dump is written all the same
  EXPECT_EQ(Read("mid.dmp"), DumpBytes(TranscriptScreen("R0@0 K97@50 K0,59@100 ")));
  EXPECT_EQ(Read("end.dmp"), DumpBytes(TranscriptScreen("R0@0 K97@50 K0,59@100 K113@1250 ")));
}

TEST_F(HarnessRun, TheMouseScriptEndsWithStatusZeroAndTheEndFiles) {
  // Each probe poll reads key, buttons and motion, 1 ms each when nothing is new.
  int status = Run("mouse 5 -3\nbuttons 1\nbuttons 0\nkey g\nsnap mid.png\nkey t\n",
                   "KUBRANT_DUMP_AT_END=end.dmp KUBRANT_SNAP_AT_END=end.png");
  EXPECT_EQ(status, 0);
  Screen graphics;
  graphics.mode = VideoMode::Graphics;
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) graphics.Pixel(x, y) = static_cast<std::uint8_t>((x / 20) & 15);
  }
  graphics.palette[2] = 36;
  EXPECT_EQ(Read("mid.png"), PngOf(graphics));
  Screen end = TranscriptScreen("R1@0 M5,-3@50 B1@103 B0@153 K103@206 K116@307 ");
  std::vector<std::uint8_t> dump = Read("end.dmp");
  EXPECT_EQ(dump, DumpBytes(end));
  EXPECT_EQ(Read("end.png"), PngOf(end));
}

TEST_F(HarnessRun, AnEmptyScriptEndsAfterTheFirstWait) {
  EXPECT_EQ(Run("", "KUBRANT_DUMP_AT_END=end.dmp"), 0);
  EXPECT_EQ(Read("end.dmp"), DumpBytes(TranscriptScreen("R0@0 ")));
}

TEST_F(HarnessRun, ABadScriptIsRefusedBeforeTheProgramStarts) {
  EXPECT_EQ(Run("key a\nkey Entre\n", "KUBRANT_DUMP_AT_END=end.dmp"), 2);
  std::vector<std::uint8_t> err = Read("stderr.txt");
  EXPECT_NE(std::string(err.begin(), err.end()).find("script.txt:2: unknown key name \"Entre\""), std::string::npos);
  EXPECT_FALSE(Exists("end.dmp"));
}

}  // namespace
}  // namespace kubrant::platform

// The headless frontend under the platform's input reads: the virtual clock, the 50 ms rule,
// the mouse driver, the end of the script and the end files.

#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/toolkit/platform/run_program.h"
#include "kubrant/toolkit/platform/snapshot.h"
#include "tests/support/host_files.h"

namespace kubrant::platform {
namespace {

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "kubrant_headless_" + name; }

using support::ExitStatusOf;
using support::ReadHostBytes;

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// A platform on a headless frontend playing the given script.
struct Harness {
  explicit Harness(const std::string& script, HostSettings s = {})
      : settings(std::move(s)), frontend(settings, ScriptPlayer::Parse(script)), platform(frontend, settings) {}

  // Reads keys until one comes; returns it with the virtual time it was read at.
  std::pair<std::string, std::uint64_t> NextKey() {
    for (;;) {
      std::string key = platform.ReadKey();
      if (!key.empty()) return {key, platform.NowMs()};
    }
  }
  // Polls keys until the script's end ends the program; returns the virtual time of the end.
  std::uint64_t PollUntilEnd() {
    EXPECT_EQ(ExitStatusOf([this] { for (;;) platform.ReadKey(); }), 0);
    return platform.NowMs();
  }

  HostSettings settings;
  HeadlessFrontend frontend;
  Platform platform;
};

TEST(HeadlessClock, ALineIsAppliedAfter50MsOfQuietPolling) {
  Harness h("key a\nkey b\n");
  for (int i = 1; i <= 50; ++i) {
    ASSERT_EQ(h.platform.ReadKey(), "") << "poll " << i;
    EXPECT_EQ(h.platform.NowMs(), static_cast<std::uint64_t>(i));
  }
  // The 50th quiet poll applied the line; the next poll finds the key without time passing.
  EXPECT_EQ(h.platform.ReadKey(), "a");
  EXPECT_EQ(h.platform.NowMs(), 50u);
  EXPECT_EQ(h.NextKey(), std::make_pair(std::string("b"), std::uint64_t{100}));
  EXPECT_EQ(h.PollUntilEnd(), 150u);  // the end of the script is noticed the same way
}

TEST(HeadlessClock, FlushingTypedAheadKeysNeverEatsALine) {
  Harness h("key a\nkey b\n");
  EXPECT_EQ(h.NextKey().first, "a");
  for (int i = 0; i < 15; ++i) EXPECT_EQ(h.platform.ReadKey(), "");
  EXPECT_EQ(h.NextKey(), std::make_pair(std::string("b"), std::uint64_t{100}));
}

TEST(HeadlessClock, WaitsAndSleepsAdvanceTheClockWithoutCountingAsPolling) {
  Harness h("wait 1000\nkey a\nkey b\n");
  EXPECT_EQ(h.NextKey(), std::make_pair(std::string("a"), std::uint64_t{50 + 1000 + 50}));
  h.platform.Sleep(500);  // a tune: time passes, but the program did not wait for input
  EXPECT_EQ(h.platform.NowMs(), 1600u);
  EXPECT_EQ(h.NextKey(), std::make_pair(std::string("b"), std::uint64_t{1650}));
}

TEST(HeadlessClock, FindingInputStartsTheQuietTimeAgain) {
  Harness h("buttons 1\nkey x\n");
  ASSERT_NE(h.platform.MouseReset(), 0);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(h.platform.ReadKey(), "");  // applies buttons 1 at 50 ms
  for (int i = 0; i < 20; ++i) EXPECT_EQ(h.platform.ReadKey(), "");  // 20 ms more, unread
  EXPECT_EQ(h.platform.MouseButtons(), 1);                           // found at 70 ms
  EXPECT_EQ(h.platform.NowMs(), 70u);
  // A held button is not new input, so reading it again is quiet polling.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(h.platform.MouseButtons(), 1);
  EXPECT_EQ(h.NextKey(), std::make_pair(std::string("x"), std::uint64_t{120}));
}

TEST(HeadlessClock, AProgramThatNeverPollsTheMouseStillSeesTheScriptEnd) {
  Harness h("");
  EXPECT_EQ(h.PollUntilEnd(), 50u);
}

TEST(HeadlessMouse, WithoutMouseLinesTheDriverIsAbsent) {
  Harness h("key a\nwait 10\n");
  EXPECT_EQ(h.platform.MouseReset(), 0);
  EXPECT_FALSE(h.platform.GetMouse().present);
  EXPECT_EQ(h.platform.MouseButtons(), 0);
  EXPECT_EQ(h.platform.MouseMotion(), std::make_pair(0, 0));
}

TEST(HeadlessMouse, MotionIsCountedSinceThePreviousRead) {
  Harness h("mouse 3 4\nmouse 2 -7\nbuttons 6\n");
  EXPECT_NE(h.platform.MouseReset(), 0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(h.platform.ReadKey(), "");  // both motions applied, unread
  EXPECT_EQ(h.platform.MouseMotion(), std::make_pair(5, -3));
  EXPECT_EQ(h.platform.MouseMotion(), std::make_pair(0, 0));
  int buttons = 0;
  while ((buttons = h.platform.MouseButtons()) == 0) {
  }
  EXPECT_EQ(buttons, 6);
  EXPECT_EQ(h.platform.NowMs(), 150u);  // 50 quiet polls after the motion was found at 100 ms
}

TEST(HeadlessMouse, ResetClearsTheMotionCounters) {
  Harness h("mouse 9 9\n");
  for (int i = 0; i < 50; ++i) h.platform.ReadKey();
  EXPECT_NE(h.platform.MouseReset(), 0);
  EXPECT_EQ(h.platform.MouseMotion(), std::make_pair(0, 0));
}

// A close is no key: while it is pending every key read gives Esc and the mouse is still; keys
// typed meanwhile wait for the reads after it has been taken.
TEST(HeadlessClose, WhilePendingKeysReadAsEscAndTheMouseIsStill) {
  Harness h("buttons 1\nclose\n");
  ASSERT_NE(h.platform.MouseReset(), 0);
  while (h.platform.MouseButtons() == 0) {
  }
  while (!h.platform.ClosePending()) EXPECT_EQ(h.platform.MouseButtons(), 1);
  h.platform.GetKeyboard().Push("b");
  h.platform.GetMouse().AddMotion(5, 0);
  EXPECT_EQ(h.platform.ReadKey(), "\x1b");
  EXPECT_EQ(h.platform.ReadKey(), "\x1b");
  EXPECT_EQ(h.platform.MouseButtons(), 0);
  EXPECT_EQ(h.platform.MouseMotion(), std::make_pair(0, 0));
  EXPECT_TRUE(h.platform.TakeCloseRequest());
  EXPECT_FALSE(h.platform.TakeCloseRequest());
  EXPECT_EQ(h.platform.ReadKey(), "b");
  EXPECT_EQ(h.platform.MouseButtons(), 1);  // held all along: reported again
}

TEST(HeadlessSnapshots, SnapAndDumpRecordTheScreenWhenTheProgramWaitsThere) {
  std::string dump1 = TempPath("first.dmp"), dump2 = TempPath("second.dmp"), snap = TempPath("second.png");
  Harness h("dump " + dump1 + "\nkey a\ndump " + dump2 + "\nsnap " + snap + "\n");
  Screen& screen = h.platform.GetScreen();
  screen.Cell(1, 1).character = '1';
  Screen first = screen;
  EXPECT_EQ(h.NextKey().first, "a");
  screen.mode = VideoMode::Graphics;
  screen.Pixel(5, 6) = 9;
  h.PollUntilEnd();
  EXPECT_EQ(ReadHostBytes(dump1), DumpBytes(first));
  EXPECT_EQ(ReadHostBytes(dump2), DumpBytes(screen));
  std::string expectedSnap = TempPath("expected.png");
  WriteSnapshot(screen, expectedSnap);
  EXPECT_EQ(ReadHostBytes(snap), ReadHostBytes(expectedSnap));
  for (const std::string& f : {dump1, dump2, snap, expectedSnap}) std::remove(f.c_str());
}

TEST(HeadlessSnapshots, AFileThatCannotBeWrittenEndsTheRunAsAFailure) {
  Harness h("dump /nonexistent/folder/x.dmp\nkey a\n");
  EXPECT_EQ(ExitStatusOf([&] { for (;;) h.platform.ReadKey(); }), 1);
}

TEST(HeadlessEndFiles, AreWrittenOnceOnly) {
  HostSettings settings;
  settings.dumpAtEnd = TempPath("end.dmp");
  settings.snapAtEnd = TempPath("end.png");
  Harness h("", settings);
  h.frontend.AtExit(h.platform.GetScreen(), false);
  EXPECT_EQ(ReadHostBytes(*settings.dumpAtEnd), DumpBytes(h.platform.GetScreen()));
  EXPECT_TRUE(Exists(*settings.snapAtEnd));
  std::remove(settings.dumpAtEnd->c_str());
  std::remove(settings.snapAtEnd->c_str());
  h.frontend.AtExit(h.platform.GetScreen(), false);
  EXPECT_FALSE(Exists(*settings.dumpAtEnd));
  EXPECT_FALSE(Exists(*settings.snapAtEnd));
}

TEST(HeadlessEndFiles, OneThatCannotBeWrittenIsReportedAfterTheOtherIsWritten) {
  HostSettings settings;
  settings.snapAtEnd = "/nonexistent/folder/end.png";
  settings.dumpAtEnd = TempPath("end2.dmp");
  Harness h("", settings);
  EXPECT_THROW(h.frontend.AtExit(h.platform.GetScreen(), false), SnapshotError);
  EXPECT_TRUE(Exists(*settings.dumpAtEnd));
  std::remove(settings.dumpAtEnd->c_str());
}

// RunProgram: the status and the end files, whichever way the program ends.
struct RunCase {
  const char* what;
  std::function<int(Platform&)> body;
  int status;
};

TEST(RunProgram, WritesTheEndFilesOnceAndReturnsTheStatus) {
  const std::vector<RunCase> cases = {
      {"returns", [](Platform& p) { p.GetScreen().textColumn = 7; return 3; }, 3},
      {"waits past the script's end",
       [](Platform& p) {
         p.GetScreen().textColumn = 7;
         for (;;) p.ReadKey();
         return 9;
       },
       0},
      {"ends the program", [](Platform& p) -> int { p.GetScreen().textColumn = 7; throw ProgramExit{4}; }, 4},
      {"raises an error nobody catches",
       [](Platform& p) -> int {
         p.GetScreen().textColumn = 7;
         Raise(kErrorFileNotFound, "test");
       },
       1},
  };
  for (const RunCase& c : cases) {
    HostSettings settings;
    settings.dumpAtEnd = TempPath("run.dmp");
    std::remove(settings.dumpAtEnd->c_str());
    HeadlessFrontend frontend(settings, ScriptPlayer::Parse("key a\n"));
    EXPECT_EQ(RunProgram(frontend, settings, "", c.body), c.status) << c.what;
    std::vector<std::uint8_t> dump = ReadHostBytes(*settings.dumpAtEnd);
    ASSERT_EQ(dump.size(), 4003u) << c.what;
    EXPECT_EQ(dump[4002], 7) << c.what;  // the screen as the program left it
    std::remove(settings.dumpAtEnd->c_str());
  }
}

TEST(RunProgram, EndFilesThatCannotBeWrittenFailTheRun) {
  HostSettings settings;
  settings.dumpAtEnd = "/nonexistent/folder/end.dmp";
  HeadlessFrontend frontend(settings, ScriptPlayer());
  EXPECT_EQ(RunProgram(frontend, settings, "", [](Platform&) { return 0; }), 1);
}

}  // namespace
}  // namespace kubrant::platform

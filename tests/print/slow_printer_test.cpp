// Printers that keep the print waiting: the program keeps its window answering and gives up
// after the answer limit (shortened here), a slow printer that keeps taking bytes is not cut
// off, a command left running is reaped when it ends, and a print to a file that fails leaves
// the file as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "kubrant/toolkit/platform/dos_files.h"
#include "print_fixture.h"
#include "tests/support/tmpfs_mount.h"

namespace kubrant::print {
namespace {

namespace fs = std::filesystem;
using testing::CountedBox;
using testing::PrintTest;
using testing::ReadHostFile;

using Clock = std::chrono::steady_clock;

class SlowPrinter : public PrintTest {
 protected:
  // Prints the painted screen in landscape (the longer stream); the printer errors it raised.
  std::vector<int> PrintNow() {
    Start();
    PaintEditingScreen();
    platform_->SaveRect(0, 0, 319, 199, state_->underMenuSave);
    CountedBox box;
    const auto start = Clock::now();
    Print(*state_, *platform_, box.Box());
    elapsed_ = Clock::now() - start;
    EXPECT_EQ(platform_->GetScreen().pixels, before_);
    EXPECT_FALSE(platform_->Files().IsOpen(kPrinterFile));
    return box.numbers;
  }
  double Seconds() const { return std::chrono::duration<double>(elapsed_).count(); }

  Clock::duration elapsed_{};
};

// A printer that takes nothing: the print gives up at the limit, and all the while the window
// was pumped and shown in short slices, neither never nor in a busy loop.
TEST_F(SlowPrinter, OneThatTakesNothingEndsAtTheLimitWithTheWindowAnswering) {
  settings_.printer = "|exec sleep 3 >/dev/null 2>&1";
  settings_.printerAnswerMs = 300;
  EXPECT_EQ(PrintNow(), std::vector<int>{platform::kErrorPrinter});
  EXPECT_GE(Seconds(), 0.3);
  EXPECT_LT(Seconds(), 2.5) << "the print waited for the command";
  // Slices of 10 ms: about 30 in 300 ms; a spinning wait would make thousands.
  EXPECT_GE(frontend_.pumps, 5);
  EXPECT_LE(frontend_.pumps, 200);
  EXPECT_GE(frontend_.presents, frontend_.pumps);
}

// The limit runs from the last byte taken, not from the start: a reader taking the print in
// small pieces with pauses shorter than the limit gets all of it, even though the whole print
// takes longer than the limit.
TEST_F(SlowPrinter, OneThatKeepsTakingBytesIsNotCutOff) {
  const fs::path out = folder_.Path() / "slow.out";
  settings_.printer = "|while [ \"$(dd bs=8192 count=1 2>/dev/null | tee -a '" + out.string() +
                      "' | wc -c)\" -gt 0 ]; do sleep 0.05; done";
  settings_.printerAnswerMs = 400;
  EXPECT_TRUE(PrintNow().empty());
  DrawPrintPicture(*state_, *platform_);
  EXPECT_EQ(ReadHostFile(out), PrintStream(*platform_, state_->settings));
}

// A command that has every byte but does not end: the print ends at the limit without waiting
// for it, and once it ends by itself it is reaped, not left as a zombie.
TEST_F(SlowPrinter, ACommandLeftRunningIsReapedWhenItEnds) {
  const fs::path pidFile = folder_.Path() / "pid";
  settings_.printer =
      "|cat >/dev/null; echo $$ >'" + pidFile.string() + "'; exec sleep 1 >/dev/null 2>&1";
  settings_.printerAnswerMs = 200;
  EXPECT_EQ(PrintNow(), std::vector<int>{platform::kErrorPrinter});
  EXPECT_LT(Seconds(), 0.9) << "the print waited for the command to end";
  const std::string pid = ReadHostFile(pidFile).substr(0, ReadHostFile(pidFile).find('\n'));
  ASSERT_FALSE(pid.empty());
  const fs::path proc = fs::path("/proc") / pid;
  // A zombie keeps its /proc entry until its parent reaps it.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (fs::exists(proc) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(fs::exists(proc)) << "the command stays a zombie";
}

// A FIFO nobody reads is a printer that is not ready, not a program that hangs in the open.
TEST_F(SlowPrinter, AFifoNobodyReadsIsPrinterError) {
  const fs::path fifo = folder_.Path() / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  settings_.printer = fifo.string();
  EXPECT_EQ(PrintNow(), std::vector<int>{platform::kErrorPrinter});
}

// On a disk that fills up during the print: a print file the print made is gone again, one it
// was appended to is cut back to what it held.
TEST_F(SlowPrinter, APrintThatFillsTheDiskLeavesTheFilesAsTheyWere) {
  const fs::path disk = folder_.Path() / "disk";
  support::TmpfsMount mount(disk, "size=16k");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a small disk: " << mount.Why();
  settings_.drives['C'] = disk.string();

  struct Case {
    const char* name;
    std::optional<std::string> destination;  // a file on the small disk; none: PRINT001.PRN
    std::optional<std::string> before;       // what the file held
  };
  const Case cases[] = {{"default numbered file", std::nullopt, std::nullopt},
                        {"new named file", "OUT.PRN", std::nullopt},
                        {"named file printed to before", "OUT.PRN", "an earlier print\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(disk)) fs::remove_all(entry.path());
    const fs::path file = disk / (c.destination ? *c.destination : "PRINT001.PRN");
    if (c.before) support::WriteHostFile(file, *c.before);
    if (c.destination) {
      settings_.printer = file.string();
    } else {
      settings_.printer.reset();
    }
    EXPECT_EQ(PrintNow(), std::vector<int>{platform::kErrorPrinter});
    if (c.before) {
      EXPECT_EQ(ReadHostFile(file), *c.before);
    } else {
      EXPECT_FALSE(fs::exists(file));
    }
    platform_.reset();
  }
}

}  // namespace
}  // namespace kubrant::print

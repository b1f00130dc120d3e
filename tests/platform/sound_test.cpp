// Tones and tunes on a virtual clock, checked through what the frontend and the sound log get.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/toolkit/platform/speaker.h"
#include "tests/support/headless.h"
#include "tests/support/host_files.h"

namespace kubrant::platform {
namespace {

namespace fs = std::filesystem;

struct QueuedTone {
  std::uint64_t startMs;
  double hz;
  double durationMs;
};

// A quiet frontend with a clock that moves only when told to, recording the tones it is given.
class ClockFrontend : public support::QuietFrontend {
 public:
  void IdlePoll(PollKind, InputDevices&, const Screen&) override { ++nowMs; }
  std::uint64_t NowMs() override { return nowMs; }
  void SleepMs(std::uint64_t ms) override { nowMs += ms; }
  void QueueTone(std::uint64_t startMs, double hz, double durationMs) override {
    tones.push_back({startMs, hz, durationMs});
  }

  std::uint64_t nowMs = 0;
  std::vector<QueuedTone> tones;
};

struct LogLine {
  double startMs;
  double hz;
  double durationMs;
};

std::vector<LogLine> ReadLog(const fs::path& path) {
  std::ifstream in(path);
  std::vector<LogLine> lines;
  LogLine l{};
  while (in >> l.startMs >> l.hz >> l.durationMs) lines.push_back(l);
  return lines;
}

using support::ErrorOf;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = fs::temp_directory_path() / ("kubrant-sound-" + std::to_string(::getpid()) + ".log");
    settings_.soundLog = log_.string();
    settings_.drives['C'] = fs::temp_directory_path().string();
  }
  void TearDown() override { fs::remove(log_); }

  fs::path log_;
  HostSettings settings_;
  ClockFrontend frontend_;
};

TEST_F(SoundTest, ErrorSoundIsTwoShortLowNotesWithARestBetween) {
  Platform platform(frontend_, settings_);
  frontend_.nowMs = 1000;
  platform.PlayTune("T240L16N3PN1");

  // A sixteenth at 240 quarter notes a minute is 62.5 ms; a note sounds for 7/8 of it.
  const std::vector<LogLine> lines = ReadLog(log_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].startMs, 1000, 0.5);
  EXPECT_NEAR(lines[0].hz, 73.42, 0.01);  // note 3, D
  EXPECT_NEAR(lines[0].durationMs, 62.5 * 7 / 8, 0.01);
  EXPECT_NEAR(lines[1].startMs, 1000 + 62.5 + 62.5, 0.5);  // the rest takes a sixteenth
  EXPECT_NEAR(lines[1].hz, 65.41, 0.01);                   // note 1, C
  EXPECT_NEAR(lines[1].durationMs, 62.5 * 7 / 8, 0.01);
  // PlayTune returns when the tune has finished, the last note's silent eighth included.
  EXPECT_GE(frontend_.nowMs, 1000 + 187u);
  EXPECT_LE(frontend_.nowMs, 1000 + 189u);
  ASSERT_EQ(frontend_.tones.size(), 2u);
  EXPECT_EQ(frontend_.tones[1].startMs, 1125u);
}

TEST_F(SoundTest, TonesQueueBehindEachOtherAndReturnAtOnce) {
  Platform platform(frontend_, settings_);
  platform.Tone(1000, 1);
  platform.Tone(2000, 1);
  platform.Tone(3000, 1);
  EXPECT_EQ(frontend_.nowMs, 0u);  // nothing waited
  ASSERT_EQ(frontend_.tones.size(), 3u);
  const double tickMs = 1000 / 18.2;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(static_cast<double>(frontend_.tones[i].startMs), i * tickMs, 0.5);
    EXPECT_DOUBLE_EQ(frontend_.tones[i].hz, 1000.0 * (i + 1));
    EXPECT_NEAR(frontend_.tones[i].durationMs, tickMs, 1e-9);
  }
  // A tune after them waits its turn, and PlayTune waits for all of it.
  platform.PlayTune("T240L16N3");
  EXPECT_NEAR(static_cast<double>(frontend_.tones[3].startMs), 3 * tickMs, 0.5);
  EXPECT_NEAR(static_cast<double>(frontend_.nowMs), 3 * tickMs + 62.5, 1.0);

  // Once the queue has run dry, the next tone starts now.
  frontend_.nowMs = 5000;
  platform.Tone(440, 2);
  EXPECT_EQ(frontend_.tones.back().startMs, 5000u);
  EXPECT_EQ(ReadLog(log_).size(), 5u);
}

TEST_F(SoundTest, ToneRefusesWhatTheSpeakerCannotPlay) {
  Speaker speaker(frontend_, settings_);
  EXPECT_EQ(ErrorOf([&] { speaker.Tone(36.9, 1); }), kErrorInvalidArgument);
  EXPECT_EQ(ErrorOf([&] { speaker.Tone(32768, 1); }), kErrorInvalidArgument);
  EXPECT_EQ(ErrorOf([&] { speaker.Tone(1000, -1); }), kErrorInvalidArgument);
  EXPECT_EQ(ErrorOf([&] { speaker.Tone(1000, 65536); }), kErrorInvalidArgument);
  EXPECT_EQ(ErrorOf([&] { speaker.Tone(37, 0); }), 0);  // silence, nothing queued
  EXPECT_TRUE(frontend_.tones.empty());
}

TEST_F(SoundTest, BackgroundMusicReturnsAtOnceAndBadStringsPlayNothing) {
  Speaker speaker(frontend_, settings_);
  speaker.PlayTune("MB T120 L4 O2 A B");
  EXPECT_EQ(frontend_.nowMs, 0u);
  EXPECT_EQ(frontend_.tones.size(), 2u);
  EXPECT_EQ(ErrorOf([&] { speaker.PlayTune("MF C D E Q"); }), kErrorInvalidArgument);
  EXPECT_EQ(frontend_.tones.size(), 2u);
  EXPECT_FALSE(speaker.State().foreground);  // the failed string changed nothing
  speaker.PlayTune("MF C");
  EXPECT_EQ(frontend_.nowMs, 1500u);  // waits behind the two background quarters, then its own
}

TEST_F(SoundTest, WithoutALogNothingIsWritten) {
  settings_.soundLog.reset();
  Speaker speaker(frontend_, settings_);
  speaker.PlayTune("T240L16N3PN1");
  EXPECT_FALSE(fs::exists(log_));
  EXPECT_EQ(frontend_.tones.size(), 2u);
}

}  // namespace
}  // namespace kubrant::platform

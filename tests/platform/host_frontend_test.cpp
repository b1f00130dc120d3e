// The frontend layer's shared part on a live host, as a window or a browser uses it: the script
// first on its virtual clock, the user's input dropped meanwhile but a close taken, then live
// input on the host's clock; end files at the script's end; idle waits only when nothing is
// unread.

#include "kubrant/toolkit/platform/frontends/host_frontend.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/host_files.h"

namespace kubrant::platform {
namespace {

// A host whose events, clock and waits the test sets and watches.
class FakeHost : public HostFrontend {
 public:
  FakeHost(const HostSettings& settings, std::optional<ScriptPlayer> script)
      : HostFrontend(settings, std::move(script), AfterScript::LiveInput) {}

  void Present(const Screen&) override {}
  bool MousePresent() const override { return false; }

  std::deque<std::string> typed;  // keys the user types, delivered at the next look at the host
  bool closeClicked = false;
  std::uint64_t hostMs = 1000;
  std::vector<std::uint32_t> waits;
  std::uint64_t slept = 0;
  std::vector<std::uint64_t> toneStarts;

 protected:
  void TakeHostEvents(InputDevices& devices) override {
    for (const std::string& key : typed) devices.keyboard.Push(key);
    typed.clear();
    if (closeClicked) devices.closeRequested = true;
    closeClicked = false;
  }
  void WaitForHostEvent(std::uint32_t timeoutMs) override {
    waits.push_back(timeoutMs);
    hostMs += timeoutMs;
  }
  std::uint64_t HostMs() override { return hostMs; }
  void HostSleepMs(std::uint64_t ms) override {
    hostMs += ms;
    slept += ms;
  }
  void PlayTone(std::uint64_t hostStartMs, double, double) override {
    toneStarts.push_back(hostStartMs);
  }
};

struct LiveHost : ::testing::Test {
  explicit LiveHost(std::optional<std::string> script = std::nullopt)
      : host(settings,
             script ? std::optional<ScriptPlayer>(ScriptPlayer::Parse(*script)) : std::nullopt),
        platform(host, settings) {}

  std::string NextKey() {
    for (int i = 0; i < 10000; ++i) {
      std::string key = platform.ReadKey();
      if (!key.empty()) return key;
    }
    return "none";
  }

  HostSettings settings;
  FakeHost host;
  Platform platform;
};

struct ScriptedHost : LiveHost {
  ScriptedHost() : LiveHost("key a\nwait 100\nkey b\n") {}
};

TEST_F(ScriptedHost, PlaysTheScriptOnItsVirtualClockThenTakesTheUsersInput) {
  host.typed = {"x"};  // typed while the script plays: not the program's
  EXPECT_EQ(NextKey(), "a");
  EXPECT_EQ(platform.NowMs(), 50u);
  EXPECT_EQ(NextKey(), "b");
  EXPECT_EQ(platform.NowMs(), 250u);  // the wait line passed on the virtual clock
  EXPECT_EQ(host.slept, 100u);        // and let the host's time pass too
  EXPECT_TRUE(host.waits.empty());    // no poll waited for the host while the script played

  // 50 quiet polls later the script has run out; the user's input is the program's from then on,
  // and the clock goes on from the script's time at the host's pace.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(platform.ReadKey(), "");
  EXPECT_FALSE(host.ScriptPlaying());
  EXPECT_EQ(platform.NowMs(), 300u);
  host.typed = {"z"};
  EXPECT_EQ(NextKey(), "z");
  host.hostMs += 40;
  EXPECT_EQ(platform.NowMs(), 340u);
  // Tones are played on the host's clock.
  host.QueueTone(platform.NowMs() + 10, 440.0, 50.0);
  EXPECT_EQ(host.toneStarts, std::vector<std::uint64_t>{host.hostMs + 10});
}

TEST_F(ScriptedHost, AUsersCloseIsTakenAndEndsTheScript) {
  EXPECT_EQ(NextKey(), "a");
  host.closeClicked = true;
  EXPECT_EQ(platform.ReadKey(), "\x1b");
  EXPECT_FALSE(host.ScriptPlaying());
  EXPECT_TRUE(platform.TakeCloseRequest());
  // The script's "b" never comes: the user has taken over.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(platform.ReadKey(), "");
  host.typed = {"n"};
  EXPECT_EQ(NextKey(), "n");
}

TEST(HostEndFiles, AreTheScreenWhenTheScriptRunsOutAndAreNotWrittenAgain) {
  const std::filesystem::path dump =
      std::filesystem::path(::testing::TempDir()) / "kubrant_host_end.dmp";
  std::filesystem::remove(dump);
  HostSettings settings;
  settings.dumpAtEnd = dump.string();
  FakeHost host(settings, ScriptPlayer::Parse(""));
  Platform platform(host, settings);
  platform.GetScreen().textColumn = 7;
  for (int i = 0; i < 50; ++i) platform.ReadKey();
  const std::string written = support::ReadHostFile(dump);
  ASSERT_EQ(written.size(), 4003u);
  EXPECT_EQ(written[4002], 7);
  std::filesystem::remove(dump);
  platform.GetScreen().textColumn = 9;
  host.AtExit(platform.GetScreen(), false);
  EXPECT_FALSE(std::filesystem::exists(dump));
}

TEST_F(LiveHost, WaitsForTheHostOnlyWhenNothingIsUnreadAndTheReadsAfterInputAreOver) {
  // Right after the start or a key, the reader's round and a flush of typed-ahead keys (15 key
  // reads) take no time; only a program that keeps polling waits for the host.
  auto quietReads = [&] {
    int quick = 0;
    host.waits.clear();
    while (host.waits.empty() && quick < 1000) {
      EXPECT_EQ(platform.ReadKey(), "");
      if (host.waits.empty()) ++quick;
    }
    return quick;
  };
  EXPECT_EQ(quietReads(), HostFrontend::kQuickPollsAfterInput);
  EXPECT_EQ(host.waits, std::vector<std::uint32_t>{HostFrontend::kIdleWaitMs});
  host.typed = {"k"};
  EXPECT_EQ(NextKey(), "k");
  host.waits.clear();
  platform.MouseButtons();
  platform.MouseMotion();
  for (int i = 0; i < 15; ++i) platform.ReadKey();
  EXPECT_TRUE(host.waits.empty());
  EXPECT_GT(quietReads(), 0);
  EXPECT_EQ(host.waits.size(), 1u);
  // A key that waits unread (it came during the mouse reads) is read without waiting.
  platform.GetKeyboard().Push("u");
  host.waits.clear();
  platform.MouseButtons();
  EXPECT_TRUE(host.waits.empty());
  EXPECT_EQ(platform.ReadKey(), "u");
}

}  // namespace
}  // namespace kubrant::platform

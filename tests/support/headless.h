#pragma once
// What benchmarks, fuzzers and tests share when they need a Platform and nothing from a host:
// a frontend that does nothing, and the settings of a headless platform on one folder.
// Header only, so any target whose include path is the source root can use it.

#include <cstdint>
#include <filesystem>

#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"

namespace kubrant::support {

// No window, no input, no sound, and a clock that stands still; a wait for input returns at
// once with nothing new.
class QuietFrontend : public platform::Frontend {
 public:
  void PumpEvents(platform::InputDevices&) override {}
  void IdlePoll(platform::PollKind, platform::InputDevices&, const platform::Screen&) override {}
  void Present(const platform::Screen&) override {}
  std::uint64_t NowMs() override { return 0; }
  void SleepMs(std::uint64_t) override {}
  bool MousePresent() const override { return false; }
  void QueueTone(std::uint64_t, double, double) override {}
  void AtExit(const platform::Screen&, bool) override {}
};

// A quiet frontend on which waiting for input ends the program with status 0, for runs that
// must never wait for a key that will not come.
class EndOnIdleFrontend : public QuietFrontend {
 public:
  void IdlePoll(platform::PollKind, platform::InputDevices&, const platform::Screen&) override {
    throw platform::ProgramExit{0};
  }
};

// Headless settings whose drive C is `folder`.
inline platform::HostSettings HeadlessOn(const std::filesystem::path& folder) {
  platform::HostSettings settings;
  settings.video = "headless";
  settings.drives['C'] = folder.string();
  return settings;
}

}  // namespace kubrant::support

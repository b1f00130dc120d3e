#pragma once
// The frontend of test runs: no window, a virtual clock, input from a script, snapshots.
//
// Everything but the missing host is HostFrontend's: script lines arrive as a quick typist would
// type them (every poll of the input that finds nothing new advances the virtual clock by 1 ms,
// and once the program has polled for 50 ms without finding input, the next line is applied), so
// a key is never applied before the program waits for one, and flushing typed-ahead keys (15
// quick reads) never eats a line. When the script has run out and the program has waited another
// 50 ms, the end files are written and the program ends with status 0. Waits and tunes only
// advance the clock; they never count as polling.

#include <cstdint>

#include "kubrant/toolkit/platform/frontends/host_frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"
#include "kubrant/toolkit/platform/script.h"

namespace kubrant::platform {

class HeadlessFrontend : public HostFrontend {
 public:
  // Loads KUBRANT_SCRIPT (none: an empty script); throws ScriptError for a bad script.
  explicit HeadlessFrontend(const HostSettings& settings);
  // With a script already parsed; settings give only the end files.
  HeadlessFrontend(const HostSettings& settings, ScriptPlayer script);

  void Present(const Screen&) override {}
  // The mouse driver is present only for a script that uses the mouse.
  bool MousePresent() const override { return mousePresent_; }

 protected:
  // No host: no events, no time of its own, nothing heard (the speaker keeps its own log).
  void TakeHostEvents(InputDevices&) override {}
  void WaitForHostEvent(std::uint32_t) override {}
  std::uint64_t HostMs() override { return 0; }
  void HostSleepMs(std::uint64_t) override {}
  void PlayTone(std::uint64_t, double, double) override {}

 private:
  bool mousePresent_ = false;
};

}  // namespace kubrant::platform

#pragma once
// The frontend of test runs: no window, a virtual clock, input from a script, snapshots.
//
// Script lines arrive as a quick typist would type them. Every poll of the input that finds
// nothing new advances the virtual clock by 1 ms; once the program has polled for 50 ms of
// virtual time without finding input, the next script line is applied. So a key is never applied
// before the program waits for one, and flushing typed-ahead keys (15 quick reads) never eats a
// line. When the script has run out and the program has waited another 50 ms, the program ends
// with status 0. Waits and tunes only advance the clock; they never count as polling.

#include <cstdint>
#include <optional>
#include <string>

#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"
#include "kubrant/toolkit/platform/script.h"

namespace kubrant::platform {

class HeadlessFrontend : public Frontend {
 public:
  // Loads KUBRANT_SCRIPT (none: an empty script); throws ScriptError for a bad script.
  explicit HeadlessFrontend(const HostSettings& settings);
  // With a script already parsed; settings give only the end files.
  HeadlessFrontend(const HostSettings& settings, ScriptPlayer script);

  void PumpEvents(Keyboard&, Mouse&) override {}
  // May apply a script line; ends the program (ProgramExit) when the script has run out, or with
  // status 1 when a snap or dump file cannot be written (the reason goes to standard error).
  void IdlePoll(PollKind kind, Keyboard& keyboard, Mouse& mouse, const Screen& screen) override;
  void InputFound() override { script_.InputFound(); }
  void Present(const Screen&) override {}
  std::uint64_t NowMs() override { return nowMs_; }
  void SleepMs(std::uint64_t ms) override { nowMs_ += ms; }
  // The mouse driver is present only for a script that uses the mouse.
  bool MousePresent() const override { return mousePresent_; }
  // Nothing is heard; the speaker keeps its own log of tones.
  void QueueTone(std::uint64_t, double, double) override {}
  // Writes KUBRANT_SNAP_AT_END and KUBRANT_DUMP_AT_END, the first time only; throws
  // SnapshotError when one cannot be written (after trying both).
  void AtExit(const Screen& screen, bool fatalMessage) override;

  const ScriptPlayer& Script() const { return script_; }

  // The hooks capture this frontend.
  HeadlessFrontend(const HeadlessFrontend&) = delete;
  HeadlessFrontend& operator=(const HeadlessFrontend&) = delete;

 private:
  void WriteNow(void (*writer)(const Screen&, const std::string&), const std::string& file);

  ScriptPlayer script_;
  bool mousePresent_ = false;
  std::optional<std::string> snapAtEnd_;
  std::optional<std::string> dumpAtEnd_;
  std::uint64_t nowMs_ = 0;
  bool endFilesWritten_ = false;
  const Screen* pollScreen_ = nullptr;  // the screen of the poll that applies a step
  ScriptHooks hooks_;
};

}  // namespace kubrant::platform

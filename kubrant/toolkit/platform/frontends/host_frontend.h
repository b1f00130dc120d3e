#pragma once
// What every frontend does beside drawing and talking to its host, written once: the headless
// harness, the window and any later frontend derive from HostFrontend and supply only the host.
//
// Scripts. KUBRANT_SCRIPT's lines are paced by counting polls, never by a host's clock: every
// poll of the input that finds nothing new is one millisecond of a virtual clock, and the next
// line is applied once the program has polled for 50 of them without finding input. While a
// script plays, the program runs on that virtual clock in every frontend and the user's own keys
// and mouse are dropped, so one script gives the same screens, files and dumps headless and in a
// window. A wait line and a tune let the host's time pass too (a demo can be watched and heard),
// but the program only ever sees the virtual clock. Snap and dump lines write the screen of the
// poll that applies them.
//
// The end of the script is noticed the same way, 50 quiet polls after the last line. The end
// files (KUBRANT_SNAP_AT_END, KUBRANT_DUMP_AT_END) are written there and then, of the screen as
// it is at that poll, inside whatever dialog is open; then the headless run ends with status 0,
// and a window goes on with live input, its clock running on from the script's time at the
// host's pace. A program that ends by itself (or a window without a script) writes them at its
// end instead.
//
// Closing. The host reports the user's close request in its events (InputDevices::
// closeRequested), and a script's close line does the same. A close from the user while a script
// plays also ends the script: the user has taken over.
//
// Idle waits. A poll that finds nothing waits for the host's next event, for at most
// IdleWaitLimitMs, except while input is unread (a key that came during the mouse reads) and in
// the kQuickPollsAfterInput polls after input was found (the rest of the input reader's round, a
// flush of typed-ahead keys).

#include <cstdint>
#include <optional>
#include <string>

#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"
#include "kubrant/toolkit/platform/script.h"

namespace kubrant::platform {

class HostFrontend : public Frontend {
 public:
  // What follows the script: the end of a test run, or the user at a window.
  enum class AfterScript { EndProgram, LiveInput };

  // Longest idle wait when nothing asks for a shorter one.
  static constexpr std::uint32_t kIdleWaitMs = 50;
  // Quiet polls after input was found (or after the start) that do not wait: the rest of the input
  // reader's round and a flush of typed-ahead keys (15 key reads) take no time, as on the PC, so a
  // key typed right after a screen appears is not flushed away while the flush waits.
  static constexpr int kQuickPollsAfterInput = 48;
  static_assert(kQuickPollsAfterInput < ScriptPlayer::kQuietPollsBeforeStep);

  // script: the script to play first; none means live input from the start (only for
  // AfterScript::LiveInput). Settings give the end files.
  HostFrontend(const HostSettings& settings, std::optional<ScriptPlayer> script, AfterScript after);
  HostFrontend(const HostFrontend&) = delete;
  HostFrontend& operator=(const HostFrontend&) = delete;

  // While a script plays, the host's events are taken only for a close.
  void PumpEvents(InputDevices& devices) override;
  // Plays the script at its pace (ending the program when a headless script runs out, or with
  // status 1 when a snap or dump file cannot be written), or waits for the host.
  void IdlePoll(PollKind kind, InputDevices& devices, const Screen& screen) override;
  void InputFound() override;
  // The script's virtual clock while it plays (always, headless); after it, the host's clock.
  std::uint64_t NowMs() override;
  void SleepMs(std::uint64_t ms) override;
  // Converts the program's time to the host's and hands the tone to PlayTone.
  void QueueTone(std::uint64_t startMs, double frequencyHz, double durationMs) override;
  // Writes the end files unless the script's end has; keeps a fatal text-mode message up (its
  // lines also go to standard error) on a live host; closes the host. Throws SnapshotError when
  // an end file cannot be written, after trying both.
  void AtExit(const Screen& screen, bool fatalMessage) override;

  bool ScriptPlaying() const { return playing_; }
  const ScriptPlayer& Script() const { return script_; }

 protected:
  // ---- The host: what a frontend implements (besides Present and MousePresent) ----

  // Moves the host's pending events into the devices without waiting: keys as key texts, mouse
  // motion and buttons, and closeRequested for the user's close.
  virtual void TakeHostEvents(InputDevices& devices) = 0;
  // Waits until a host event arrives or timeoutMs have passed; never spins.
  virtual void WaitForHostEvent(std::uint32_t timeoutMs) = 0;
  // The host's milliseconds since it started.
  virtual std::uint64_t HostMs() = 0;
  // Lets ms of the host's time pass while the host keeps answering (and showing the screen).
  virtual void HostSleepMs(std::uint64_t ms) = 0;
  // Plays a square-wave tone from hostStartMs, on HostMs's clock.
  virtual void PlayTone(std::uint64_t hostStartMs, double frequencyHz, double durationMs) = 0;

  // Optional.
  // The longest idle wait before the screen must be shown again (a blinking cursor).
  virtual std::uint32_t IdleWaitLimitMs(const Screen&) { return kIdleWaitMs; }
  // Runs at every idle poll of live input (closing an audio device that has gone quiet).
  virtual void HostIdle() {}
  // The program has ended on this text-mode message: keep it shown until the user dismisses it.
  virtual void KeepMessageUp(const Screen&) {}
  // The program has ended: the host goes (the window closes).
  virtual void CloseHost() {}

  // The screen of the last poll, for a host that shows it while time passes; null before one.
  const Screen* LastPolledScreen() const { return lastScreen_; }
  // The live polls that found nothing since input was last found (or since the start), counted
  // up to ScriptPlayer::kQuietPollsBeforeStep: the moment a script's next line would be applied.
  int QuietPolls() const { return quietPolls_; }

 private:
  void ScriptEnded(const Screen& screen);
  void GoLive();
  void WriteScriptFile(void (*writer)(const Screen&, const std::string&), const std::string& file);
  void LiveIdle(InputDevices& devices, const Screen& screen);

  AfterScript after_;
  ScriptPlayer script_;
  bool playing_ = false;
  std::optional<std::string> snapAtEnd_;
  std::optional<std::string> dumpAtEnd_;
  bool endFilesWritten_ = false;
  const Screen* lastScreen_ = nullptr;
  ScriptHooks hooks_;
  // The user's input while a script plays, kept from the program.
  InputDevices ignored_;

  // The clock: virtual while the script plays; then the script's last time plus the host's time
  // since.
  std::uint64_t virtualMs_ = 0;
  std::uint64_t liveFromHostMs_ = 0;

  // Polls that skipped the idle wait while input is waiting unread, and QuietPolls.
  int quickPolls_ = 0;
  int quietPolls_ = 0;
};

}  // namespace kubrant::platform

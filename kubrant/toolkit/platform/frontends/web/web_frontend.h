#pragma once
// The browser page: the emulated screen on a canvas, the keyboard as PC key texts (the window's
// mapping), the mouse as a driver counting mickeys under pointer lock, square-wave tones through
// Web Audio, and drive C: kept in the browser's own storage.
//
// The program's input loop blocks; the page must not. Every wait of the program (a poll that
// finds nothing new, a tune, a pause) suspends the program and returns to the browser until an
// event arrives or the wait is over, so an idle page costs nothing. The page's script
// (web/page.js) owns the canvas, the events, the audio and the storage; this side turns them into
// the platform's devices.

#include <cstdint>
#include <vector>

#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"

namespace kubrant::platform {

class WebFrontend : public Frontend {
 public:
  // Host pixels of pointer motion per mickey, as in the window.
  static constexpr double kPixelsPerMickey = 2.0;
  // Longest wait for events when the program polls and nothing is new.
  static constexpr std::uint32_t kIdleWaitMs = 50;

  explicit WebFrontend(const HostSettings& settings);

  void PumpEvents(Keyboard& keyboard, Mouse& mouse) override;
  void IdlePoll(PollKind kind, Keyboard& keyboard, Mouse& mouse, const Screen& screen) override;
  void InputFound() override;
  void Present(const Screen& screen) override;
  std::uint64_t NowMs() override;
  void SleepMs(std::uint64_t ms) override;
  bool MousePresent() const override { return true; }
  void QueueTone(std::uint64_t startMs, double frequencyHz, double durationMs) override;
  void AtExit(const Screen& screen, bool fatalMessage) override;

 private:
  void HandleKey(int flags, const char* key, const char* code, Keyboard& keyboard, Mouse& mouse);
  void HandleButton(int bit, bool down, Mouse& mouse);
  void ApplyHeldReleases(Mouse& mouse);
  void ReleasePointer(Mouse& mouse);
  std::uint32_t IdleWaitMs(const Screen& screen) const;

  HostSettings settings_;
  double startMs_ = 0;
  const Screen* lastScreen_ = nullptr;

  // What is on the canvas.
  bool presentedOnce_ = false;
  std::uint64_t presentedVersion_ = 0;
  VideoMode presentedMode_ = VideoMode::Text;
  bool presentedCursorOn_ = false;
  bool presentedBlinkPhase_ = false;
  int presentedCursorRow_ = 0, presentedCursorColumn_ = 0;
  std::vector<std::uint8_t> rgba_;

  // Pointer: buttons pressed and released between two reads of the program are held until it
  // has seen them, so no click is lost.
  bool grabbed_ = false;
  int heldRelease_ = 0;
  std::uint64_t heldSinceMs_ = 0;
  double carryX_ = 0, carryY_ = 0;

  // Idle pacing: input waiting unread is read without waiting.
  int quickPolls_ = 0;
  int roundPolls_ = 0;
  int quietPolls_ = 0;  // polls since input was last found

  bool endReported_ = false;
};

}  // namespace kubrant::platform

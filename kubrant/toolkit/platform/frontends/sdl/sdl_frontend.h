#pragma once
// The window: the emulated screen scaled by whole factors to 4:3, the keyboard as PC key texts,
// the mouse as a driver counting mickeys, square-wave tones, and an input script played before
// live input when KUBRANT_SCRIPT is set.
//
// Keys the window keeps for itself: Alt+Enter (fullscreen), F12 (PNG screenshot in the current
// folder), Ctrl+F10 (releases the mouse). The close button types F10, so the program asks before
// it ends. The pointer is captured by the first click in the window (that click is not passed
// on) and released by Ctrl+F10 or when the window loses focus.

#include <cstdint>
#include <memory>
#include <string>

#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"

namespace kubrant::platform {

class SdlFrontend : public Frontend {
 public:
  // Host pixels of relative pointer motion per mickey. A DOS driver counted about 200 mickeys
  // an inch; host pointers move roughly twice that many pixels for the same hand movement.
  static constexpr double kPixelsPerMickey = 2.0;
  // Longest wait for events when the program polls and nothing is new.
  static constexpr std::uint32_t kIdleWaitMs = 50;

  // Opens the window (and loads KUBRANT_SCRIPT first, throwing ScriptError for a bad one).
  // Without a display, says so in one line on standard error and returns null.
  static std::unique_ptr<SdlFrontend> Create(const HostSettings& settings);
  ~SdlFrontend() override;
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  void PumpEvents(Keyboard& keyboard, Mouse& mouse) override;
  void IdlePoll(PollKind kind, Keyboard& keyboard, Mouse& mouse, const Screen& screen) override;
  void InputFound() override;
  void Present(const Screen& screen) override;
  std::uint64_t NowMs() override;
  void SleepMs(std::uint64_t ms) override;
  bool MousePresent() const override { return true; }
  void QueueTone(std::uint64_t startMs, double frequencyHz, double durationMs) override;
  void AtExit(const Screen& screen, bool fatalMessage) override;

  // The window's size in pixels, and the name of the last F12 screenshot (empty before one).
  void WindowPixelSize(int& width, int& height) const;
  const std::string& LastScreenshot() const;

  class Impl;

 private:
  explicit SdlFrontend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kubrant::platform

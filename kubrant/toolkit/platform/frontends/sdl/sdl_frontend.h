#pragma once
// The window: the emulated screen scaled by whole factors to 4:3, the keyboard as PC key texts,
// the mouse as a driver counting mickeys, square-wave tones. Scripts, their pace, the close
// request, the end files and the idle waits are HostFrontend's; this is the host beneath.
//
// Keys the window keeps for itself: Alt+Enter (fullscreen), F12 (PNG screenshot in the current
// folder), Ctrl+F10 (releases the mouse). The close button is a close request, never a key. The
// pointer is captured by the first click in the window (that click is not passed on) and
// released by Ctrl+F10 or when the window loses focus.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kubrant/toolkit/platform/frontends/host_frontend.h"
#include "kubrant/toolkit/platform/frontends/host_pointer.h"
#include "kubrant/toolkit/platform/host_settings.h"

namespace kubrant::platform {

class SdlFrontend : public HostFrontend {
 public:
  // Host pixels of relative pointer motion per mickey (host_pointer.h).
  static constexpr double kPixelsPerMickey = HostPointer::kPixelsPerMickey;

  // Opens the window (and loads KUBRANT_SCRIPT first, throwing ScriptError for a bad one).
  // Without a display, says so in one line on standard error and returns null.
  static std::unique_ptr<SdlFrontend> Create(const HostSettings& settings);
  ~SdlFrontend() override;

  void Present(const Screen& screen) override;
  bool MousePresent() const override { return true; }

  // The window's size in pixels, and the name of the last F12 screenshot (empty before one).
  void WindowPixelSize(int& width, int& height) const;
  const std::string& LastScreenshot() const;

  class Impl;

 protected:
  void TakeHostEvents(InputDevices& devices) override;
  void WaitForHostEvent(std::uint32_t timeoutMs) override;
  std::uint64_t HostMs() override;
  void HostSleepMs(std::uint64_t ms) override;
  void PlayTone(std::uint64_t hostStartMs, double frequencyHz, double durationMs) override;
  std::uint32_t IdleWaitLimitMs(const Screen& screen) override;
  void HostIdle() override;
  void KeepMessageUp(const Screen& screen) override;
  void CloseHost() override;

 private:
  SdlFrontend(const HostSettings& settings, std::optional<ScriptPlayer> script,
              std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kubrant::platform

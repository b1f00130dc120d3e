#pragma once
// The browser page: the emulated screen on a canvas, the keyboard as PC key texts (the window's
// mapping), the mouse as a driver counting mickeys under pointer lock, square-wave tones through
// Web Audio. Scripts, their pace, the end files and the idle waits are HostFrontend's; this is
// the host beneath.
//
// The program's input loop blocks; the page must not. Every wait of the program (a poll that
// finds nothing new, a tune, a pause) suspends the program and returns to the browser until an
// event arrives or the wait is over, so an idle page costs nothing. The page's script
// (web/page.js) owns the canvas, the events, the audio and drive C: in the browser's storage;
// this side turns them into the platform's devices.
//
// Keys the page keeps for itself, as the window does: Alt+Enter (the picture fills the screen),
// F12 (a PNG of the screen, downloaded), Ctrl+F10 (gives the pointer back).

#include <cstdint>
#include <optional>
#include <vector>

#include "kubrant/toolkit/platform/frontends/host_frontend.h"
#include "kubrant/toolkit/platform/frontends/host_pointer.h"
#include "kubrant/toolkit/platform/frontends/host_screen.h"
#include "kubrant/toolkit/platform/host_settings.h"

namespace kubrant::platform {

class WebFrontend : public HostFrontend {
 public:
  // Loads KUBRANT_SCRIPT first when the page sets one (throwing ScriptError for a bad one).
  explicit WebFrontend(const HostSettings& settings);

  void Present(const Screen& screen) override;
  bool MousePresent() const override { return true; }

 protected:
  void TakeHostEvents(InputDevices& devices) override;
  void WaitForHostEvent(std::uint32_t timeoutMs) override;
  std::uint64_t HostMs() override;
  void HostSleepMs(std::uint64_t ms) override;
  void PlayTone(std::uint64_t hostStartMs, double frequencyHz, double durationMs) override;
  std::uint32_t IdleWaitLimitMs(const Screen& screen) override;
  void KeepMessageUp(const Screen& screen) override;
  void CloseHost() override;

 private:
  void HandleKey(int flags, const std::string& key, const std::string& code, InputDevices& devices);
  void ReleasePointer(Mouse& mouse);
  void DownloadScreenshot();

  double startMs_ = 0;
  ShownScreen shown_;
  std::vector<std::uint8_t> rgba_;
  HostPointer pointer_;
  bool messageKept_ = false;
  bool closed_ = false;
};

}  // namespace kubrant::platform

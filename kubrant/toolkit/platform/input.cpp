// Keyboard, mouse driver and clock. None of the reads waits: each brings in the host's pending
// events, and a read that finds nothing new tells the frontend, which paces the polling (a window
// waits briefly for events, the harness advances its virtual clock and plays its script).
//
// A pending close request turns every key read into Esc and stills the mouse, without taking
// the keys typed meanwhile: they wait for the reads after the request has been taken.

#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::platform {

std::string Platform::ReadKey() {
  frontend_.PumpEvents(devices_);
  if (devices_.closeRequested) {
    frontend_.InputFound();
    return std::string(1, '\x1b');
  }
  if (devices_.keyboard.Empty()) {
    frontend_.IdlePoll(PollKind::Key, devices_, screen_);
    return {};
  }
  frontend_.InputFound();
  return devices_.keyboard.Pop();
}

int Platform::MouseReset() {
  frontend_.PumpEvents(devices_);
  Mouse& mouse = devices_.mouse;
  mouse.present = frontend_.MousePresent();
  if (!mouse.present) return 0;
  // The driver's reset clears its motion counters; buttons still held are reported afresh.
  mouse.pendingDx = 0;
  mouse.pendingDy = 0;
  mouse.reportedButtons = 0;
  return -1;  // the driver's "installed" answer, 0xFFFF
}

int Platform::MouseButtons() {
  frontend_.PumpEvents(devices_);
  Mouse& mouse = devices_.mouse;
  // While closing, buttons held count as up; they are reported again once the close is taken.
  const int buttons = mouse.present && !devices_.closeRequested ? mouse.buttons & 7 : 0;
  if (buttons == mouse.reportedButtons) {
    frontend_.IdlePoll(PollKind::MouseButtons, devices_, screen_);
    return buttons;
  }
  mouse.reportedButtons = buttons;
  frontend_.InputFound();
  return buttons;
}

std::pair<int, int> Platform::MouseMotion() {
  frontend_.PumpEvents(devices_);
  Mouse& mouse = devices_.mouse;
  if (!mouse.present || !mouse.HasMotion() || devices_.closeRequested) {
    mouse.pendingDx = 0;
    mouse.pendingDy = 0;
    frontend_.IdlePoll(PollKind::MouseMotion, devices_, screen_);
    return {0, 0};
  }
  std::pair<int, int> motion{mouse.pendingDx, mouse.pendingDy};
  mouse.pendingDx = 0;
  mouse.pendingDy = 0;
  frontend_.InputFound();
  return motion;
}

bool Platform::TakeCloseRequest() {
  const bool pending = devices_.closeRequested;
  devices_.closeRequested = false;
  return pending;
}

std::uint64_t Platform::NowMs() { return frontend_.NowMs(); }

void Platform::Sleep(std::uint64_t ms) { frontend_.SleepMs(ms); }

}  // namespace kubrant::platform

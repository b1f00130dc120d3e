// Keyboard, mouse driver and clock. None of the reads waits: each brings in the host's pending
// events, and a read that finds nothing new tells the frontend, which paces the polling (a window
// waits briefly for events, the harness advances its virtual clock and plays its script).

#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::platform {

std::string Platform::ReadKey() {
  frontend_.PumpEvents(keyboard_, mouse_);
  if (keyboard_.Empty()) {
    frontend_.IdlePoll(PollKind::Key, keyboard_, mouse_, screen_);
    return {};
  }
  frontend_.InputFound();
  return keyboard_.Pop();
}

int Platform::MouseReset() {
  frontend_.PumpEvents(keyboard_, mouse_);
  mouse_.present = frontend_.MousePresent();
  if (!mouse_.present) return 0;
  // The driver's reset clears its motion counters; buttons still held are reported afresh.
  mouse_.pendingDx = 0;
  mouse_.pendingDy = 0;
  mouse_.reportedButtons = 0;
  return -1;  // the driver's "installed" answer, 0xFFFF
}

int Platform::MouseButtons() {
  frontend_.PumpEvents(keyboard_, mouse_);
  int buttons = mouse_.present ? mouse_.buttons & 7 : 0;
  if (buttons == mouse_.reportedButtons) {
    frontend_.IdlePoll(PollKind::MouseButtons, keyboard_, mouse_, screen_);
    return buttons;
  }
  mouse_.reportedButtons = buttons;
  frontend_.InputFound();
  return buttons;
}

std::pair<int, int> Platform::MouseMotion() {
  frontend_.PumpEvents(keyboard_, mouse_);
  if (!mouse_.present || !mouse_.HasMotion()) {
    mouse_.pendingDx = 0;
    mouse_.pendingDy = 0;
    frontend_.IdlePoll(PollKind::MouseMotion, keyboard_, mouse_, screen_);
    return {0, 0};
  }
  std::pair<int, int> motion{mouse_.pendingDx, mouse_.pendingDy};
  mouse_.pendingDx = 0;
  mouse_.pendingDy = 0;
  frontend_.InputFound();
  return motion;
}

std::uint64_t Platform::NowMs() { return frontend_.NowMs(); }

void Platform::Sleep(std::uint64_t ms) { frontend_.SleepMs(ms); }

}  // namespace kubrant::platform

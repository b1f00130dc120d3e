/*
 * Turns host pointer events into the mouse state the program polls. Between Grab and Release, Move
 * and Button pass events on. A release that comes before the program has read its press waits in
 * heldRelease_ until a later ApplyHeldReleases lifts the button.
 */
#include "kubrant/toolkit/platform/frontends/host_pointer.h"

#include <cmath>

namespace kubrant::platform {

void HostPointer::Grab(int capturingButtons) {
  grabbed_ = true;
  capturing_ |= capturingButtons;
  carryX_ = carryY_ = 0;
}

void HostPointer::Release(Mouse& mouse) {
  grabbed_ = false;
  mouse.buttons = 0;
  heldRelease_ = 0;
  capturing_ = 0;
}

void HostPointer::Button(int bit, bool down, Mouse& mouse, std::uint64_t nowMs) {
  if (bit != 1 && bit != 2 && bit != 4) return;
  if (!down && (capturing_ & bit) != 0) {
    capturing_ &= ~bit;
    return;
  }
  if (!grabbed_) return;
  if (down) {
    mouse.buttons |= bit;
    // Pressing again cancels a waiting release, which would otherwise lift a button that is down.
    heldRelease_ &= ~bit;
    return;
  }
  if ((mouse.buttons & bit) != 0 && (mouse.reportedButtons & bit) == 0) {
    heldRelease_ |= bit;  // the program has not seen this press yet
    heldSinceMs_ = nowMs;
    return;
  }
  mouse.buttons &= ~bit;
}

void HostPointer::Move(double dx, double dy, Mouse& mouse) {
  if (!grabbed_) return;
  carryX_ += dx / kPixelsPerMickey;
  carryY_ += dy / kPixelsPerMickey;
  // Truncates toward zero in both directions: 3 pixels give 1 mickey and carry 0.5, -3 give -1 and
  // carry -0.5.
  const double mx = std::trunc(carryX_);
  const double my = std::trunc(carryY_);
  carryX_ -= mx;
  carryY_ -= my;
  mouse.AddMotion(static_cast<int>(mx), static_cast<int>(my));
}

void HostPointer::ApplyHeldReleases(Mouse& mouse, std::uint64_t nowMs) {
  if (heldRelease_ == 0) return;
  const bool expired = nowMs - heldSinceMs_ >= kUnreadClickHoldMs;
  for (int bit = 1; bit <= 4; bit <<= 1) {
    if ((heldRelease_ & bit) == 0) continue;
    if (expired || (mouse.reportedButtons & bit) != 0) {
      mouse.buttons &= ~bit;
      heldRelease_ &= ~bit;
    }
  }
}

}  // namespace kubrant::platform

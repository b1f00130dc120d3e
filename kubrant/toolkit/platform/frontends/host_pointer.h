#pragma once
// A host's pointer as the mouse driver sees it, for the live frontends: relative motion in host
// pixels counted as mickeys (fractions carried on), buttons only while the program has the
// pointer, and a click pressed and released between two reads of the program held down until it
// has read it, so no click is lost.

#include <cstdint>

#include "kubrant/toolkit/platform/input_devices.h"

namespace kubrant::platform {

class HostPointer {
 public:
  // Host pixels of relative pointer motion per mickey. A DOS driver counted about 200 mickeys
  // an inch; host pointers move roughly twice that many pixels for the same hand movement.
  static constexpr double kPixelsPerMickey = 2.0;
  // A click the program has not yet read is held down at most this long.
  static constexpr std::uint64_t kUnreadClickHoldMs = 250;

  bool Grabbed() const { return grabbed_; }
  // The program has the pointer from now on. capturingButtons: the buttons of the click that
  // took it, which is the host's, not the program's; their release is passed over.
  void Grab(int capturingButtons = 0);
  // The host has the pointer back; no button stays down.
  void Release(Mouse& mouse);

  // A button (bit 1 left, 2 right, 4 middle) went down or up at nowMs.
  void Button(int bit, bool down, Mouse& mouse, std::uint64_t nowMs);
  // The pointer moved by these host pixels.
  void Move(double dx, double dy, Mouse& mouse);
  // Lets go of held clicks the program has read, or that have been held long enough.
  void ApplyHeldReleases(Mouse& mouse, std::uint64_t nowMs);

 private:
  bool grabbed_ = false;
  int capturing_ = 0;
  int heldRelease_ = 0;
  std::uint64_t heldSinceMs_ = 0;
  double carryX_ = 0, carryY_ = 0;
};

}  // namespace kubrant::platform

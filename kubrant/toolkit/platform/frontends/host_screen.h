#pragma once
// What a live host has shown of the screen, and when it must show it again. The text cursor and
// characters with attribute bit 7 blink as the adapter made them, so a text screen changes with
// time even when the program draws nothing; a host draws only when the contents, the mode, the
// cursor or a blink phase it would show have changed.

#include <cstdint>

#include "kubrant/toolkit/platform/screen.h"
#include "kubrant/toolkit/platform/snapshot.h"

namespace kubrant::platform {

// Half periods of the adapter's blinking: the text cursor, and characters with attribute bit 7.
inline constexpr std::uint64_t kCursorBlinkMs = 267;
inline constexpr std::uint64_t kCharacterBlinkMs = 533;

class ShownScreen {
 public:
  // The moment a host shows at nowMs (its clock's milliseconds).
  static ScreenMoment MomentAt(const Screen& screen, std::uint64_t nowMs);
  // The longest wait, at most limitMs, before the cursor's next blink must be drawn.
  static std::uint32_t WaitBeforeBlink(const Screen& screen, std::uint64_t nowMs,
                                       std::uint32_t limitMs);

  // Whether screen at moment differs from what Shown last recorded (always after Forget).
  bool Changed(const Screen& screen, const ScreenMoment& moment) const;
  void Shown(const Screen& screen, const ScreenMoment& moment);
  // The host's picture is gone (a new window size, a lost texture): draw it whole again.
  void Forget() { shown_ = false; }

 private:
  bool shown_ = false;
  std::uint64_t version_ = 0;
  VideoMode mode_ = VideoMode::Text;
  ScreenMoment moment_;
  int cursorRow_ = 0, cursorColumn_ = 0;
};

}  // namespace kubrant::platform

#pragma once
// The keyboard's queue of key texts, the mouse driver's state and the host's request to close the
// program, as the frontends fill them.

#include <cstdint>
#include <deque>
#include <string>

#include "kubrant/toolkit/platform/key_codes.h"

namespace kubrant::platform {

class Keyboard {
 public:
  // Auto-repeat stops adding keys while this many wait, as the PC's 15-key buffer did; keys
  // actually pressed are always kept.
  static constexpr std::size_t kRepeatLimit = 15;

  void Push(std::string keyText) { queue_.push_back(std::move(keyText)); }
  // Whether an auto-repeated key is dropped.
  bool FullForRepeats() const { return queue_.size() >= kRepeatLimit; }
  bool Empty() const { return queue_.empty(); }
  std::string Pop() {
    if (queue_.empty()) return {};
    std::string k = std::move(queue_.front());
    queue_.pop_front();
    return k;
  }
  void Clear() { queue_.clear(); }
  std::size_t Size() const { return queue_.size(); }

 private:
  std::deque<std::string> queue_;
};

class Mouse {
 public:
  bool present = false;
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int reportedButtons = 0;  // what the last MouseButtons read returned, to tell a change
  // Motion in mickeys accumulated since the last MouseMotion read.
  int pendingDx = 0;
  int pendingDy = 0;

  void AddMotion(int dx, int dy) {
    pendingDx += dx;
    pendingDy += dy;
  }
  bool HasMotion() const { return pendingDx != 0 || pendingDy != 0; }
};

// Everything a frontend delivers to the program.
struct InputDevices {
  Keyboard keyboard;
  Mouse mouse;
  // The user asked to close the program (the window's close button, a script's close line). The
  // request is no key: it stays until the program takes it (Platform::TakeCloseRequest), and
  // meanwhile only the input reads act on it.
  bool closeRequested = false;

  // Keys, clicks or motion the program has not read yet.
  bool Unread() const {
    return !keyboard.Empty() || mouse.HasMotion() || (mouse.buttons & 7) != mouse.reportedButtons;
  }
};

}  // namespace kubrant::platform

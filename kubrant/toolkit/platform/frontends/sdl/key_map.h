#pragma once
// SDL keyboard events -> the platform's key texts, as the PC keyboard BIOS produced them:
// ordinary keys are one character (Enter 13, Esc 27, Backspace 8, Tab 9, Ctrl-A..Ctrl-Z 1..26),
// extended keys a zero byte plus the scan code (arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F12
// with Shift, Ctrl and Alt).
//
// Printable characters come from SDL text input (MapTextInput, host_text.h), so the user's
// keyboard layout decides them; a key press is mapped here only when it gives no text of its own.
// Pure functions, so they can be checked as a table without a window.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kubrant::platform::sdl {

struct KeyPress {
  // The key text the press gives, or nothing (a modifier, a key the PC did not have, or a
  // printable key whose character arrives as text input instead).
  std::optional<std::string> keyText;
  // The text input that follows this press belongs to it and must not be reported again
  // (Ctrl and Alt combinations, which the PC reported as control codes or extended keys).
  bool suppressesText = false;
};

// One SDL key-down event. key follows the keyboard layout, scancode the physical position; the
// keypad is read by position so that NumLock decides between digits and cursor keys.
KeyPress MapKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers);

}  // namespace kubrant::platform::sdl

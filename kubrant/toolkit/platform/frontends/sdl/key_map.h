#pragma once
// SDL keyboard events -> the platform's key texts (key_mapping.h), as the PC keyboard BIOS
// produced them.
//
// Printable characters come from SDL text input (MapTextInput, host_text.h), so the user's
// keyboard layout decides them; a key press is mapped only when it gives no text of its own.
// Pure functions, so they can be checked as a table without a window.

#include <SDL.h>

#include <cstdint>

#include "kubrant/toolkit/platform/key_mapping.h"

namespace kubrant::platform::sdl {

using platform::KeyPress;

// One SDL key-down event in the frontends' common terms. key follows the keyboard layout,
// scancode the physical position; the keypad is read by position so that NumLock decides
// between digits and cursor keys.
KeyDown DescribeKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers);

// One SDL key-down event.
KeyPress MapKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers);

}  // namespace kubrant::platform::sdl

#pragma once
// Key presses -> the platform's key texts, as the PC keyboard BIOS produced them: ordinary keys
// are one character (Enter 13, Esc 27, Backspace 8, Tab 9, Ctrl-A..Ctrl-Z 1..26), extended keys
// a zero byte plus the scan code (arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F12 with Shift,
// Ctrl and Alt).
//
// Every frontend describes a press in the same host-neutral terms (KeyDown) and gets the same
// key texts, so the window and the page type alike. Printable characters come from the host's
// own text (its keyboard layout decides them): a press is mapped here only when it gives no text
// of its own (MapTextInput, frontends/host_text.h). Pure functions, checked as tables without a
// window.

#include <cstdint>
#include <optional>
#include <string>

namespace kubrant::platform {

// What the key means, for keys that do not type a character.
enum class KeyKind : std::uint8_t {
  Other,      // modifiers, media keys, Print, Pause: keys the PC gave nothing for
  Character,  // a key that types a character: see KeyDown::character
  Function,   // F1..F12: see KeyDown::function
  Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del,  // the grey cursor block
  Enter, Esc, Backspace, Tab, Space,
};

// Keys of the numeric keypad, by position (their meaning depends on NumLock).
enum class KeypadKey : std::uint8_t {
  None,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Period,
  Enter, Divide, Multiply, Minus, Plus,
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGr = false;  // composes characters on layouts that have it; it is not Alt
  bool numLock = false;
};

struct KeyDown {
  KeyKind kind = KeyKind::Other;
  int function = 0;                        // 1..12 for KeyKind::Function
  KeypadKey keypad = KeypadKey::None;      // set for every key of the keypad
  char32_t character = 0;                  // KeyKind::Character: what the key types unshifted
  // The key of a US keyboard at the same place: 'a'..'z', '0'..'9', '-', '=', or 0. Alt with a
  // digit gives the scan code of the place; layouts without Latin letters fall back on it.
  char position = 0;
  KeyModifiers modifiers;
};

struct KeyPress {
  // The key text the press gives, or nothing (a modifier, a key the PC did not have, or a
  // printable key whose character arrives as text instead).
  std::optional<std::string> keyText;
  // The text the host gives for this press belongs to it and must not be reported again (Ctrl
  // and Alt combinations, which the PC reported as control codes or extended keys).
  bool suppressesText = false;
};

KeyPress MapKeyDown(const KeyDown& key);

// Presses a live frontend keeps for itself rather than passing them to the program.
enum class FrontendKey : std::uint8_t {
  None,
  ToggleFullscreen,  // Alt+Enter
  Screenshot,        // F12 alone
  ReleasePointer,    // Ctrl+F10
};
FrontendKey FrontendKeyOf(const KeyDown& key);

// Whether a keypad key is one NumLock turns into a digit.
bool IsKeypadDigit(KeypadKey key);

// Whether the host's text for the press decides what it is: a keypad digit key without Ctrl or
// Alt types its digit exactly when the host gives text for it, since the host's own NumLock state
// is surer than the modifier flags it reports (NumLock changed in another window, remapping
// tools).
bool HostTextDecides(const KeyDown& key);
// MapKeyDown for a host that tells whether it gives text for the press (asked only where
// HostTextDecides): a keypad digit key that types is left to its text; one that does not is the
// cursor key.
KeyPress MapKeyDown(const KeyDown& key, bool hostGivesText);

}  // namespace kubrant::platform

// The page types what the window types: for each key press, the browser's description of it
// gives the key texts the window gives for the same press through SDL.

#include "kubrant/toolkit/platform/frontends/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kubrant/toolkit/platform/frontends/host_text.h"
#include "kubrant/toolkit/platform/frontends/sdl/key_map.h"

namespace kubrant::platform::web {
namespace {

// One row of the parity table: the browser's account of a key press beside SDL's account of the
// same press. Both halves must name the same key and the same held modifiers, since the test does
// nothing but compare what the two sides make of them.
struct Press {
  const char* what;
  BrowserKey browser;
  // The same press as SDL reports it, and the text input that follows it (empty: none).
  SDL_Keycode sdlKey;
  // The keycode follows the layout and the scancode the place on the keyboard, so the two can
  // differ: the AZERTY row pairs SDLK_a with SDL_SCANCODE_Q.
  SDL_Scancode sdlScancode;
  std::uint16_t sdlMods;
  // Must not be null, because WindowKeyTexts reads its first character to see whether any text
  // came.
  const char* sdlText;
};

// What the window makes of an SDL press: the keypad's digits follow the text the host typed,
// other keys their key text, and the text only when the key lets it through.
std::vector<std::string> WindowKeyTexts(const Press& p) {
  // KMOD_CTRL and KMOD_ALT each cover the left and the right key. KMOD_MODE, which the AltGr rows
  // use, is in neither mask.
  const bool ctrlOrAlt = (p.sdlMods & (KMOD_CTRL | KMOD_ALT)) != 0;
  // The modifiers go in as 0, so the answer depends on the key and not on NumLock or Shift.
  const bool keypadDigit = IsKeypadDigit(sdl::DescribeKeyDown(p.sdlKey, p.sdlScancode, 0).keypad);
  KeyPress press;
  if (keypadDigit && !ctrlOrAlt) {
    // Typed text decides first: keypad 7 with NumLock brings "7" and returns here without asking
    // MapKeyDown.
    if (*p.sdlText != '\0') return MapTextInput(p.sdlText);
    // No text means the digit acts as a cursor key. NumLock and Shift are taken out so that keypad
    // 8 with both held is mapped with modifiers 0, just as it is with neither held.
    press = sdl::MapKeyDown(p.sdlKey, p.sdlScancode,
                            static_cast<std::uint16_t>(p.sdlMods & ~(KMOD_NUM | KMOD_SHIFT)));
  } else {
    // A keypad digit with Ctrl or Alt also comes here and keeps its modifiers whole: Alt-keypad 6
    // passes KMOD_LALT and KMOD_NUM together.
    press = sdl::MapKeyDown(p.sdlKey, p.sdlScancode, p.sdlMods);
  }
  // The key's own text comes before the typed text, so one press cannot give both.
  if (press.keyText) return {*press.keyText};
  // A key may have no text of its own and still swallow what the host typed; without this return
  // that text would be mapped below.
  if (press.suppressesText) return {};
  return MapTextInput(p.sdlText);
}

// Turns a list of key texts into byte values, so that control bytes can be read in a failure
// message and differing lists give differing strings. {"a"} becomes "[97 ]", and {"a", "b"}
// becomes "[97 ][98 ]".
std::string Show(const std::vector<std::string>& keys) {
  std::string s;
  for (const std::string& k : keys) {
    s += "[";
    // The unsigned type keeps bytes from 0x80 upwards positive: 0xC3 prints as 195.
    for (unsigned char c : k) s += std::to_string(c) + " ";
    s += "]";
  }
  // An empty list becomes "nothing", while a list holding one empty string becomes "[]", so the
  // two stay apart.
  return s.empty() ? "nothing" : s;
}

// Starts a press from the key value and the physical code alone. The helpers below take a copy,
// set one flag and return it, so they nest in any order, as in Shift(Ctrl(Alt(...))).
BrowserKey Key(const char* key, const char* code) { return BrowserKey{key, code}; }
// Sets the flag and leaves the key value alone, so a row has to give the shifted character itself:
// "A" for Shift-a.
BrowserKey Shift(BrowserKey k) { k.shift = true; return k; }
BrowserKey Ctrl(BrowserKey k) { k.ctrl = true; return k; }
BrowserKey Alt(BrowserKey k) { k.alt = true; return k; }
// A flag apart from alt and ctrl, which stay clear in the AltGr rows; KMOD_MODE stands for it on
// the SDL side.
BrowserKey AltGr(BrowserKey k) { k.altGraph = true; return k; }
// The row must also give the value that goes with the lock: "7" when it is on, "Home" when it is
// off.
BrowserKey NumLock(BrowserKey k) { k.numLock = true; return k; }

// The table holds no expected output. The SDL side is worked out afresh for each row and serves as
// the reference, so a change to MapKeyDown or MapTextInput moves the expectation with it.
TEST(BrowserKeysTest, EveryPressGivesTheWindowsKeyTexts) {
  // Keys without an SDLK name are given by their Unicode code point, which is how SDL numbers
  // character keys: 0xE9 is e acute and 0x444 the Cyrillic ef.
  const std::vector<Press> presses = {
      // Characters, as the layout types them.
      {"a", Key("a", "KeyA"), SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a"},
      {"Shift-a", Shift(Key("A", "KeyA")), SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A"},
      {"~", Shift(Key("~", "Backquote")), SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_LSHIFT, "~"},
      {"7 on the digit row", Key("7", "Digit7"), SDLK_7, SDL_SCANCODE_7, KMOD_NONE, "7"},
      {"e acute of a French layout", Key("\xC3\xA9", "Digit2"), 0xE9, SDL_SCANCODE_2, KMOD_NONE, "\xC3\xA9"},
      {"euro sign (not in the PC's set)", AltGr(Key("\xE2\x82\xAC", "KeyE")), SDLK_e, SDL_SCANCODE_E,
       KMOD_MODE, "\xE2\x82\xAC"},
      {"AltGr-q at sign", AltGr(Key("@", "KeyQ")), SDLK_q, SDL_SCANCODE_Q, KMOD_MODE, "@"},
      {"Space", Key(" ", "Space"), SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, " "},
      {"Shift-Space", Shift(Key(" ", "Space")), SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LSHIFT, " "},
      // The editor's keys.
      {"Enter", Key("Enter", "Enter"), SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, ""},
      {"keypad Enter", Key("Enter", "NumpadEnter"), SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, ""},
      {"Ctrl-Enter", Ctrl(Key("Enter", "Enter")), SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, ""},
      {"Esc", Key("Escape", "Escape"), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, ""},
      {"Alt-Esc", Alt(Key("Escape", "Escape")), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LALT, ""},
      {"Backspace", Key("Backspace", "Backspace"), SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, ""},
      {"Ctrl-Backspace", Ctrl(Key("Backspace", "Backspace")), SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE,
       KMOD_LCTRL, ""},
      {"Tab", Key("Tab", "Tab"), SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, ""},
      {"Shift-Tab", Shift(Key("Tab", "Tab")), SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, ""},
      {"Up", Key("ArrowUp", "ArrowUp"), SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, ""},
      {"Down", Key("ArrowDown", "ArrowDown"), SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, ""},
      {"Left", Key("ArrowLeft", "ArrowLeft"), SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, ""},
      {"Right", Key("ArrowRight", "ArrowRight"), SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, ""},
      {"PgUp", Key("PageUp", "PageUp"), SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, ""},
      {"PgDn", Key("PageDown", "PageDown"), SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, ""},
      {"Home", Key("Home", "Home"), SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, ""},
      {"End", Key("End", "End"), SDLK_END, SDL_SCANCODE_END, KMOD_NONE, ""},
      {"Ins", Key("Insert", "Insert"), SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, ""},
      {"Del", Key("Delete", "Delete"), SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, ""},
      {"Ctrl-Left", Ctrl(Key("ArrowLeft", "ArrowLeft")), SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, ""},
      {"Alt-Home", Alt(Key("Home", "Home")), SDLK_HOME, SDL_SCANCODE_HOME, KMOD_LALT, ""},
      {"F1", Key("F1", "F1"), SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, ""},
      {"F10", Key("F10", "F10"), SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, ""},
      {"F11", Key("F11", "F11"), SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, ""},
      {"Shift-F2", Shift(Key("F2", "F2")), SDLK_F2, SDL_SCANCODE_F2, KMOD_LSHIFT, ""},
      {"Shift-F7", Shift(Key("F7", "F7")), SDLK_F7, SDL_SCANCODE_F7, KMOD_LSHIFT, ""},
      {"Ctrl-F5", Ctrl(Key("F5", "F5")), SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL, ""},
      {"Alt-F6", Alt(Key("F6", "F6")), SDLK_F6, SDL_SCANCODE_F6, KMOD_LALT, ""},
      {"Ctrl-Alt-Shift-F5: Alt wins", Shift(Ctrl(Alt(Key("F5", "F5")))), SDLK_F5, SDL_SCANCODE_F5,
       KMOD_LALT | KMOD_LCTRL | KMOD_LSHIFT, ""},
      // Ctrl and Alt with characters.
      {"Ctrl-A", Ctrl(Key("a", "KeyA")), SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, ""},
      {"Ctrl-Shift-Z", Shift(Ctrl(Key("Z", "KeyZ"))), SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, ""},
      {"Ctrl-[", Ctrl(Key("[", "BracketLeft")), SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, ""},
      {"Ctrl-2", Ctrl(Key("2", "Digit2")), SDLK_2, SDL_SCANCODE_2, KMOD_LCTRL, ""},
      {"Ctrl-/ gives nothing", Ctrl(Key("/", "Slash")), SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_LCTRL, ""},
      {"Ctrl with a Cyrillic letter", Ctrl(Key("\xD1\x84", "KeyA")), 0x444, SDL_SCANCODE_A, KMOD_LCTRL, ""},
      {"Alt-X", Alt(Key("x", "KeyX")), SDLK_x, SDL_SCANCODE_X, KMOD_LALT, ""},
      {"Alt with an AZERTY layout's a, at the place of Q", Alt(Key("a", "KeyQ")), SDLK_a, SDL_SCANCODE_Q,
       KMOD_LALT, ""},
      {"Alt-0", Alt(Key("0", "Digit0")), SDLK_0, SDL_SCANCODE_0, KMOD_LALT, ""},
      {"Alt-=", Alt(Key("=", "Equal")), SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LALT, ""},
      {"Alt-. gives nothing", Alt(Key(".", "Period")), SDLK_PERIOD, SDL_SCANCODE_PERIOD, KMOD_LALT, ""},
      // The keypad: digits with NumLock, cursor keys without.
      {"keypad 7 with NumLock", NumLock(Key("7", "Numpad7")), SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, "7"},
      {"keypad 7 without", Key("Home", "Numpad7"), SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, ""},
      {"keypad 8 with Shift and NumLock", Shift(NumLock(Key("ArrowUp", "Numpad8"))), SDLK_KP_8,
       SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, ""},
      {"keypad 5 without NumLock", Key("Clear", "Numpad5"), SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, ""},
      {"keypad . without NumLock", Key("Delete", "NumpadDecimal"), SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD,
       KMOD_NONE, ""},
      {"Ctrl-keypad 4", Ctrl(Key("ArrowLeft", "Numpad4")), SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_LCTRL, ""},
      {"Alt-keypad 6", Alt(NumLock(Key("6", "Numpad6"))), SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_LALT | KMOD_NUM, ""},
      {"keypad /", Key("/", "NumpadDivide"), SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, "/"},
      {"Ctrl-keypad +", Ctrl(Key("+", "NumpadAdd")), SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_LCTRL, ""},
      // Keys the PC had no code for.
      {"Shift alone", Shift(Key("Shift", "ShiftLeft")), SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, ""},
      {"CapsLock", Key("CapsLock", "CapsLock"), SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_NONE, ""},
      {"PrintScreen", Key("PrintScreen", "PrintScreen"), SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN,
       KMOD_NONE, ""},
  };
  for (const Press& p : presses) {
    const std::vector<std::string> window = WindowKeyTexts(p);
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which press
    // differed.
    EXPECT_EQ(Show(BrowserKeyTexts(p.browser)), Show(window)) << p.what;
  }
}

// These values have no SDL press beside them, so the expected result is written out. The code is
// that of a letter key throughout, which shows that the physical key does not stand in for a value
// that types nothing.
TEST(BrowserKeysTest, KeysThatTypeNothingOrAreNotOneCharacterGiveNothing) {
  // "ab" fails for its length, while 0x7F and 0x01 are single characters that are controls.
  for (const char* key : {"Dead", "Unidentified", "Process", "", "ab", "\x7F", "\x01"}) {
    EXPECT_EQ(Show(BrowserKeyTexts(Key(key, "KeyQ"))), "nothing") << key;
  }
}

}  // namespace
}  // namespace kubrant::platform::web

// SDL key events -> key texts, as a table: every key the input reader knows, the keypad in both
// NumLock states, the combinations that must not leak their text, and text input.

#include "kubrant/toolkit/platform/frontends/sdl/key_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kubrant::platform::sdl {
namespace {

// Passes hand-made key codes, scan codes and modifier masks straight to MapKeyDown, with no window
// or event loop, and checks the KeyPress it returns against tables. The first test compares
// keyText, the second the suppressesText flag, so a row in one table says nothing about the other
// result. Expected texts come in two shapes: a zero byte followed by a code, as Ext(72) gives
// bytes 0 and 72, or a single byte from Chr. The zero byte is added by count, since a plain "\0"
// literal would convert to an empty string.
std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
// The missing zero byte is what tells the two shapes apart: Chr(15) is the one byte of a control
// character, while Ext(15) is the two-byte text expected for Shift-Tab.
std::string Chr(int code) { return std::string(1, static_cast<char>(code)); }

// Rows fill this aggregate by position, so the field order must match the tables. Key and scan
// code are separate because rows let them disagree: SDLK_a at the Q position with Ctrl expects 1,
// so the letter decides, while a Cyrillic letter at the A position also expects 1, so there the
// position does.
struct KeyCase {
  const char* what;
  SDL_Keycode key;
  SDL_Scancode scancode;
  // A mask of KMOD_ bits, in which left and right modifiers are different bits. The rows use both
  // sides, such as KMOD_LALT and KMOD_RALT, so that handling just one of them would fail.
  std::uint16_t mods;
  // No value means the key must report no key text of its own. That differs from an empty string,
  // which Show prints as nothing at all rather than as the word "nothing".
  std::optional<std::string> text;
};

// Turns a key text into decimal bytes, each followed by a space: Ext(72) becomes "0 72 " and
// Chr(13) becomes "13 ". Both sides of the comparison go through it, so a failure prints readable
// numbers instead of control characters.
std::string Show(const std::optional<std::string>& t) {
  if (!t) return "nothing";
  std::string s;
  // The loop variable must be unsigned: where char is signed, the 133 of F11 would otherwise print
  // as -123.
  for (unsigned char c : *t) s += std::to_string(c) + " ";
  return s;
}

TEST(KeyMapTest, KeyDownGivesTheKeyTextsOfThePcKeyboard) {
  // Codes for F1 to F10 follow fixed steps: F5 is 63, with Shift 63 + 25 = 88, with Ctrl 63 + 35 =
  // 98 and with Alt 63 + 45 = 108. F11 and F12 lie outside that pattern. Ctrl with a letter gives
  // its place in the alphabet, so Ctrl-H equals Backspace (8) and Ctrl-I equals Tab (9). Alt beats
  // Ctrl on F5, yet Ctrl-Alt-A expects no text, so the precedence must not be carried over to
  // letters.
  const std::vector<KeyCase> cases = {
      // The input reader's table.
      {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, Ext(72)},
      {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, Ext(80)},
      {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, Ext(75)},
      {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, Ext(77)},
      {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, Ext(73)},
      {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Ext(81)},
      {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, Ext(71)},
      {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, Ext(79)},
      {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, Ext(83)},
      {"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, Ext(82)},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, Chr(13)},
      {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, Chr(13)},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, Chr(27)},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, Chr(8)},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, Chr(9)},
      {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, Chr(32)},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, Ext(59)},
      {"F2", SDLK_F2, SDL_SCANCODE_F2, KMOD_NONE, Ext(60)},
      {"F3", SDLK_F3, SDL_SCANCODE_F3, KMOD_NONE, Ext(61)},
      {"F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_NONE, Ext(62)},
      {"F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, Ext(63)},
      {"F6", SDLK_F6, SDL_SCANCODE_F6, KMOD_NONE, Ext(64)},
      {"F7", SDLK_F7, SDL_SCANCODE_F7, KMOD_NONE, Ext(65)},
      {"F8", SDLK_F8, SDL_SCANCODE_F8, KMOD_NONE, Ext(66)},
      {"F9", SDLK_F9, SDL_SCANCODE_F9, KMOD_NONE, Ext(67)},
      {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, Ext(68)},
      {"Shift-F2", SDLK_F2, SDL_SCANCODE_F2, KMOD_LSHIFT, Ext(85)},
      {"Shift-F3", SDLK_F3, SDL_SCANCODE_F3, KMOD_RSHIFT, Ext(86)},
      {"Shift-F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_LSHIFT, Ext(88)},
      {"Shift-F6", SDLK_F6, SDL_SCANCODE_F6, KMOD_LSHIFT, Ext(89)},
      {"Shift-F7", SDLK_F7, SDL_SCANCODE_F7, KMOD_LSHIFT, Ext(90)},
      {"Ctrl-F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL, Ext(98)},
      {"Alt-F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_LALT, Ext(108)},
      {"Alt-F6", SDLK_F6, SDL_SCANCODE_F6, KMOD_RALT, Ext(109)},
      {"Alt wins over Ctrl and Shift", SDLK_F5, SDL_SCANCODE_F5,
       KMOD_LALT | KMOD_LCTRL | KMOD_LSHIFT, Ext(108)},
      {"Ctrl wins over Shift", SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL | KMOD_LSHIFT, Ext(98)},
      {"Shift-F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_LSHIFT, Ext(93)},
      {"Alt-F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_LALT, Ext(113)},
      {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, Ext(133)},
      {"Shift-F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_RSHIFT, Ext(135)},
      {"Shift-F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_LSHIFT, Ext(136)},
      // Ctrl-A..Ctrl-Z by the layout's letter.
      {"Ctrl-A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, Chr(1)},
      {"Ctrl-H", SDLK_h, SDL_SCANCODE_H, KMOD_LCTRL, Chr(8)},
      {"Ctrl-I", SDLK_i, SDL_SCANCODE_I, KMOD_RCTRL, Chr(9)},
      {"Ctrl-Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, Chr(26)},
      {"Ctrl-Shift-Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, Chr(26)},
      {"Ctrl-A on a layout with A elsewhere", SDLK_a, SDL_SCANCODE_Q, KMOD_LCTRL, Chr(1)},
      {"Ctrl on a non-Latin layout uses the position", 0x0444 /* Cyrillic ef */, SDL_SCANCODE_A,
       KMOD_LCTRL, Chr(1)},
      {"Ctrl-[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, Chr(27)},
      {"Ctrl-Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, Chr(10)},
      {"Ctrl-Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_LCTRL, Chr(127)},
      {"Shift-Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, Ext(15)},
      {"Ctrl-Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, Ext(115)},
      {"Ctrl-Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_LCTRL, Ext(119)},
      {"Shift-Up stays Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, Ext(72)},
      // Alt with the layout's letters, and digits by position.
      {"Alt-A", SDLK_a, SDL_SCANCODE_A, KMOD_LALT, Ext(30)},
      {"Alt-Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LALT, Ext(44)},
      {"Alt-Y", SDLK_y, SDL_SCANCODE_Y, KMOD_RALT, Ext(21)},
      {"Alt-Z on a layout with Z elsewhere", SDLK_z, SDL_SCANCODE_Y, KMOD_LALT, Ext(44)},
      {"Alt on a non-Latin layout uses the position", 0x044F /* Cyrillic ya */, SDL_SCANCODE_Z,
       KMOD_LALT, Ext(44)},
      {"Alt-Q", SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, Ext(16)},
      {"Alt-M", SDLK_m, SDL_SCANCODE_M, KMOD_LALT, Ext(50)},
      {"Alt-E, the export key", SDLK_e, SDL_SCANCODE_E, KMOD_RALT, Ext(18)},
      {"Alt-1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, Ext(120)},
      {"Alt-0", SDLK_0, SDL_SCANCODE_0, KMOD_LALT, Ext(129)},
      {"Alt-Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LALT, Ext(1)},
      // Keypad without NumLock: the cursor block.
      {"KP7 Home", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, Ext(71)},
      {"KP8 Up", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, Ext(72)},
      {"KP9 PgUp", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NONE, Ext(73)},
      {"KP4 Left", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, Ext(75)},
      {"KP6 Right", SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NONE, Ext(77)},
      {"KP1 End", SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NONE, Ext(79)},
      {"KP2 Down", SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NONE, Ext(80)},
      {"KP3 PgDn", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, Ext(81)},
      {"KP0 Ins", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, Ext(82)},
      {"KP. Del", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, Ext(83)},
      {"KP5 moves nothing", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, std::nullopt},
      {"a driver that reports KP7 as Home", SDLK_HOME, SDL_SCANCODE_KP_7, KMOD_NONE, Ext(71)},
      // Keypad with NumLock: digits arrive as text.
      {"KP7 NumLock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, std::nullopt},
      {"KP. NumLock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, std::nullopt},
      {"Shift-KP8 NumLock is Up", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, Ext(72)},
      {"keypad Enter NumLock", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, Chr(13)},
      // Printable keys leave their character to text input.
      {"a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, std::nullopt},
      {"Shift-a", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, std::nullopt},
      {"~", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_LSHIFT, std::nullopt},
      {"AltGr-q", SDLK_q, SDL_SCANCODE_Q, KMOD_MODE, std::nullopt},
      {"keypad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, std::nullopt},
      // Keys the PC did not have, and modifiers alone.
      {"Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, std::nullopt},
      {"Print Screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, std::nullopt},
      {"Super", SDLK_LGUI, SDL_SCANCODE_LGUI, KMOD_LGUI, std::nullopt},
      {"Ctrl-Alt-A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL | KMOD_LALT, std::nullopt},
      {"Alt-comma", SDLK_COMMA, SDL_SCANCODE_COMMA, KMOD_LALT, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    const KeyPress press = MapKeyDown(c.key, c.scancode, c.mods);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
    // tells which one failed.
    EXPECT_EQ(Show(press.keyText), Show(c.text)) << c.what;
  }
}

// A key that gives its own key text, or a Ctrl or Alt combination, owns the text input that may
// follow it, so nothing is reported twice; plain printable keys leave everything to text input.
TEST(KeyMapTest, OnlyPlainTypingLetsTextInputThrough) {
  struct Case {
    const char* what;
    SDL_Keycode key;
    SDL_Scancode scancode;
    std::uint16_t mods;
    // Cannot be derived from a missing key text: Alt-comma has none in the table above but must
    // still suppress, while a plain "a" has none and must not.
    bool suppresses;
  };
  // Space is the printable key that suppresses: it already reports 32 itself, so letting text
  // input through would type it twice. NumLock with keypad 7 leaves the digit to text input, but
  // adding Alt turns it into a combination that suppresses. AltGr, given as KMOD_MODE, counts as
  // plain typing because layouts use it to reach further characters.
  const std::vector<Case> cases = {
      {"a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, false},
      {"Shift-a", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, false},
      {"AltGr-e", SDLK_e, SDL_SCANCODE_E, KMOD_MODE, false},
      {"KP7 NumLock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, false},
      {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, true},
      {"Ctrl-A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, true},
      {"Ctrl-1", SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, true},
      {"Alt-A", SDLK_a, SDL_SCANCODE_A, KMOD_LALT, true},
      {"Alt-comma", SDLK_COMMA, SDL_SCANCODE_COMMA, KMOD_LALT, true},
      {"Alt-KP7 NumLock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM | KMOD_LALT, true},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapKeyDown(c.key, c.scancode, c.mods).suppressesText, c.suppresses) << c.what;
}

}  // namespace
}  // namespace kubrant::platform::sdl

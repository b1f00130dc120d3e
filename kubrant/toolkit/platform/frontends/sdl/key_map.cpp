#include "kubrant/toolkit/platform/frontends/sdl/key_map.h"

#include <array>

#include "kubrant/toolkit/platform/key_codes.h"

namespace kubrant::platform::sdl {
namespace {

// The cursor block, and the keypad's keys when NumLock does not make them digits.
enum class NavKey { Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del };
struct NavCodes {
  std::uint8_t plain, ctrl, alt;
};
constexpr std::array<NavCodes, 10> kNavCodes{{
    {scan::kHome, 119, 151},
    {scan::kUp, 141, 152},
    {scan::kPgUp, 132, 153},
    {scan::kLeft, 115, 155},
    {scan::kRight, 116, 157},
    {scan::kEnd, 117, 159},
    {scan::kDown, 145, 160},
    {scan::kPgDn, 118, 161},
    {scan::kIns, 146, 162},
    {scan::kDel, 147, 163},
}};

struct Modifiers {
  bool shift, ctrl, alt, altGr, numLock;
};

Modifiers Decode(std::uint16_t m) {
  // Layouts with an AltGr key report it as the mode key; it composes characters, it is not Alt.
  return Modifiers{(m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0, (m & KMOD_ALT) != 0,
                   (m & KMOD_MODE) != 0, (m & KMOD_NUM) != 0};
}

std::string Ascii(int code) { return std::string(1, static_cast<char>(code)); }

KeyPress Extended(std::uint8_t code) { return KeyPress{ExtendedKey(code), true}; }
KeyPress Ordinary(int code) { return KeyPress{Ascii(code), true}; }
// A combination the PC gave no code for; its text (if any) must not leak through either.
KeyPress Swallowed() { return KeyPress{std::nullopt, true}; }
KeyPress Nothing() { return KeyPress{std::nullopt, false}; }

KeyPress Nav(NavKey key, const Modifiers& mods) {
  const NavCodes& c = kNavCodes[static_cast<std::size_t>(key)];
  if (mods.alt) return Extended(c.alt);
  if (mods.ctrl) return Extended(c.ctrl);
  return Extended(c.plain);
}

std::optional<NavKey> GreyNavKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_HOME:
      return NavKey::Home;
    case SDLK_UP:
      return NavKey::Up;
    case SDLK_PAGEUP:
      return NavKey::PgUp;
    case SDLK_LEFT:
      return NavKey::Left;
    case SDLK_RIGHT:
      return NavKey::Right;
    case SDLK_END:
      return NavKey::End;
    case SDLK_DOWN:
      return NavKey::Down;
    case SDLK_PAGEDOWN:
      return NavKey::PgDn;
    case SDLK_INSERT:
      return NavKey::Ins;
    case SDLK_DELETE:
      return NavKey::Del;
    default:
      return std::nullopt;
  }
}

// Keypad keys that are digits with NumLock and cursor keys without.
struct KeypadKey {
  SDL_Scancode scancode;
  std::optional<NavKey> nav;  // none for 5, which moves nothing
};
constexpr std::array<KeypadKey, 11> kKeypad{{
    {SDL_SCANCODE_KP_7, NavKey::Home},
    {SDL_SCANCODE_KP_8, NavKey::Up},
    {SDL_SCANCODE_KP_9, NavKey::PgUp},
    {SDL_SCANCODE_KP_4, NavKey::Left},
    {SDL_SCANCODE_KP_5, std::nullopt},
    {SDL_SCANCODE_KP_6, NavKey::Right},
    {SDL_SCANCODE_KP_1, NavKey::End},
    {SDL_SCANCODE_KP_2, NavKey::Down},
    {SDL_SCANCODE_KP_3, NavKey::PgDn},
    {SDL_SCANCODE_KP_0, NavKey::Ins},
    {SDL_SCANCODE_KP_PERIOD, NavKey::Del},
}};

std::optional<int> FunctionKeyNumber(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<int>(key - SDLK_F1) + 1;
  return std::nullopt;
}

KeyPress FunctionKey(int n, const Modifiers& mods) {
  if (mods.alt) return Extended(scan::AltF(n));
  if (mods.ctrl) return Extended(scan::CtrlF(n));
  if (mods.shift) return Extended(scan::ShiftF(n));
  return Extended(scan::F(n));
}

// The letter a key stands for: its layout's letter, or for layouts without Latin letters the
// letter at that position of a US keyboard.
std::optional<char> Letter(SDL_Keycode key, SDL_Scancode scancode) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<char>('a' + (key - SDLK_a));
  if (key < 128) return std::nullopt;  // a Latin layout's punctuation key
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  return std::nullopt;
}

// Alt with a letter gives that letter's scan code, the letter taken as for Ctrl, so Alt+Z is the
// key marked Z whatever the layout; the digit row goes by position.
std::optional<std::uint8_t> AltLetterCode(SDL_Keycode key, SDL_Scancode scancode) {
  if (auto letter = Letter(key, scancode))
    return scan::AltLetter(static_cast<char>(*letter - 'a' + 'A'));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    return static_cast<std::uint8_t>(scan::kAltDigit1 + (scancode - SDL_SCANCODE_1));
  if (scancode == SDL_SCANCODE_MINUS) return scan::kAltMinus;
  if (scancode == SDL_SCANCODE_EQUALS) return scan::kAltEquals;
  return std::nullopt;
}

KeyPress CtrlCharacter(SDL_Keycode key, SDL_Scancode scancode) {
  if (auto letter = Letter(key, scancode)) return Ordinary(*letter - 'a' + 1);
  switch (key) {
    case SDLK_LEFTBRACKET:
      return Ordinary(27);
    case SDLK_BACKSLASH:
      return Ordinary(28);
    case SDLK_RIGHTBRACKET:
      return Ordinary(29);
    case SDLK_6:
      return Ordinary(30);
    case SDLK_MINUS:
      return Ordinary(31);
    case SDLK_2:
      return Extended(scan::kCtrl2);
    default:
      return Swallowed();
  }
}

}  // namespace

KeyPress MapKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers) {
  const Modifiers mods = Decode(modifiers);

  // The keypad first: its keycodes differ between SDL's video drivers, its positions do not.
  for (const KeypadKey& k : kKeypad) {
    if (k.scancode != scancode) continue;
    const bool digits = mods.numLock != mods.shift;
    if (mods.alt) return Swallowed();  // Alt + keypad digits typed character codes on the PC
    if (digits) return mods.ctrl ? Swallowed() : Nothing();  // the digit arrives as text
    if (!k.nav) return Swallowed();
    return Nav(*k.nav, mods);
  }

  if (auto n = FunctionKeyNumber(key)) return FunctionKey(*n, mods);
  if (auto nav = GreyNavKey(key)) return Nav(*nav, mods);

  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2:
      if (mods.alt) return Extended(scan::kAltEnter);
      return Ordinary(mods.ctrl ? 10 : 13);
    case SDLK_ESCAPE:
      return mods.alt ? Extended(scan::kAltEsc) : Ordinary(27);
    case SDLK_BACKSPACE:
      if (mods.alt) return Extended(scan::kAltBackspace);
      return Ordinary(mods.ctrl ? 127 : 8);
    case SDLK_TAB:
      if (mods.alt) return Extended(scan::kAltTab);
      if (mods.ctrl) return Extended(scan::kCtrlTab);
      return mods.shift ? Extended(scan::kShiftTab) : Ordinary(9);
    case SDLK_SPACE:
      return Ordinary(32);
    default:
      break;
  }
  if (scancode == SDL_SCANCODE_KP_ENTER) return Ordinary(mods.ctrl ? 10 : 13);

  // Keys that type characters: plain and Shift (and AltGr) leave them to text input.
  const bool printable = key >= 32 && key != 127 && (key & SDLK_SCANCODE_MASK) == 0;
  const bool keypadOperator = scancode == SDL_SCANCODE_KP_DIVIDE ||
                              scancode == SDL_SCANCODE_KP_MULTIPLY ||
                              scancode == SDL_SCANCODE_KP_MINUS || scancode == SDL_SCANCODE_KP_PLUS;
  if (!printable && !keypadOperator) return Nothing();  // modifiers, media keys, Print, Pause
  if (mods.altGr) return Nothing();
  if (mods.ctrl && mods.alt) return Swallowed();
  if (mods.ctrl) return keypadOperator ? Swallowed() : CtrlCharacter(key, scancode);
  if (mods.alt) {
    if (keypadOperator) return Swallowed();
    if (auto code = AltLetterCode(key, scancode)) return Extended(*code);
    return Swallowed();
  }
  return Nothing();
}

}  // namespace kubrant::platform::sdl

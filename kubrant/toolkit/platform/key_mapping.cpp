#include "kubrant/toolkit/platform/key_mapping.h"

#include <array>

#include "kubrant/toolkit/platform/key_codes.h"

namespace kubrant::platform {
namespace {

// The cursor block, and the keypad's keys when NumLock does not make them digits.
struct NavCodes {
  std::uint8_t plain, ctrl, alt;
};
// In the order of KeyKind from Home.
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

std::string Ascii(int code) { return std::string(1, static_cast<char>(code)); }

KeyPress Extended(std::uint8_t code) { return KeyPress{ExtendedKey(code), true}; }
KeyPress Ordinary(int code) { return KeyPress{Ascii(code), true}; }
// A combination the PC gave no code for; its text (if any) must not leak through either.
KeyPress Swallowed() { return KeyPress{std::nullopt, true}; }
KeyPress Nothing() { return KeyPress{std::nullopt, false}; }

bool IsNav(KeyKind kind) { return kind >= KeyKind::Home && kind <= KeyKind::Del; }

KeyPress Nav(KeyKind kind, const KeyModifiers& mods) {
  const NavCodes& c =
      kNavCodes[static_cast<std::size_t>(kind) - static_cast<std::size_t>(KeyKind::Home)];
  if (mods.alt) return Extended(c.alt);
  if (mods.ctrl) return Extended(c.ctrl);
  return Extended(c.plain);
}

// The cursor key a keypad key is without NumLock; none for 5, which moves nothing.
std::optional<KeyKind> KeypadNav(KeypadKey key) {
  switch (key) {
    case KeypadKey::Digit7:
      return KeyKind::Home;
    case KeypadKey::Digit8:
      return KeyKind::Up;
    case KeypadKey::Digit9:
      return KeyKind::PgUp;
    case KeypadKey::Digit4:
      return KeyKind::Left;
    case KeypadKey::Digit6:
      return KeyKind::Right;
    case KeypadKey::Digit1:
      return KeyKind::End;
    case KeypadKey::Digit2:
      return KeyKind::Down;
    case KeypadKey::Digit3:
      return KeyKind::PgDn;
    case KeypadKey::Digit0:
      return KeyKind::Ins;
    case KeypadKey::Period:
      return KeyKind::Del;
    default:
      return std::nullopt;
  }
}

KeyPress FunctionKey(int n, const KeyModifiers& mods) {
  if (mods.alt) return Extended(scan::AltF(n));
  if (mods.ctrl) return Extended(scan::CtrlF(n));
  if (mods.shift) return Extended(scan::ShiftF(n));
  return Extended(scan::F(n));
}

// The letter a key stands for: its layout's letter, or for layouts without Latin letters the
// letter at that position of a US keyboard.
std::optional<char> Letter(const KeyDown& key) {
  if (key.character >= 'a' && key.character <= 'z') return static_cast<char>(key.character);
  if (key.character < 128) return std::nullopt;  // a Latin layout's punctuation key
  if (key.position >= 'a' && key.position <= 'z') return key.position;
  return std::nullopt;
}

// Alt with a letter gives that letter's scan code, the letter taken as for Ctrl, so Alt+Z is the
// key marked Z whatever the layout; the digit row goes by position.
std::optional<std::uint8_t> AltLetterCode(const KeyDown& key) {
  if (auto letter = Letter(key)) return scan::AltLetter(static_cast<char>(*letter - 'a' + 'A'));
  const char position = key.position;
  if (position >= '1' && position <= '9')
    return static_cast<std::uint8_t>(scan::kAltDigit1 + (position - '1'));
  if (position == '0') return static_cast<std::uint8_t>(scan::kAltDigit1 + 9);
  if (position == '-') return scan::kAltMinus;
  if (position == '=') return scan::kAltEquals;
  return std::nullopt;
}

KeyPress CtrlCharacter(const KeyDown& key) {
  if (auto letter = Letter(key)) return Ordinary(*letter - 'a' + 1);
  switch (key.character) {
    case '[':
      return Ordinary(27);
    case '\\':
      return Ordinary(28);
    case ']':
      return Ordinary(29);
    case '6':
      return Ordinary(30);
    case '-':
      return Ordinary(31);
    case '2':
      return Extended(scan::kCtrl2);
    default:
      return Swallowed();
  }
}

}  // namespace

FrontendKey FrontendKeyOf(const KeyDown& key) {
  const KeyModifiers& mods = key.modifiers;
  if (key.kind == KeyKind::Enter && mods.alt) return FrontendKey::ToggleFullscreen;
  if (key.kind != KeyKind::Function) return FrontendKey::None;
  if (key.function == 12 && !mods.alt && !mods.ctrl && !mods.shift) return FrontendKey::Screenshot;
  if (key.function == 10 && mods.ctrl && !mods.alt) return FrontendKey::ReleasePointer;
  return FrontendKey::None;
}

bool IsKeypadDigit(KeypadKey key) {
  return key >= KeypadKey::Digit0 && key <= KeypadKey::Period;
}

bool HostTextDecides(const KeyDown& key) {
  return IsKeypadDigit(key.keypad) && !key.modifiers.alt && !key.modifiers.ctrl;
}

KeyPress MapKeyDown(const KeyDown& key, bool hostGivesText) {
  if (!HostTextDecides(key)) return MapKeyDown(key);
  if (hostGivesText) return Nothing();
  KeyDown cursor = key;
  cursor.modifiers.numLock = false;
  cursor.modifiers.shift = false;
  return MapKeyDown(cursor);
}

KeyPress MapKeyDown(const KeyDown& key) {
  const KeyModifiers& mods = key.modifiers;

  // The keypad first: it is known by position, whatever the host calls its keys.
  if (IsKeypadDigit(key.keypad)) {
    const bool digits = mods.numLock != mods.shift;
    if (mods.alt) return Swallowed();  // Alt + keypad digits typed character codes on the PC
    if (digits) return mods.ctrl ? Swallowed() : Nothing();  // the digit arrives as text
    const std::optional<KeyKind> nav = KeypadNav(key.keypad);
    if (!nav) return Swallowed();
    return Nav(*nav, mods);
  }

  if (key.kind == KeyKind::Function && key.function >= 1 && key.function <= 12)
    return FunctionKey(key.function, mods);
  if (IsNav(key.kind)) return Nav(key.kind, mods);

  switch (key.kind) {
    case KeyKind::Enter:
      if (mods.alt) return Extended(scan::kAltEnter);
      return Ordinary(mods.ctrl ? 10 : 13);
    case KeyKind::Esc:
      return mods.alt ? Extended(scan::kAltEsc) : Ordinary(27);
    case KeyKind::Backspace:
      if (mods.alt) return Extended(scan::kAltBackspace);
      return Ordinary(mods.ctrl ? 127 : 8);
    case KeyKind::Tab:
      if (mods.alt) return Extended(scan::kAltTab);
      if (mods.ctrl) return Extended(scan::kCtrlTab);
      return mods.shift ? Extended(scan::kShiftTab) : Ordinary(9);
    case KeyKind::Space:
      return Ordinary(32);
    default:
      break;
  }
  if (key.keypad == KeypadKey::Enter) return Ordinary(mods.ctrl ? 10 : 13);

  // Keys that type characters: plain and Shift (and AltGr) leave them to the host's text.
  const bool printable = key.kind == KeyKind::Character;
  const bool keypadOperator = key.keypad >= KeypadKey::Divide && key.keypad <= KeypadKey::Plus;
  if (!printable && !keypadOperator) return Nothing();
  if (mods.altGr) return Nothing();
  if (mods.ctrl && mods.alt) return Swallowed();
  if (mods.ctrl) return keypadOperator ? Swallowed() : CtrlCharacter(key);
  if (mods.alt) {
    if (keypadOperator) return Swallowed();
    if (auto code = AltLetterCode(key)) return Extended(*code);
    return Swallowed();
  }
  return Nothing();
}

}  // namespace kubrant::platform

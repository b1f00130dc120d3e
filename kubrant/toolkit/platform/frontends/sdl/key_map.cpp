/*
 * Turns an SDL key press into the frontends' common key description, and from there into a key
 * text. The layout's keycode decides the kind and the character, while the physical scancode is
 * looked up separately for the keypad key and the main-block position, so one press can carry both
 * views. No state is kept; the only order that matters is that the kind is found before the
 * function number and character that depend on it.
 */
#include "kubrant/toolkit/platform/frontends/sdl/key_map.h"

#include <array>
#include <utility>

namespace kubrant::platform::sdl {
namespace {

constexpr std::array<std::pair<SDL_Scancode, KeypadKey>, 16> kKeypad{{
    {SDL_SCANCODE_KP_0, KeypadKey::Digit0},
    {SDL_SCANCODE_KP_1, KeypadKey::Digit1},
    {SDL_SCANCODE_KP_2, KeypadKey::Digit2},
    {SDL_SCANCODE_KP_3, KeypadKey::Digit3},
    {SDL_SCANCODE_KP_4, KeypadKey::Digit4},
    {SDL_SCANCODE_KP_5, KeypadKey::Digit5},
    {SDL_SCANCODE_KP_6, KeypadKey::Digit6},
    {SDL_SCANCODE_KP_7, KeypadKey::Digit7},
    {SDL_SCANCODE_KP_8, KeypadKey::Digit8},
    {SDL_SCANCODE_KP_9, KeypadKey::Digit9},
    {SDL_SCANCODE_KP_PERIOD, KeypadKey::Period},
    {SDL_SCANCODE_KP_ENTER, KeypadKey::Enter},
    {SDL_SCANCODE_KP_DIVIDE, KeypadKey::Divide},
    {SDL_SCANCODE_KP_MULTIPLY, KeypadKey::Multiply},
    {SDL_SCANCODE_KP_MINUS, KeypadKey::Minus},
    {SDL_SCANCODE_KP_PLUS, KeypadKey::Plus},
}};

KeyKind Kind(SDL_Keycode key) {
  switch (key) {
    case SDLK_HOME:
      return KeyKind::Home;
    case SDLK_UP:
      return KeyKind::Up;
    case SDLK_PAGEUP:
      return KeyKind::PgUp;
    case SDLK_LEFT:
      return KeyKind::Left;
    case SDLK_RIGHT:
      return KeyKind::Right;
    case SDLK_END:
      return KeyKind::End;
    case SDLK_DOWN:
      return KeyKind::Down;
    case SDLK_PAGEDOWN:
      return KeyKind::PgDn;
    case SDLK_INSERT:
      return KeyKind::Ins;
    case SDLK_DELETE:
      return KeyKind::Del;
    case SDLK_RETURN:
    // Keypad Enter shares this kind; its scancode still sets the keypad field in DescribeKeyDown.
    case SDLK_KP_ENTER:
    case SDLK_RETURN2:
      return KeyKind::Enter;
    case SDLK_ESCAPE:
      return KeyKind::Esc;
    case SDLK_BACKSPACE:
      return KeyKind::Backspace;
    case SDLK_TAB:
      return KeyKind::Tab;
    case SDLK_SPACE:
      return KeyKind::Space;
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return KeyKind::Function;
  // SDL sets the mask bit in keycodes that stand for no character, so SDLK_KP_7 becomes Other and
  // is known only by its keypad entry.
  const bool printable = key >= 32 && key != 127 && (key & SDLK_SCANCODE_MASK) == 0;
  return printable ? KeyKind::Character : KeyKind::Other;
}

// The US-layout character at a physical place, or 0 elsewhere: two scancodes past SDL_SCANCODE_A
// gives 'c', whatever the user's layout types there.
char Position(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  // SDL numbers the 0 key after 9, so it cannot join the range above.
  if (scancode == SDL_SCANCODE_0) return '0';
  if (scancode == SDL_SCANCODE_MINUS) return '-';
  if (scancode == SDL_SCANCODE_EQUALS) return '=';
  return 0;
}

}  // namespace

KeyDown DescribeKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers) {
  KeyDown down;
  down.kind = Kind(key);
  // The F keys up to F12 have consecutive keycodes: F10 lies 9 past F1 and gives 10.
  if (down.kind == KeyKind::Function) down.function = static_cast<int>(key - SDLK_F1) + 1;
  if (down.kind == KeyKind::Character) down.character = static_cast<char32_t>(key);
  for (const auto& [code, keypad] : kKeypad)
    if (code == scancode) down.keypad = keypad;
  down.position = Position(scancode);
  // Layouts with an AltGr key report it as the mode key; it composes characters, it is not Alt.
  down.modifiers = KeyModifiers{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
                                (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_MODE) != 0,
                                (modifiers & KMOD_NUM) != 0};
  return down;
}

KeyPress MapKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers) {
  return platform::MapKeyDown(DescribeKeyDown(key, scancode, modifiers));
}

}  // namespace kubrant::platform::sdl

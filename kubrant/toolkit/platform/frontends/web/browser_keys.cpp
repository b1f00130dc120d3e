/*
 * Classifies a browser key event by name and place, then lets the shared mapping decide what it
 * types. DescribeBrowserKey fills a KeyDown from the tables and helpers here; BrowserKeyTexts
 * passes that to MapKeyDown and falls back to the event's own character only when the mapping
 * gives no text and does not suppress it.
 */
#include "kubrant/toolkit/platform/frontends/web/browser_keys.h"

#include <array>
#include <optional>
#include <utility>

#include "kubrant/toolkit/platform/frontends/host_text.h"

namespace kubrant::platform::web {
namespace {

// Matched against the key's name, so these follow its meaning; a keypad key reporting "Home" gets
// KeyKind::Home as well as its keypad entry.
constexpr std::array<std::pair<std::string_view, KeyKind>, 15> kNamedKeys{{
    {"Home", KeyKind::Home},
    {"ArrowUp", KeyKind::Up},
    {"PageUp", KeyKind::PgUp},
    {"ArrowLeft", KeyKind::Left},
    {"ArrowRight", KeyKind::Right},
    {"End", KeyKind::End},
    {"ArrowDown", KeyKind::Down},
    {"PageDown", KeyKind::PgDn},
    {"Insert", KeyKind::Ins},
    {"Delete", KeyKind::Del},
    {"Enter", KeyKind::Enter},
    {"Escape", KeyKind::Esc},
    {"Backspace", KeyKind::Backspace},
    {"Tab", KeyKind::Tab},
    {" ", KeyKind::Space},
}};

// Matched against the key's place, which stays the same whatever Num Lock makes the key mean.
constexpr std::array<std::pair<std::string_view, KeypadKey>, 16> kKeypad{{
    {"Numpad0", KeypadKey::Digit0},
    {"Numpad1", KeypadKey::Digit1},
    {"Numpad2", KeypadKey::Digit2},
    {"Numpad3", KeypadKey::Digit3},
    {"Numpad4", KeypadKey::Digit4},
    {"Numpad5", KeypadKey::Digit5},
    {"Numpad6", KeypadKey::Digit6},
    {"Numpad7", KeypadKey::Digit7},
    {"Numpad8", KeypadKey::Digit8},
    {"Numpad9", KeypadKey::Digit9},
    {"NumpadDecimal", KeypadKey::Period},
    {"NumpadEnter", KeypadKey::Enter},
    {"NumpadDivide", KeypadKey::Divide},
    {"NumpadMultiply", KeypadKey::Multiply},
    {"NumpadSubtract", KeypadKey::Minus},
    {"NumpadAdd", KeypadKey::Plus},
}};

// The one character a key name stands for, when it is exactly one (UTF-8); "F1" and "Dead" are
// names, not characters.
std::optional<char32_t> SingleCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t end = 0;
  const std::optional<char32_t> c = DecodeUtf8(text, end);
  // The decoder must have consumed the whole text: "F1" stops after one of two bytes and is
  // refused. Control characters and DEL are refused too.
  if (!c || end != text.size() || *c < 32 || *c == 127) return std::nullopt;
  return c;
}

// Gives the unshifted US character of a place, so "KeyQ" is 'q' under any layout; 0 means a place
// not covered here.
char Position(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return code[5];
  if (code == "Minus") return '-';
  if (code == "Equal") return '=';
  return 0;
}

std::optional<int> FunctionNumber(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // "F12" builds 1, then 12, and passes; "F13" ends as 13 and is refused, so it types nothing as a
  // character either.
  if (n < 1 || n > 12) return std::nullopt;
  return n;
}

}  // namespace

KeyDown DescribeBrowserKey(const BrowserKey& event) {
  KeyDown down;
  down.modifiers = KeyModifiers{event.shift, event.ctrl, event.alt, event.altGraph, event.numLock};
  for (const auto& [code, keypad] : kKeypad)
    if (code == event.code) down.keypad = keypad;
  down.position = Position(event.code);
  for (const auto& [name, kind] : kNamedKeys)
    if (name == event.key) down.kind = kind;
  // A named key wins over its character: " " stays Space here although it is also a single
  // character.
  if (down.kind != KeyKind::Other) return down;
  if (auto n = FunctionNumber(event.key)) {
    down.kind = KeyKind::Function;
    down.function = *n;
  } else if (auto c = SingleCharacter(event.key)) {
    // The key's own character: browsers report it after Shift, which only changes letters here.
    down.kind = KeyKind::Character;
    // Only A to Z are lowered; Shift itself stays in the modifiers, and the typed text still comes
    // from the event's unchanged key.
    down.character = *c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c;
  }
  return down;
}

std::vector<std::string> BrowserKeyTexts(const BrowserKey& event) {
  // The browser reports the character a key types as its name.
  const bool typesText = SingleCharacter(event.key).has_value();
  const KeyPress press = MapKeyDown(DescribeBrowserKey(event), typesText);
  if (press.keyText) return {*press.keyText};
  if (press.suppressesText || !typesText) return {};
  return MapTextInput(event.key);
}

}  // namespace kubrant::platform::web

#pragma once
// Browser keyboard events -> the platform's key texts, through the same mapping as the window
// (key_mapping.h), so the page types exactly what the window types.
//
// A browser gives each key press the key's meaning (KeyboardEvent.key: "F1", "ArrowUp", or the
// character typed, after Shift and the layout) and its place (KeyboardEvent.code: "KeyA",
// "Numpad7"). Plain C++, so the native tests check it against the window's mapping.

#include <string>
#include <string_view>
#include <vector>

#include "kubrant/toolkit/platform/key_mapping.h"

namespace kubrant::platform::web {

struct BrowserKey {
  std::string_view key;   // KeyboardEvent.key
  std::string_view code;  // KeyboardEvent.code
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  // getModifierState("AltGraph")
  bool numLock = false;   // getModifierState("NumLock")
};

// The press in the frontends' common terms.
KeyDown DescribeBrowserKey(const BrowserKey& event);

// The key texts one keydown gives, in order: the key's own text (an extended key or a control
// code), or the characters it types; none for a key the PC did not have.
std::vector<std::string> BrowserKeyTexts(const BrowserKey& event);

}  // namespace kubrant::platform::web

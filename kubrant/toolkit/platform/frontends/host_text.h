#pragma once
// Text between a host and the PC's character set (code page 437), for every frontend: what the
// user types, as the host gives it in UTF-8, becomes key texts; the text screen a program ends on
// becomes lines for a terminal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kubrant/toolkit/platform/screen.h"

namespace kubrant::platform {

// The UTF-8 character at byte at of text, moving at past it; nothing for a broken sequence or a
// stray byte, which at moves past alone.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at);

// Typed text (UTF-8): one key text per character the PC character set has; other characters,
// control characters and broken bytes give nothing.
std::vector<std::string> MapTextInput(std::string_view utf8);

// The code page 437 code of a Unicode character, or nothing when the set lacks it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

// A code page 437 character as UTF-8 for a terminal; control codes become blanks.
std::string Cp437ToUtf8(std::uint8_t code);

// The text screen as lines for a terminal (UTF-8): its rows from the first to the last that is
// not blank, each without its trailing blanks.
std::vector<std::string> MessageLines(const Screen& screen);

}  // namespace kubrant::platform

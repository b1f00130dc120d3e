#pragma once
// The PC keyboard's scan codes for the keys the programs read, and the key texts they give: one
// character for an ordinary key, a zero byte and then the scan code for an extended key. Named
// here once for the frontends, the script reader and the programs.

#include <cstdint>
#include <string>
#include <string_view>

namespace kubrant::platform {

namespace scan {

// F1..F10 run in tens, one set per modifier (59, 84, 94, 104 first); F11 and F12 came later and
// got codes of their own, from 133 in pairs: plain, Shift, Ctrl, Alt. n is 1..12.
constexpr std::uint8_t F(int n) {
  return static_cast<std::uint8_t>(n <= 10 ? 58 + n : 122 + n);
}
constexpr std::uint8_t ShiftF(int n) {
  return static_cast<std::uint8_t>(n <= 10 ? 83 + n : 124 + n);
}
constexpr std::uint8_t CtrlF(int n) {
  return static_cast<std::uint8_t>(n <= 10 ? 93 + n : 126 + n);
}
constexpr std::uint8_t AltF(int n) {
  return static_cast<std::uint8_t>(n <= 10 ? 103 + n : 128 + n);
}

// Alt with a letter gives the scan code of the letter's key, which follows the keyboard's rows,
// not the alphabet. letter is 'A'..'Z'.
constexpr std::uint8_t AltLetter(char letter) {
  constexpr std::uint8_t kLetterScan[26] = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
  };
  return kLetterScan[letter - 'A'];
}

// The cursor block, and the keypad without NumLock.
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;

// Combinations that give an extended key instead of a character.
inline constexpr std::uint8_t kAltEsc = 1;
inline constexpr std::uint8_t kCtrl2 = 3;
inline constexpr std::uint8_t kAltBackspace = 14;
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kAltEnter = 28;
inline constexpr std::uint8_t kAltDigit1 = 120;  // Alt-1..Alt-9, Alt-0: 120..129
inline constexpr std::uint8_t kAltMinus = 130;
inline constexpr std::uint8_t kAltEquals = 131;
inline constexpr std::uint8_t kCtrlTab = 148;
inline constexpr std::uint8_t kAltTab = 165;

}  // namespace scan

// The key text of an extended key.
inline std::string ExtendedKey(std::uint8_t scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

// The same as a constant, for tables and comparisons: kExtendedKeyText<scan::F(1)>.
template <std::uint8_t kScanCode>
inline constexpr char kExtendedKeyBytes[2] = {'\0', static_cast<char>(kScanCode)};
template <std::uint8_t kScanCode>
inline constexpr std::string_view kExtendedKeyText{kExtendedKeyBytes<kScanCode>, 2};

}  // namespace kubrant::platform

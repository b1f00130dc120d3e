/*
 * Builds the strings tests push as key presses: ordinary keys are a single character, the rest a
 * scan code wrapped by ExtendedKey.
 */
#pragma once
// Key texts by name, as the platform's keyboard takes them.

#include <cstdint>
#include <string>

#include "kubrant/toolkit/platform/input_devices.h"

namespace kubrant::support::keys {

// The cast keeps only the low 8 bits, so scan must lie in 0 to 255; 256 would become 0.
inline std::string Ext(int scan) { return platform::ExtendedKey(static_cast<std::uint8_t>(scan)); }
inline const std::string kUp = Ext(72), kDown = Ext(80), kLeft = Ext(75), kRight = Ext(77);
inline const std::string kPgUp = Ext(73), kPgDn = Ext(81), kHome = Ext(71), kEnd = Ext(79);
inline const std::string kEnter = "\r", kEsc = "\x1b", kSpace = " ";
inline const std::string kF1 = Ext(59), kF2 = Ext(60), kF3 = Ext(61), kF4 = Ext(62);
inline const std::string kF5 = Ext(63), kF6 = Ext(64), kF7 = Ext(65), kF8 = Ext(66);
inline const std::string kF9 = Ext(67), kF10 = Ext(68), kDel = Ext(83);
// Shift is part of the scan code: 90 here against 65 for plain F7.
inline const std::string kShiftF7 = Ext(90);

}  // namespace kubrant::support::keys

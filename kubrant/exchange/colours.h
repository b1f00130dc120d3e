#pragma once
// The colours of an exported model as the editor shows them.

#include <array>
#include <cstdint>

#include "kubrant/toolkit/platform/screen.h"

namespace kubrant::exchange {

inline constexpr int kScreenColours = 16;
inline constexpr int kBlack = 11;  // the editor's palette shows colour 11 black

// The 16 screen colours in the editor's graphics palette: colour 11 black, colour 0 the model's
// background colour (0..15).
std::array<platform::Rgb, kScreenColours> EditorColours(int backgroundColour);

// The screen colours of the X, Y and Z fields of a block colour (0..144; any other value shows
// as colour 0, as the editor draws it).
std::array<std::uint8_t, 3> FieldColours(int blockColour);

// An sRGB value 0..255 as linear light 0..1, and back.
double ToLinear(std::uint8_t value);
std::uint8_t FromLinear(double value);

}  // namespace kubrant::exchange

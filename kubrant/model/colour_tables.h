#pragma once
// The 24 block colours: their face colours, the two-digit texts the drawing strings receive, and
// the ColourRecord table of all 145 block colours.

#include <array>
#include <cstdint>
#include <string>

namespace kubrant::model {

inline constexpr int kColourNumbers = 24;  // colour numbers 1..24
inline constexpr int kBlockColours = 144;  // block colours 1..144

struct FaceColours {
  std::uint8_t p, q, r;
};

// Colour number n -> face colours (p, q, r), screen colours 0..15 (11 shows black). Row 0 unused.
inline constexpr std::array<FaceColours, kColourNumbers + 1> FaceColourTable{{
    {0, 0, 0},                                                                     //
    {11, 8, 15}, {8, 7, 15},  {11, 1, 8},  {11, 6, 4},  {1, 8, 3},   {1, 8, 15},   // 1..6
    {1, 3, 9},   {3, 9, 15},  {1, 2, 10},  {3, 2, 10},  {2, 10, 15}, {2, 10, 14},  // 7..12
    {10, 9, 15}, {6, 14, 15}, {6, 8, 14},  {6, 4, 12},  {4, 12, 14}, {4, 6, 14},   // 13..18
    {4, 12, 15}, {5, 1, 13},  {5, 13, 15}, {12, 9, 14}, {1, 4, 2},   {5, 12, 9},   // 19..24
}};

// Which of p, q, r (0, 1, 2) fills the X, Y and Z fields for arrangement 0..5.
inline constexpr std::array<std::array<int, 3>, 6> kArrangementOrder{{
    {0, 1, 2},
    {0, 2, 1},
    {1, 0, 2},
    {1, 2, 0},
    {2, 0, 1},
    {2, 1, 0},
}};

struct ColourRecordEntry {
  std::int16_t index = 0;
  std::array<std::uint8_t, 3> faceColour{};               // screen colours of X, Y, Z
  std::array<std::string, 3> faceText{"00", "00", "00"};  // their ColourDigits texts
};

struct ColourTables {
  std::array<std::string, 16> ColourDigits{};  // "00".."15"
  std::array<ColourRecordEntry, kBlockColours + 1> ColourRecord{};
};

// Builds ColourDigits, then the ColourRecord table from FaceColourTable.
void BuildColourTables(ColourTables& tables);

// FirstColour(n) = 6n - 5: colour number n with arrangement 0.
inline constexpr int FirstColour(int n) { return 6 * n - 5; }

// The next arrangement of the same colour number: 6 -> 1, 37 -> 38, 144 -> 139. A colour outside
// 1..144 (0, or a value no command makes) belongs to no group of six and stays as it is.
std::int16_t NextArrangement(std::int16_t blockColour);

}  // namespace kubrant::model

#pragma once
// Drawings more than one benchmark draws: a lower bound must store the pixels of exactly the
// drawing whose benchmark it bounds, so both take it from here.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/shipped_data.h"

namespace kubrant::drawings {

// A block-like outline with relative moves and diagonals that ends where it began, repeated to
// the length of a long shape string.
inline std::string SpanString() {
  const std::string unit = "C9 R12 E6 U10 L12 G6 D10 BM+12,+0 C1 NE6 NU10 C11 M+6,-4 BM-18,+4 ";
  std::string s;
  while (s.size() < 600) s += unit;
  return s;
}

// The mark of an empty floor column.
inline constexpr std::string_view kFloorMark = "C11 BR2 E3 BR2 G3 BR2 E3 BR2 G3 BR2  E3 ";

// The drawing every shape gets when data/ has no KUBRANT.DT2: a plain box in the three fields.
inline constexpr std::string_view kPlainBox = "CX1 R11 CY1 U9 CZ1 L11 D9";

// The 332 drawing strings of the shipped KUBRANT.DT2; none when it is not in data/.
inline std::vector<std::string> ShippedShapeStrings() {
  const std::string s = support::ReadHostFile(support::ShippedData() / "KUBRANT.DT2");
  std::vector<std::string> out;
  for (std::size_t at = s.find('"'); at != std::string::npos; at = s.find('"', at)) {
    const std::size_t end = s.find('"', at + 1);
    if (end == std::string::npos) break;
    out.push_back(s.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return out;
}

// A shape string with its colour fields filled in, as for block colour 37.
inline std::string FillFields(std::string s) {
  static const char* const kDigits[3] = {"01", "03", "09"};
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == 'X' || s[i] == 'Y' || s[i] == 'Z') s.replace(i, 2, kDigits[s[i] - 'X']);
  }
  return s;
}

}  // namespace kubrant::drawings

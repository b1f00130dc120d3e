/*
 * Lays each colour number's three face colours out in six orders to fill the block-colour table,
 * and steps a block colour round its own six. The digit texts come first because the records copy
 * them.
 */
#include "kubrant/model/colour_tables.h"

namespace kubrant::model {

void BuildColourTables(ColourTables& tables) {
  for (int c = 0; c < 16; ++c) {
    tables.ColourDigits[c] =
        std::string{static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10)};
  }
  ColourRecordEntry& zero = tables.ColourRecord[0];
  zero.index = 0;
  zero.faceColour = {0, 0, 0};
  zero.faceText = {tables.ColourDigits[0], tables.ColourDigits[0], tables.ColourDigits[0]};
  for (int n = 1; n <= kColourNumbers; ++n) {
    const FaceColours& f = FaceColourTable[n];
    const std::array<std::uint8_t, 3> pqr{f.p, f.q, f.r};
    for (int a = 0; a < 6; ++a) {
      const int i = FirstColour(n) + a;
      ColourRecordEntry& e = tables.ColourRecord[i];
      e.index = static_cast<std::int16_t>(i);
      for (int field = 0; field < 3; ++field) {
        // Colour number 2, a = 3 is block colour 10: order {1, 2, 0} turns (8, 7, 15) into (7, 15,
        // 8).
        e.faceColour[field] = pqr[kArrangementOrder[a][field]];
        e.faceText[field] = tables.ColourDigits[e.faceColour[field]];
      }
    }
  }
}

std::int16_t NextArrangement(std::int16_t blockColour) {
  if (blockColour < 1 || blockColour > kBlockColours) return blockColour;
  int c = blockColour + 1;
  // Stepping past a group's last colour wraps to its first: 12 gives 13, then 7.
  if ((c - 1) % 6 == 0) c -= 6;
  return static_cast<std::int16_t>(c);
}

}  // namespace kubrant::model

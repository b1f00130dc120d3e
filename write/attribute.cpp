/*
 * Splits a PC attribute into terminal colour indices and a blink flag.
 */
#include "write/attribute.h"

namespace write_tool {

// For example, 4 becomes 1 and 12 becomes 9, because bit 3 passes through.
int TerminalColourIndex(int pcColour) {
  const int low = pcColour & 7;
  const int swapped = (low & 2) | ((low & 1) << 2) | ((low & 4) >> 2);
  return (pcColour & 8) | swapped;
}

TerminalColours MapAttribute(int attribute) {
  TerminalColours colours;
  colours.foreground = TerminalColourIndex(attribute & 0x0F);
  colours.background = TerminalColourIndex((attribute >> 4) & 0x07);
  colours.blink = (attribute & 0x80) != 0;
  return colours;
}

}  // namespace write_tool

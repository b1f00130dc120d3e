// PC text attributes on a terminal: foreground in the low nibble (16 colours), background in
// bits 4..6 (8 colours), bit 7 blink. The PC numbers its colours blue-first (1 blue, 4 red),
// the terminal's colour indices red-first (1 red, 4 blue), so bits 0 and 2 trade places.
#pragma once

namespace write_tool {

struct TerminalColours {
  int foreground = 7;  // terminal colour index 0..15
  int background = 0;  // terminal colour index 0..7
  bool blink = false;

  bool operator==(const TerminalColours&) const = default;
};

// A PC colour number 0..15 as the terminal's colour index.
int TerminalColourIndex(int pcColour);

TerminalColours MapAttribute(int attribute);

}  // namespace write_tool

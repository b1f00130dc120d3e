#pragma once
// Keys, mouse buttons and mouse motion turned into one small command code, so that every loop
// of the editor reacts to the keyboard and the mouse alike.

#include "kubrant/model/block_codes.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::toolkit {

// Command codes (printable characters give code + 118, Ctrl-A..Ctrl-Z code + 244).
inline constexpr int CharacterCommand(int character) { return character + 118; }
inline constexpr int kCommandUp = 1;
inline constexpr int kCommandDown = 2;
inline constexpr int kCommandLeft = 3;
inline constexpr int kCommandRight = 4;
inline constexpr int kCommandPgUp = 5;
inline constexpr int kCommandPgDn = 6;
inline constexpr int kCommandEnter = 7;
inline constexpr int kCommandRedraw = 8;         // F4
inline constexpr int kCommandClear = 9;          // F3
inline constexpr int kCommandErase = 10;         // Del, Shift-F3
inline constexpr int kCommandRotation = 11;      // F6
inline constexpr int kCommandFileMenu = 12;      // F9
inline constexpr int kCommandBackground = 14;    // F5
inline constexpr int kCommandPrintMenu = 15;     // F8
inline constexpr int kCommandPicker = 16;        // F2
inline constexpr int kCommandMarkRange = 17;     // F7
inline constexpr int kCommandQuit = 18;          // F10
inline constexpr int kCommandPickUp = 19;        // Shift-F2
inline constexpr int kCommandEsc = 20;           // Esc, middle button, two buttons
inline constexpr int kCommandRecolourCell = 21;  // Shift-F5
inline constexpr int kCommandSwapCellShape = 22; // Shift-F6
inline constexpr int kCommandLastRange = 23;     // Shift-F7
inline constexpr int kCommandHome = 24;
inline constexpr int kCommandRecolourCurrent = 25;  // Alt-F5
inline constexpr int kCommandSwapCurrentShape = 26; // Alt-F6
inline constexpr int kCommandEnd = 27;
inline constexpr int kCommandSpace = 32;
inline constexpr int kCommandCycleArrangement = 33;  // Ctrl-F5
inline constexpr int kCommandHelp = 99;              // F1
// Commands of keys the table above leaves without one; only the main loop reads them.
inline constexpr int kCommandUndo = 300;  // Alt-Z, F11
inline constexpr int kCommandRedo = 301;  // Alt-Y, Shift-F11
inline constexpr int kCommandExport = 302;  // Alt-E
// A typed character's command is the glyph key a block carries.
inline constexpr int kCommandFirstGlyph = model::kGlyphKeyFirst;
inline constexpr int kCommandLastGlyph = model::kGlyphKeyLast;

// Mouse buttons held (bit 0 left, bit 1 right, bit 2 middle): two or more at once, and the sets
// the reader takes as Esc (the middle button alone, or two or more).
inline constexpr bool TwoOrMoreButtons(int buttons) {
  return buttons == 3 || buttons == 5 || buttons == 7;
}
inline constexpr bool EscButtons(int buttons) { return buttons == 4 || TwoOrMoreButtons(buttons); }

// The keys that give a command: the classic table everywhere, and in the main loop the added
// keys besides, which every other loop ignores as the classic program did.
enum class CommandKeys { Classic, MainLoop };

// Waits for a command, stores it in state.commandCode and returns it; never 0.
int ReadCommand(ProgramState& state, platform::Platform& platform,
                CommandKeys keys = CommandKeys::Classic);
// Discards keys typed ahead.
void FlushKeyboard(platform::Platform& platform);
// With a mouse: waits until the buttons that give Esc (the middle one, or two or more) are up.
// The command reader gives Esc for as long as they are held, so whatever an Esc click closes or
// opens would otherwise be opened or closed again by the same click.
void WaitForEscButtonsUp(ProgramState& state, platform::Platform& platform);
// Reads commands until Esc, then waits for the Esc buttons to be up: a box that only Esc closes.
void WaitForEsc(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::toolkit

// The command reader polls the keyboard, the mouse buttons and the mouse motion in that order,
// again and again, until one of them gives a command. Motion is summed over the polls of one
// call only, so a cursor step needs more than the threshold within one wait, and what is left
// over after a step is dropped. When a key and a mouse condition come in the same poll, the mouse
// wins; of the mouse conditions, vertical motion wins over horizontal, which wins over buttons.
//
// The loop itself never sleeps: every read that finds nothing lets the frontend pace the polling
// (a window waits briefly for events, the test harness advances its clock).

#include "kubrant/toolkit/input_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "kubrant/toolkit/platform/key_codes.h"

namespace kubrant::toolkit {
namespace {

namespace scan = platform::scan;

// Extended keys (a zero byte, then the scan code) that give a command.
int ExtendedKeyCommand(std::uint8_t scanCode) {
  switch (scanCode) {
    case scan::kUp: return kCommandUp;
    case scan::kDown: return kCommandDown;
    case scan::kLeft: return kCommandLeft;
    case scan::kRight: return kCommandRight;
    case scan::kPgUp: return kCommandPgUp;
    case scan::kPgDn: return kCommandPgDn;
    case scan::F(4): return kCommandRedraw;
    case scan::F(3): return kCommandClear;
    case scan::kDel: return kCommandErase;
    case scan::ShiftF(3): return kCommandErase;
    case scan::F(6): return kCommandRotation;
    case scan::F(9): return kCommandFileMenu;
    case scan::F(5): return kCommandBackground;
    case scan::F(8): return kCommandPrintMenu;
    case scan::F(2): return kCommandPicker;
    case scan::F(7): return kCommandMarkRange;
    case scan::F(10): return kCommandQuit;
    case scan::ShiftF(2): return kCommandPickUp;
    case scan::ShiftF(5): return kCommandRecolourCell;
    case scan::ShiftF(6): return kCommandSwapCellShape;
    case scan::ShiftF(7): return kCommandLastRange;
    case scan::kHome: return kCommandHome;
    case scan::AltF(5): return kCommandRecolourCurrent;
    case scan::AltF(6): return kCommandSwapCurrentShape;
    case scan::kEnd: return kCommandEnd;
    case scan::CtrlF(5): return kCommandCycleArrangement;
    case scan::F(1): return kCommandHelp;
    default: return 0;
  }
}

// Keys added to the main loop, all of them extended keys the classic table has no code for.
int AddedKeyCommand(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  switch (static_cast<std::uint8_t>(key[1])) {
    case scan::AltLetter('Z'): return kCommandUndo;
    case scan::F(11): return kCommandUndo;
    case scan::AltLetter('Y'): return kCommandRedo;
    case scan::AltLetter('E'): return kCommandExport;
    case scan::ShiftF(11): return kCommandRedo;
    default: return 0;
  }
}

// The command of one key text, or 0 for a key that gives none.
int KeyCommand(const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') return ExtendedKeyCommand(static_cast<std::uint8_t>(key[1]));
  if (key.size() != 1) return 0;
  const int c = static_cast<std::uint8_t>(key[0]);
  if (c == 13) return kCommandEnter;  // Enter and Ctrl-M are the same key text
  if (c == 27) return kCommandEsc;
  if (c == 32) return kCommandSpace;
  if (c >= 33 && c <= 126) return CharacterCommand(c);
  if (c >= 1 && c <= 26) return c + 244;
  return 0;
}

bool LeftButton(int buttons) { return (buttons & 1) != 0; }

// The motion sums are 16-bit; a mouse flung far in one wait stops at the limit instead of
// wrapping round to the other direction.
std::int16_t AddMickeys(std::int16_t sum, int mickeys) {
  return static_cast<std::int16_t>(std::clamp(sum + mickeys, -32768, 32767));
}

}  // namespace

int ReadCommand(ProgramState& state, platform::Platform& platform, CommandKeys keys) {
  const bool mouse = state.settings.mousePresent != 0;
  const int threshold = state.settings.mouseThreshold;
  const int negativeThreshold = state.settings.negativeMouseThreshold;
  std::int16_t dx = 0;
  std::int16_t dy = 0;

  // One click gives one Enter: a left button still held from the last command must go up first.
  if (mouse) {
    while (LeftButton(platform.MouseButtons())) {
    }
  }

  int code = 0;
  while (code == 0) {
    const std::string key = platform.ReadKey();
    int buttons = 0;
    if (mouse) {
      buttons = platform.MouseButtons();
      const auto [mx, my] = platform.MouseMotion();
      dx = AddMickeys(dx, mx);
      dy = AddMickeys(dy, my);
    }
    code = KeyCommand(key);
    if (code == 0 && keys == CommandKeys::MainLoop) code = AddedKeyCommand(key);
    if (mouse) {
      // Right or middle button held: vertical motion moves in depth.
      const bool depth = buttons == 4 || buttons == 2 || buttons == 6;
      if (EscButtons(buttons)) code = kCommandEsc;
      if (buttons == 1) code = kCommandEnter;
      if (dx < negativeThreshold) code = kCommandLeft;
      if (dx > threshold) code = kCommandRight;
      if (dy > threshold) code = depth ? kCommandPgDn : kCommandDown;
      if (dy < negativeThreshold) code = depth ? kCommandPgUp : kCommandUp;
    }
  }
  state.commandCode = static_cast<std::int16_t>(code);
  return code;
}

void FlushKeyboard(platform::Platform& platform) {
  bool lastGotKey = true;
  // A close is no key typed ahead: it stays for the reads that follow.
  while (lastGotKey && !platform.ClosePending()) {
    for (int i = 0; i < 15; ++i) lastGotKey = !platform.ReadKey().empty();
  }
}

void WaitForEscButtonsUp(ProgramState& state, platform::Platform& platform) {
  if (state.settings.mousePresent == 0) return;
  while (EscButtons(platform.MouseButtons())) {
  }
}

void WaitForEsc(ProgramState& state, platform::Platform& platform) {
  while (ReadCommand(state, platform) != kCommandEsc) {
  }
  WaitForEscButtonsUp(state, platform);
}

}  // namespace kubrant::toolkit

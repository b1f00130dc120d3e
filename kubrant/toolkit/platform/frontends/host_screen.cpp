/*
 * Decides when a live host has to draw again. MomentAt turns the clock into blink phases, Changed
 * compares these and the screen with what Shown last recorded, and WaitBeforeBlink shortens an
 * idle wait to meet the cursor's next turn. Shown must follow each drawing, or Changed compares
 * with an older picture.
 */
#include "kubrant/toolkit/platform/frontends/host_screen.h"

#include <algorithm>

namespace kubrant::platform {
namespace {

// Rows and columns count from 1; a cursor outside the text area counts as hidden.
bool CursorShown(const Screen& screen) {
  return screen.mode == VideoMode::Text && screen.textCursorVisible && screen.textRow >= 1 &&
         screen.textRow <= Screen::kTextRows && screen.textColumn >= 1 &&
         screen.textColumn <= Screen::kTextColumns;
}

bool HasBlinkingCharacters(const Screen& screen) {
  return std::any_of(screen.cells.begin(), screen.cells.end(),
                     [](const TextCell& c) { return (c.attribute & 0x80) != 0; });
}

}  // namespace

ScreenMoment ShownScreen::MomentAt(const Screen& screen, std::uint64_t nowMs) {
  return ScreenMoment{CursorShown(screen) && (nowMs / kCursorBlinkMs) % 2 == 0,
                      (nowMs / kCharacterBlinkMs) % 2 == 0};
}

std::uint32_t ShownScreen::WaitBeforeBlink(const Screen& screen, std::uint64_t nowMs,
                                           std::uint32_t limitMs) {
  std::uint64_t wait = limitMs;
  // The extra 1 lands just past the turn: at 300 ms the wait is 267 - 33 + 1 = 235, ending at 535,
  // after the turn at 534.
  if (CursorShown(screen)) wait = std::min(wait, kCursorBlinkMs - nowMs % kCursorBlinkMs + 1);
  return static_cast<std::uint32_t>(wait);
}

bool ShownScreen::Changed(const Screen& screen, const ScreenMoment& moment) const {
  if (!shown_ || screen.version != version_ || screen.mode != mode_ ||
      moment.cursorOn != moment_.cursorOn)
    return true;
  if (screen.mode != VideoMode::Text) return false;
  if (screen.textRow != cursorRow_ || screen.textColumn != cursorColumn_) return true;
  // The cells are searched for blinking ones only when the blink phase has turned.
  return moment.blinkVisible != moment_.blinkVisible && HasBlinkingCharacters(screen);
}

void ShownScreen::Shown(const Screen& screen, const ScreenMoment& moment) {
  shown_ = true;
  version_ = screen.version;
  mode_ = screen.mode;
  moment_ = moment;
  cursorRow_ = screen.textRow;
  cursorColumn_ = screen.textColumn;
}

}  // namespace kubrant::platform

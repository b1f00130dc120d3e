#pragma once
// The help viewer: 24 pages, A to X, shown full-screen in the 80-column text mode over the
// graphics work screen, with paging, jumps by letter and the user's manual one key away.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::help {

inline constexpr int kPageRows = 23;  // rows 1..23 hold the page
inline constexpr std::size_t kPageCells = platform::Screen::kTextColumns * kPageRows;  // 1840
inline constexpr unsigned char kRunMark = 0xA8;  // 0xA8, count, ";", character

// Shows page state.settings.helpPageNumber until Esc; the caller sets the page first. Returns
// with the graphics screen as it was, typed-ahead keys discarded and state.commandCode 0, so
// the caller does not act on the Esc that closed help.
void ShowHelp(ProgramState& state, platform::Platform& platform);
// ShowHelp on `page`: what F1 does in every menu and in the editing screen.
inline void ShowHelpPage(ProgramState& state, platform::Platform& platform, int page) {
  state.settings.helpPageNumber = static_cast<std::int16_t>(page);
  ShowHelp(state, platform);
}

// The page text with every run replaced by its copies, at most `limit` characters of it (the
// rest could never be shown). Incomplete runs (no ";" or no character after it) are dropped.
std::string ExpandPage(std::string_view text, std::size_t limit = kPageCells);

// Draws the current page and the two bottom lines on the text screen.
void DrawHelpPage(const ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::help

// The entry field keeps its characters in a buffer that always equals what its cells show; the
// block cursor is the highlight bar one cell wide, laid over the cell with Xor. Every change to
// the cells takes the cursor off first and puts it back afterwards, so the Xor never lands on a
// half-drawn cell.

#include "kubrant/toolkit/text_entry.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "kubrant/model/background.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/toolkit/platform/ascii.h"
#include "kubrant/toolkit/platform/font.h"
#include "kubrant/toolkit/platform/key_codes.h"

namespace kubrant::toolkit {
namespace {

// Characters of DOS file names, plus the drive colon and the backslash of a path.
bool Accepted(char ch, int mode) {
  const auto c = static_cast<unsigned char>(ch);
  if (c == '\\' || c == ':') return mode == kEntryPath;
  return c == '!' || (c >= '#' && c <= ')') || c == '-' || (c >= '0' && c <= '9') ||
         (c >= '@' && c <= 'Z') || c == '_' || c == '`' || c == '{' || c == '}' || c == '~';
}

// A cell whose glyph has no pixels reads back as nothing.
bool BlankCell(char ch) {
  const auto glyph = platform::Glyph8x8(static_cast<std::uint8_t>(ch));
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t bits) { return bits == 0; });
}

std::string Upper(std::string key) {
  // Only a typed character changes; an extended key's scan code is left alone, or Ctrl-Left
  // (scan code 115, "s") would become Del (83, "S").
  if (key.size() == 1) key[0] = platform::AsciiUpper(key[0]);
  return key;
}

}  // namespace

void EditText(ProgramState& state, platform::Platform& platform, int row, int col,
              std::string& text, int& mode, int shownWidth) {
  // The field holds the whole text; it shows as much of it as the width asked for and the
  // screen's right edge allow, and scrolls the rest into view as the cursor moves, so a text
  // longer than the field is never cut.
  std::string cells = text;
  const int capacity = static_cast<int>(cells.size());
  const int room = std::max(kCellColumns + 1 - col, 0);
  const int shown = std::min({capacity, shownWidth > 0 ? shownWidth : capacity, room});
  const int last = capacity - 1;
  int p = 0;       // the cursor's place in the text
  int offset = 0;  // the place of the text shown in the field's first cell
  auto show = [&] {
    if (shown > 0)
      platform.WriteTextAt(
          row, col,
          cells.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(shown)));
  };
  auto cursor = [&] {
    if (shown > 0) ToggleHighlight(state, platform, row, col + p - offset, 1);
  };
  // Scrolls the field so that the cursor's place is shown; true when it moved.
  auto follow = [&] {
    const int before = offset;
    if (p < offset) offset = p;
    if (p >= offset + shown) offset = p - shown + 1;
    return offset != before;
  };
  // Removes the character at place at and closes the gap with a blank at the end.
  auto remove = [&](int at) {
    cells.erase(static_cast<std::size_t>(at), 1);
    cells.push_back(' ');
  };

  show();
  cursor();
  for (;;) {
    std::string key;
    while (key.empty()) key = platform.ReadKey();
    key = Upper(std::move(key));

    if (key == "\r") {
      cursor();
      std::string result;
      for (const char ch : cells) {
        if (!BlankCell(ch)) result.push_back(ch);
      }
      text = std::move(result);
      return;
    }
    if (key == "\x1b") {
      mode = kEntryCancelled;
      return;
    }
    if (shown == 0) continue;
    if (key == platform::ExtendedKey(platform::scan::F(5))) {
      model::CycleBackground(state, platform);
      continue;
    }

    int newP = p;
    bool edit = false;
    if (key == platform::ExtendedKey(platform::scan::kLeft)) {
      newP = std::max(p - 1, 0);
    } else if (key == platform::ExtendedKey(platform::scan::kRight)) {
      newP = std::min(p + 1, last);
    } else if (key == platform::ExtendedKey(platform::scan::kHome)) {
      newP = 0;
    } else if (key == platform::ExtendedKey(platform::scan::kEnd)) {
      newP = last;
    } else if (key == platform::ExtendedKey(platform::scan::kDel)) {
      edit = true;
    } else if (key == "\b") {
      if (p == 0) continue;
      newP = p - 1;
      edit = true;
    } else if (key.size() == 1 && Accepted(key[0], mode)) {
      cursor();
      cells[static_cast<std::size_t>(p)] = key[0];
      platform.WriteTextAt(row, col + p - offset, key);
      p = std::min(p + 1, last);
      if (follow()) show();
      cursor();
      continue;
    } else {
      continue;
    }

    cursor();
    p = newP;
    if (edit) remove(p);
    if (follow() || edit) show();
    cursor();
  }
}

}  // namespace kubrant::toolkit

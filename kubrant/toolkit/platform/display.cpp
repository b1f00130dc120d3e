// The display operations of Platform: modes, palette, lines, boxes, points, image buffers,
// the drawing-command language and text in both modes. Everything works on Screen, which the
// frontends present; each change bumps Screen::version.

#include <algorithm>
#include <bit>
#include <cstring>

#include "kubrant/toolkit/platform/draw_interpreter.h"
#include "kubrant/toolkit/platform/font.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::platform {

static_assert(std::endian::native == std::endian::little,
              "the image-buffer conversion packs eight pixels into one little-endian word");

namespace {

constexpr int kGraphicsColumns = Screen::kWidth / 8;
constexpr int kPenHomeX = Screen::kWidth / 2;
constexpr int kPenHomeY = Screen::kHeight / 2;

bool OnScreen(int x, int y) {
  return x >= 0 && x < Screen::kWidth && y >= 0 && y < Screen::kHeight;
}

void CheckColour(int colour, const char* place) {
  if (colour < 0 || colour > 15) Raise(kErrorInvalidArgument, place);
}

int Columns(const Screen& screen) {
  return screen.mode == VideoMode::Graphics ? kGraphicsColumns : Screen::kTextColumns;
}

std::uint8_t TextAttribute(const Screen& screen) {
  // Foreground 16..31 blinks; the background has eight colours.
  return static_cast<std::uint8_t>((screen.textForeground & 15) |
                                   ((screen.textBackground & 7) << 4) |
                                   ((screen.textForeground & 16) << 3));
}

// Each byte of Spread(b) is 0 or 1: byte i holds bit 7 - i of b, so pixel i of a plane slice.
constexpr std::array<std::uint64_t, 256> MakeSpread() {
  std::array<std::uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
      if ((b >> (7 - i)) & 1) v |= std::uint64_t{1} << (8 * i);
    }
    t[static_cast<std::size_t>(b)] = v;
  }
  return t;
}
constexpr std::array<std::uint64_t, 256> kSpread = MakeSpread();

// Bit k of eight pixels (byte i = pixel i) as one plane byte, pixel 0 in bit 7. Multiplying by
// this constant moves byte i's low bit to bit 63 - i without carries.
std::uint8_t GatherPlane(std::uint64_t eightPixels, int k) {
  const std::uint64_t bits = (eightPixels >> k) & 0x0101010101010101ULL;
  return static_cast<std::uint8_t>((bits * 0x8040201008040201ULL) >> 56);
}

// Lays the first `count` (1..8) of eight pixels on row y from x on (byte i of `eight` is pixel
// x + i), replacing or Xor-ing what is there, and only those inside the clip. Always inlined: the
// view repair puts many small pictures inside clips, and a call per slice shows in an edit's time.
[[gnu::always_inline]] inline void PutEightClipped(Screen& screen, int x, int y,
                                                   std::uint64_t eight, int count, RasterOp op) {
  const Screen::Clip& clip = screen.clip;
  if (y < clip.top || y > clip.bottom) return;
  const int from = std::max(clip.left - x, 0);
  const int to = std::min(clip.right - x + 1, count);
  for (int i = from; i < to; ++i) {
    const auto v = static_cast<std::uint8_t>(eight >> (8 * i));
    std::uint8_t& pixel = screen.Pixel(x + i, y);
    pixel = op == RasterOp::Replace ? v : static_cast<std::uint8_t>(pixel ^ v);
  }
}

// A glyph's set pixels in the ink and its clear ones in colour 0 (Replace), or its set pixels
// Xor-ed with the ink and the rest left as they are (Xor).
void PutGlyph(Screen& screen, int row, int column, std::uint8_t ch, std::uint8_t ink, RasterOp op) {
  const auto glyph = Glyph8x8(ch);
  const int x = 8 * (column - 1);
  const int top = 8 * (row - 1);
  const Screen::Clip& clip = screen.clip;
  const bool wholeRows = x >= clip.left && x + 7 <= clip.right;
  for (int gy = 0; gy < 8; ++gy) {
    std::uint64_t v = kSpread[glyph[static_cast<std::size_t>(gy)]] * ink;
    const int y = top + gy;
    if (!wholeRows || y < clip.top || y > clip.bottom) {
      PutEightClipped(screen, x, y, v, 8, op);
      continue;
    }
    std::uint8_t* p = &screen.Pixel(x, y);
    if (op == RasterOp::Xor) {
      std::uint64_t under;
      std::memcpy(&under, p, 8);
      v ^= under;
    }
    std::memcpy(p, &v, 8);
  }
}

// PutImage inside a narrowed clip: the same pixels as the whole picture gives, inside the clip
// only. `in` is the first plane row of a checked picture w x h.
void PutImageClipped(Screen& screen, int x, int y, int w, int h, const std::uint8_t* in,
                     RasterOp op) {
  const Screen::Clip& clip = screen.clip;
  const int slice = (w + 7) / 8;
  const int firstRow = std::max(clip.top - y, 0);
  const int lastRow = std::min(clip.bottom - y, h - 1);
  const int firstColumn = std::max(clip.left - x, 0);
  const int lastColumn = std::min(clip.right - x, w - 1);
  if (firstColumn > lastColumn) return;
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::uint8_t* p3 = in + static_cast<std::ptrdiff_t>(row) * 4 * slice;
    const std::uint8_t* p2 = p3 + slice;
    const std::uint8_t* p1 = p3 + 2 * slice;
    const std::uint8_t* p0 = p3 + 3 * slice;
    for (int k = firstColumn / 8; k <= lastColumn / 8; ++k) {
      const std::uint64_t eight =
          kSpread[p0[k]] | (kSpread[p1[k]] << 1) | (kSpread[p2[k]] << 2) | (kSpread[p3[k]] << 3);
      PutEightClipped(screen, x + 8 * k, y + row, eight, std::min(8, w - 8 * k), op);
    }
  }
}

// Fills the part of the box x1..x2, y1..y2 (x1 <= x2, y1 <= y2) inside the clip.
void FillClipped(Screen& screen, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const Screen::Clip& clip = screen.clip;
  const int left = std::max(x1, clip.left);
  const int right = std::min(x2, clip.right);
  const int top = std::max(y1, clip.top);
  const int bottom = std::min(y2, clip.bottom);
  if (left > right) return;
  for (int y = top; y <= bottom; ++y) {
    std::memset(&screen.Pixel(left, y), colour, static_cast<std::size_t>(right - left + 1));
  }
}

void ScrollUp(Screen& screen) {
  if (screen.mode == VideoMode::Graphics) {
    constexpr std::size_t kLine = 8 * Screen::kWidth;
    std::memmove(screen.pixels.data(), screen.pixels.data() + kLine, screen.pixels.size() - kLine);
    std::fill(screen.pixels.end() - kLine, screen.pixels.end(), std::uint8_t{0});
  } else {
    std::move(screen.cells.begin() + Screen::kTextColumns, screen.cells.end(),
              screen.cells.begin());
    std::fill(screen.cells.end() - Screen::kTextColumns, screen.cells.end(),
              TextCell{' ', TextAttribute(screen)});
  }
}

void NewLine(Screen& screen) {
  screen.textColumn = 1;
  if (++screen.textRow > Screen::kTextRows) {
    ScrollUp(screen);
    screen.textRow = Screen::kTextRows;
  }
}

// Writes at the text position. After the last column the position stays one past it, and the
// next character wraps, so filling the bottom line never scrolls the screen.
void PutText(Screen& screen, std::string_view text) {
  const int columns = Columns(screen);
  const std::uint8_t attribute = TextAttribute(screen);
  for (const char c : text) {
    if (screen.textColumn > columns) NewLine(screen);
    const auto ch = static_cast<std::uint8_t>(c);
    if (screen.mode == VideoMode::Graphics) {
      // The graphics mode's text is always white on colour 0.
      PutGlyph(screen, screen.textRow, screen.textColumn, ch, 15, RasterOp::Replace);
    } else {
      screen.Cell(screen.textRow, screen.textColumn) = TextCell{ch, attribute};
    }
    ++screen.textColumn;
  }
}

void CheckCell(const Screen& screen, int row, int column, const char* place) {
  if (row < 1 || row > Screen::kTextRows || column < 1 || column > Columns(screen)) {
    Raise(kErrorInvalidArgument, place);
  }
}

}  // namespace

// --- modes and palette ----------------------------------------------------------------------

void Platform::SetGraphicsMode() {
  screen_.mode = VideoMode::Graphics;
  screen_.pixels.fill(0);
  screen_.palette = kStandardPalette;
  screen_.border = 0;
  screen_.textRow = 1;
  screen_.textColumn = 1;
  screen_.textCursorVisible = true;
  draw_->Reset();
  penX_ = kPenHomeX;
  penY_ = kPenHomeY;
  Changed();
}

void Platform::SetTextMode() {
  screen_.mode = VideoMode::Text;
  screen_.textForeground = 7;
  screen_.textBackground = 0;
  screen_.cells.fill(TextCell{' ', 0x07});
  screen_.palette = kStandardPalette;
  screen_.border = 0;
  screen_.textRow = 1;
  screen_.textColumn = 1;
  screen_.textCursorVisible = true;
  Changed();
}

void Platform::SetPaletteRegister(int reg, int value) {
  if (reg < 0 || reg > 15 || value < 0 || value > 63)
    Raise(kErrorInvalidArgument, "SetPaletteRegister");
  screen_.palette[static_cast<std::size_t>(reg)] = static_cast<std::uint8_t>(value);
  if (reg == 0) screen_.border = static_cast<std::uint8_t>(value);
  Changed();
}

void Platform::ClearScreen() {
  if (screen_.mode == VideoMode::Graphics) {
    FillClipped(screen_, 0, 0, Screen::kWidth - 1, Screen::kHeight - 1, 0);
  } else {
    screen_.cells.fill(TextCell{' ', TextAttribute(screen_)});
  }
  screen_.textRow = 1;
  screen_.textColumn = 1;
  Changed();
}

// --- graphics -------------------------------------------------------------------------------

void Platform::DrawLine(int x1, int y1, int x2, int y2, int colour) {
  CheckColour(colour, "DrawLine");
  PlotLine(screen_, x1, y1, x2, y2, static_cast<std::uint8_t>(colour));
  penX_ = x2;
  penY_ = y2;
  Changed();
}

void Platform::DrawBox(int x1, int y1, int x2, int y2, int colour) {
  CheckColour(colour, "DrawBox");
  const auto c = static_cast<std::uint8_t>(colour);
  PlotLine(screen_, x1, y1, x2, y1, c);
  PlotLine(screen_, x1, y2, x2, y2, c);
  PlotLine(screen_, x1, y1, x1, y2, c);
  PlotLine(screen_, x2, y1, x2, y2, c);
  Changed();
}

void Platform::FillBox(int x1, int y1, int x2, int y2, int colour) {
  CheckColour(colour, "FillBox");
  FillClipped(screen_, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
              static_cast<std::uint8_t>(colour));
  Changed();
}

void Platform::SetPixel(int x, int y, int colour) {
  penX_ = x;
  penY_ = y;
  // Off the screen only the pen moves, so SetPixel(x, y, ReadPixel(x, y)) (colour -1 there)
  // is always a plain pen move.
  if (!OnScreen(x, y)) return;
  CheckColour(colour, "SetPixel");
  if (screen_.clip.Holds(x, y) && screen_.Pixel(x, y) != colour) {
    screen_.Pixel(x, y) = static_cast<std::uint8_t>(colour);
    Changed();
  }
}

int Platform::ReadPixel(int x, int y) const { return OnScreen(x, y) ? screen_.Pixel(x, y) : -1; }

void Platform::MovePen(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void Platform::SetClip(int x1, int y1, int x2, int y2) {
  Screen::Clip clip;
  clip.left = std::max(std::min(x1, x2), 0);
  clip.right = std::min(std::max(x1, x2), Screen::kWidth - 1);
  clip.top = std::max(std::min(y1, y2), 0);
  clip.bottom = std::min(std::max(y1, y2), Screen::kHeight - 1);
  // A rectangle wholly off the screen lets nothing through.
  if (clip.left > clip.right || clip.top > clip.bottom) clip = {0, 0, -1, -1};
  screen_.clip = clip;
}

void Platform::ResetClip() { screen_.clip = Screen::Clip{}; }

void Platform::DrawCommands(std::string_view commands) {
  try {
    draw_->Run(commands, screen_, penX_, penY_);
  } catch (...) {
    Changed();  // what was drawn before the fault stays
    throw;
  }
  Changed();
}

// --- image buffers --------------------------------------------------------------------------

void Platform::SaveRect(int x1, int y1, int x2, int y2, ImageBuffer& buffer) {
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  if (!OnScreen(left, top) || !OnScreen(right, bottom)) Raise(kErrorInvalidArgument, "SaveRect");
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  if (ImageBuffer::WordsFor(w, h) > buffer.CapacityWords())
    Raise(kErrorInvalidArgument, "SaveRect");
  buffer.SetWidth(w);
  buffer.SetHeight(h);
  const int slice = (w + 7) / 8;
  std::uint8_t* out = buffer.Bytes().data() + 4;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* src = &screen_.Pixel(left, y);
    for (int k = 0; k < slice; ++k) {
      std::uint64_t eight = 0;
      if (8 * k + 8 <= w) {
        std::memcpy(&eight, src + 8 * k, 8);
      } else {
        std::memcpy(&eight, src + 8 * k, static_cast<std::size_t>(w - 8 * k));
      }
      for (int plane = 3; plane >= 0; --plane) {
        out[(3 - plane) * slice + k] = GatherPlane(eight, plane);
      }
    }
    out += 4 * slice;
  }
}

void Platform::PutImage(int x, int y, const ImageBuffer& buffer, RasterOp op) {
  const auto bytes = buffer.Bytes();
  if (bytes.size() < 4) Raise(kErrorInvalidArgument, "PutImage");
  const int w = buffer.Width();
  const int h = buffer.Height();
  if (x < 0 || y < 0 || x + w - 1 >= Screen::kWidth || y + h - 1 >= Screen::kHeight) {
    Raise(kErrorInvalidArgument, "PutImage");
  }
  // The rows are read with the slice length of the width now stored, however they were written.
  const int slice = (w + 7) / 8;
  if (4 + static_cast<std::size_t>(h) * 4 * static_cast<std::size_t>(slice) > bytes.size()) {
    Raise(kErrorInvalidArgument, "PutImage");
  }
  const std::uint8_t* in = bytes.data() + 4;
  const int whole = w / 8;
  const int rest = w % 8;
  if (!screen_.clip.Whole()) {
    PutImageClipped(screen_, x, y, w, h, in, op);
    Changed();
    return;
  }
  for (int row = 0; row < h; ++row, in += 4 * slice) {
    std::uint8_t* dst = &screen_.Pixel(x, y + row);
    const std::uint8_t* p3 = in;
    const std::uint8_t* p2 = in + slice;
    const std::uint8_t* p1 = in + 2 * slice;
    const std::uint8_t* p0 = in + 3 * slice;
    auto eight = [&](int k) {
      return kSpread[p0[k]] | (kSpread[p1[k]] << 1) | (kSpread[p2[k]] << 2) | (kSpread[p3[k]] << 3);
    };
    if (op == RasterOp::Replace) {
      for (int k = 0; k < whole; ++k) {
        const std::uint64_t v = eight(k);
        std::memcpy(dst + 8 * k, &v, 8);
      }
      if (rest != 0) {
        const std::uint64_t v = eight(whole);
        std::memcpy(dst + 8 * whole, &v, static_cast<std::size_t>(rest));
      }
    } else {
      for (int k = 0; k < whole; ++k) {
        std::uint64_t v;
        std::memcpy(&v, dst + 8 * k, 8);
        v ^= eight(k);
        std::memcpy(dst + 8 * k, &v, 8);
      }
      if (rest != 0) {
        std::uint64_t v = 0;
        std::memcpy(&v, dst + 8 * whole, static_cast<std::size_t>(rest));
        v ^= eight(whole);
        std::memcpy(dst + 8 * whole, &v, static_cast<std::size_t>(rest));
      }
    }
  }
  Changed();
}

// --- text -----------------------------------------------------------------------------------

void Platform::SetTextColour(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    Raise(kErrorInvalidArgument, "SetTextColour");
  }
  screen_.textForeground = static_cast<std::uint8_t>(foreground);
  screen_.textBackground = static_cast<std::uint8_t>(background);
}

void Platform::WriteTextAt(int row, int column, std::string_view text) {
  CheckCell(screen_, row, column, "WriteTextAt");
  screen_.textRow = row;
  screen_.textColumn = column;
  PutText(screen_, text);
  Changed();
}

void Platform::WriteLine(std::string_view text) {
  PutText(screen_, text);
  NewLine(screen_);
  Changed();
}

void Platform::HideTextCursor() {
  screen_.textCursorVisible = false;
  Changed();
}

void Platform::WriteCharsAt(int row, int column, std::string_view text, int attribute) {
  CheckCell(screen_, row, column, "WriteCharsAt");
  if (attribute < 0 || attribute > 255) Raise(kErrorInvalidArgument, "WriteCharsAt");
  const int columns = Columns(screen_);
  const bool xorInk = (attribute & 0x80) != 0;
  const auto ink = static_cast<std::uint8_t>(attribute & 0x0F);
  int r = row;
  int c = column;
  for (const char ch : text) {
    if (c > columns) {
      c = 1;
      if (++r > Screen::kTextRows) break;  // nothing is written beyond the last cell
    }
    const auto code = static_cast<std::uint8_t>(ch);
    if (screen_.mode == VideoMode::Text) {  // the attribute byte as it stands
      screen_.Cell(r, c) = TextCell{code, static_cast<std::uint8_t>(attribute)};
    } else {
      PutGlyph(screen_, r, c, code, ink, xorInk ? RasterOp::Xor : RasterOp::Replace);
    }
    ++c;
  }
  Changed();
}

}  // namespace kubrant::platform

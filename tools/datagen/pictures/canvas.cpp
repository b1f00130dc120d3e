/*
 * Sets up an off-screen display and draws buttons, text, title strips and blocks on it. The
 * constructor loads the colour and shape tables that block drawing uses, then blanks the screen.
 * All drawing lands on that one screen and stays until Clear, so a picture must be finished before
 * Save copies its rectangle out.
 */
#include "tools/datagen/pictures/canvas.h"

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/shape_tables.h"
#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/font.h"

namespace kubrant::datagen::pictures {
namespace {

// KUBRANT.DT2 read as the editor reads it at start-up.
void LoadShapeTables(platform::Platform& p, model::ShapeTables& t) {
  const std::string name = p.DataFileName("KUBRANT.DT2");
  // Checked before opening, so a missing file raises an error that names it without the folder.
  if (p.FindFirst(name).empty()) platform::Raise(platform::kErrorFileNotFound, "KUBRANT.DT2");
  p.OpenInput(name, 1);
  model::ReadShapeTables(p, 1, t);
  p.Close(1);
}

}  // namespace

Canvas::Canvas(const std::string& dataFolder) {
  settings_.video = "headless";
  settings_.dataFolder = dataFolder;
  // The platform is built on a reference to this frontend, so the frontend must come first.
  frontend_ = std::make_unique<platform::HeadlessFrontend>(settings_);
  platform_ = std::make_unique<platform::Platform>(*frontend_, settings_);
  state_ = std::make_unique<ProgramState>();
  model::BuildColourTables(state_->colours);
  LoadShapeTables(*platform_, state_->shapes);
  Clear();
}

void Canvas::Clear() {
  platform_->SetGraphicsMode();
  platform_->SetPaletteRegister(11, 0);  // colour 11 shows black, as in the editor
  platform_->ClearScreen();
}

void Canvas::ButtonAt(int x1, int y1, int x2, int y2) {
  platform::Platform& p = *platform_;
  p.FillBox(x1, y1, x2, y2, 7);
  p.DrawLine(x1, y1, x2, y1, 15);
  p.DrawLine(x2, y1, x2, y2, 15);
  // The dark left edge starts one pixel down and the dark bottom edge stops one pixel short,
  // leaving the top-left and bottom-right corners light.
  p.DrawLine(x1, y1 + 1, x1, y2, 8);
  p.DrawLine(x1, y2, x2 - 1, y2, 8);
}

void Canvas::TextAt(int x, int y, std::string_view text, int colour, int advance) {
  for (const char ch : text) {
    const auto rows = platform::Glyph8x8(static_cast<std::uint8_t>(ch));
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        // Bit 7 of a row is its leftmost pixel.
        if ((rows[static_cast<std::size_t>(r)] >> (7 - c)) & 1)
          platform_->SetPixel(x + c, y + r, colour);
      }
    }
    x += advance;
  }
}

void Canvas::TextCentred(int cx, int y, std::string_view text, int colour, int advance) {
  // A character's ink is seven columns wide; the eighth is the gap to the next.
  const int width = advance * (static_cast<int>(text.size()) - 1) + 7;
  // Three characters at advance 7 are 7 * 2 + 7 = 21 pixels wide and start at cx - 10.
  TextAt(cx - width / 2, y, text, colour, advance);
}

void Canvas::TitleBar(int row, int c1, int c2, int col, std::string_view text, int fg, int bg) {
  // Cells count from 1 and both ends are included: row 12, columns 14 to 27 fill pixels (104, 88)
  // to (215, 95).
  platform_->FillBox(8 * (c1 - 1), 8 * (row - 1), 8 * c2 - 1, 8 * row - 1, bg);
  // One pixel down: the strip's top row is the box's outline, and capitals leave their
  // eighth row empty.
  TextAt(8 * (col - 1), 8 * (row - 1) + 1, text, fg);
}

void Canvas::Block(int px, int py, int blockCode, int blockColour) {
  model::DrawBlockAt(*state_, *platform_, px, py, blockCode, blockColour);
}

platform::ImageBuffer Canvas::Save(int x1, int y1, int x2, int y2, std::size_t capacityWords) {
  platform::ImageBuffer buffer(capacityWords);
  platform_->SaveRect(x1, y1, x2, y2, buffer);
  return buffer;
}

}  // namespace kubrant::datagen::pictures

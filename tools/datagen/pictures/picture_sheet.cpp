#include "tools/datagen/pictures/picture_sheet.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "kubrant/files/file_menu.h"
#include "kubrant/model/background.h"
#include "kubrant/model/block_drawing.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/model/panels.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/toolkit/platform/snapshot.h"
#include "kubrant/transforms/range_marking.h"
#include "tools/datagen/pictures/scene.h"

namespace kubrant::datagen::pictures {
namespace {

using model::Picture;
using platform::RasterOp;

constexpr int kScale = 2;
constexpr int kColumns = 4;
constexpr int kGap = 8;

struct Scene {
  Canvas& canvas;
  ProgramState& state;
  platform::Platform& p;

  const platform::ImageBuffer& Pic(Picture n) { return state.pictures[n]; }

  // Picture n where the editor shows it.
  void Show(Picture n) {
    const pictures::Place at = DrawingPlace(n);
    p.PutImage(at.x, at.y, Pic(n), RasterOp::Replace);
  }

  void Start(int background) {
    canvas.Clear();
    // The highlight bar is made by its first toggle, on a screen that is cleared afterwards.
    state.highlightBarMade = false;
    toolkit::ToggleHighlight(state, p, 0, 0, 0);
    p.ClearScreen();
    state.BackgroundColour = static_cast<std::int16_t>(background);
    model::ApplyBackground(state, p);
  }

  void Place(int x, int y, int z, int code, int colour) {
    if (model::CellAt(state.model, x, y, z).blockCode == 0) model::AddCounts(state.model, x, y, z);
    model::SetCell(state.model, x, y, z, static_cast<std::int16_t>(code),
                   static_cast<std::int16_t>(colour));
  }

  // The editing screen with a small model and the cursor on it.
  void Editing(int cx, int cy, int cz) {
    Start(7);
    model::ClearModel(state.model);
    for (int x = 3; x <= 8; ++x) {
      for (int z = 2; z <= 5; ++z) Place(x, 0, z, 1, model::FirstColour(11));
    }
    for (int y = 1; y <= 3; ++y) {
      Place(3, y, 5, 1, model::FirstColour(17));
      Place(8, y, 5, 1, model::FirstColour(17));
    }
    for (int x = 3; x <= 8; ++x) Place(x, 4, 5, 1, model::FirstColour(19));
    const char* word = "BLOCKS";
    for (int i = 0; i < 6; ++i) Place(10 + i, 0, 1, 1000 + 118 + word[i], model::FirstColour(7));
    Place(5, 5, 5, kPyramid, model::FirstColour(17));
    Place(6, 5, 5, kPyramid, model::FirstColour(17));
    state.cursor = {static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy),
                    static_cast<std::int16_t>(cz)};
    model::RedrawAll(state, p);
    model::ToggleCursor(state, p);
    model::ShowCellUnderCursor(state, p);
    model::ShowCoordinates(state, p);
  }

  void Label(std::string_view text, int row, int col, int fg) {
    toolkit::WriteLabel(p, text, row, col, fg, 7);
  }

  void Disable(int c1, int c2, int row) {
    platform::ImageBuffer scratch(2 + 2 * 8 * 13);
    p.SaveRect(8 * (c1 - 1), 8 * (row - 1), 8 * c2 - 2, 8 * (row - 1) + 7, scratch);
    p.PutImage(8 * (c1 - 1) + 1, 8 * (row - 1), scratch, RasterOp::Xor);
    p.PutImage(8 * (c1 - 1) + 2, 8 * (row - 1), scratch, RasterOp::Xor);
  }

  void MarkBox(int x1, int x2, int y1, int y2, int z1, int z2) {
    for (int z = z1; z <= z2; ++z) {
      for (int x = x1; x <= x2; ++x) {
        const bool empty = model::CountColumn(state.model, x, z) == 0;
        p.PutImage(model::ProjectX(x, 0, z), model::ProjectY(x, 0, z) - 12,
                   Pic(empty ? Picture::FloorCursorEmpty : Picture::FloorCursorOccupied),
                   RasterOp::Xor);
        for (int y = y1; y <= y2; ++y) {
          const int px = model::ProjectX(x, y, z);
          const int py = model::ProjectY(x, y, z);
          if (py - 14 >= 0) {
            p.PutImage(px - 1, py - 14, Pic(Picture::RangeMarker), RasterOp::Xor);
          } else {
            p.PutImage(px - 1, py - 13, Pic(Picture::RangeMarkerTop), RasterOp::Xor);
          }
        }
        p.PutImage(2 * x + 1, 58 - 2 * z, Pic(Picture::MiniMapCursor), RasterOp::Xor);
      }
    }
    for (int x = x1; x <= x2; ++x) {
      for (int y = y1; y <= y2; ++y)
        p.PutImage(2 * x + 1, 21 - 2 * y, Pic(Picture::MiniMapCursor), RasterOp::Xor);
    }
    for (int z = z1; z <= z2; ++z) {
      for (int y = y1; y <= y2; ++y)
        p.PutImage(2 * z + 38, 21 - 2 * y, Pic(Picture::MiniMapCursor), RasterOp::Xor);
    }
  }

  // The menus the program draws as panels, drawn by the program's own code: the range menu, and
  // the file menu behind one of its dialogs on the editing screen.
  void RangeMenu() { transforms::DrawRangeMenuPanel(p); }
  void FileDialog(Picture n) {
    Editing(9, 1, 4);
    files::DrawFileMenuPanel(p);
    Show(n);
  }
};

void Paste(std::vector<std::uint8_t>& sheet, int sheetWidth, const platform::RgbImage& image,
           int x0, int y0, int sx, int sy, int w, int h, int scale) {
  for (int y = 0; y < h * scale; ++y) {
    for (int x = 0; x < w * scale; ++x) {
      const std::size_t from =
          3 * (static_cast<std::size_t>(sy + y / scale) * image.width + (sx + x / scale));
      const std::size_t to = 3 * (static_cast<std::size_t>(y0 + y) * sheetWidth + (x0 + x));
      for (int k = 0; k < 3; ++k) sheet[to + k] = image.rgb[from + k];
    }
  }
}

}  // namespace

void WritePictureSheet(Canvas& canvas, const PictureSet& set, const std::string& path) {
  ProgramState& state = canvas.State();
  for (int n = 1; n <= model::kPictureCount; ++n) state.pictures.buffer[n] = set.picture[n];
  Scene s{canvas, state, canvas.P()};
  std::vector<platform::RgbImage> tiles;
  auto snap = [&] { tiles.push_back(platform::RenderScreen(s.p.GetScreen())); };

  // The title, with the block letters the title sequence writes on it.
  s.Start(3);
  s.Show(Picture::Title);
  toolkit::WriteBlockText(state, s.p, 6, 7, 132, "Press any key");
  snap();

  s.Editing(15, 0, 12);
  snap();

  s.Editing(5, 0, 3);
  s.Show(Picture::MainMenu);
  toolkit::ToggleHighlight(state, s.p, 5, 3, 20);
  snap();

  s.Editing(5, 0, 3);
  s.Show(Picture::ShapePicker);
  snap();

  s.Editing(11, 0, 1);
  s.Show(Picture::ColourDialog);
  model::DrawBlockAt(state, s.p, 50, 25, 1000 + 118 + 'O', 37);
  s.Label("RECOLOR BLOCK AT 3D CURSOR", 3, 12, 1);
  s.p.DrawBox(23 * 7 + 16, 34, 23 * 7 + 29, 46, 1);
  snap();

  // A marked range, the range menu and the rotate sub-menu over it.
  s.Editing(8, 2, 4);
  model::ToggleCursor(state, s.p);
  s.MarkBox(6, 8, 0, 2, 2, 4);
  snap();
  s.RangeMenu();
  s.Show(Picture::RotateMenu);
  toolkit::ToggleHighlight(state, s.p, 11, 4, 12);
  snap();

  s.Editing(8, 2, 4);
  model::ToggleCursor(state, s.p);
  s.MarkBox(6, 8, 0, 0, 2, 5);
  s.RangeMenu();
  s.Disable(3, 14, 8);
  s.Show(Picture::FlipMenu);
  toolkit::ToggleHighlight(state, s.p, 12, 4, 11);
  snap();

  s.Editing(8, 2, 4);
  model::ToggleCursor(state, s.p);
  s.MarkBox(6, 8, 0, 0, 2, 5);
  s.RangeMenu();
  s.Disable(3, 14, 8);
  s.Show(Picture::ExtrudeMenu);
  s.Disable(4, 16, 13);
  s.Disable(4, 15, 14);
  toolkit::ToggleHighlight(state, s.p, 15, 4, 13);
  snap();

  s.Editing(9, 1, 4);
  s.Show(Picture::ClearModel);
  snap();
  s.Editing(9, 1, 4);
  s.Show(Picture::Quit);
  snap();

  s.FileDialog(Picture::SaveNameDialog);
  s.p.WriteTextAt(13, 16, "NONAME  ");
  toolkit::ToggleHighlight(state, s.p, 13, 16, 1);
  snap();

  s.FileDialog(Picture::OverwriteQuestion);
  snap();

  s.FileDialog(Picture::PathDialog);
  s.p.WriteTextAt(13, 4, "C:\\MODELS                         ");
  toolkit::ToggleHighlight(state, s.p, 13, 4, 1);
  snap();

  s.FileDialog(Picture::MessageBox);
  s.Label("Saving File", 13, 14, 1);
  snap();

  s.FileDialog(Picture::ErrorBox);
  s.Label("DISK WRITE PROTECTED.", 13, 10, 4);
  snap();

  // Every glyph on a block, in a few of the colours.
  s.Start(7);
  for (int g = 1; g <= 120; ++g) {
    const int i = g - 1;
    const int colours[] = {7, 22, 5, 17, 11, 14, 2, 20};
    const int row = i / 24;
    model::DrawBlockAt(state, s.p, 12 * (i % 24) + 12, 26 + 22 * row, 1000 + 150 + g,
                       model::FirstColour(colours[row % 8]));
  }
  for (int g = 1; g <= 120; ++g) {
    const int i = g - 1;
    model::DrawBlockAt(state, s.p, 12 * (i % 24) + 12, 136 + 12 * (i / 24), 1000 + 150 + g,
                       model::FirstColour(14 + (i / 24)));
  }
  snap();

  // The pictures laid with Xor, enlarged: each over the background and over a block at the place
  // the editor puts it relative to the block, and the dots over the map's grey and a dot.
  s.Start(7);
  {
    struct Small {
      Picture pic;
      int dx;  // top-left corner relative to the block's point
      int dy;
    };
    const Small small[] = {{Picture::Cursor3D, 0, -12},
                           {Picture::FloorCursorEmpty, 0, -12},
                           {Picture::FloorCursorOccupied, 0, -12},
                           {Picture::RangeMarker, -1, -14},
                           {Picture::RangeMarkerTop, -1, -13},
                           {Picture::PickerSelection, -2, -14}};
    auto zoom = [&](int sx, int sy, int w, int h, int tx, int ty, int scale) {
      for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
          s.p.FillBox(tx + scale * xx, ty + scale * yy, tx + scale * xx + scale - 1,
                      ty + scale * yy + scale - 1, s.p.ReadPixel(sx + xx, sy + yy));
        }
      }
    };
    int x = 4;
    int stage = 4;
    for (const Small& it : small) {
      const auto& b = s.Pic(it.pic);
      // Actual size along the bottom: over the background, and over a block.
      s.p.PutImage(stage, 160, b, RasterOp::Xor);
      const int px = stage + 2;
      const int py = 196;
      model::DrawBlockAt(state, s.p, px, py, 1, model::FirstColour(17));
      s.p.PutImage(px + it.dx, py + it.dy, b, RasterOp::Xor);
      zoom(stage, 160, b.Width(), b.Height(), x, 4, 2);
      zoom(px - 2, py - 16, 24, 20, x, 44, 2);
      x += 2 * 24 + 4;
      stage += 28;
    }
    // Dots on the maps' grey: the cursor dot laid with Xor on an empty and on an occupied place,
    // then the occupied and the empty dot as they are drawn, with Replace.
    s.p.FillBox(stage - 2, 158, stage + 17, 173, 7);
    s.p.PutImage(stage, 160, s.Pic(Picture::MiniMapCursor), RasterOp::Xor);
    s.p.PutImage(stage + 4, 160, s.Pic(Picture::OccupiedDot), RasterOp::Replace);
    s.p.PutImage(stage + 4, 160, s.Pic(Picture::MiniMapCursor), RasterOp::Xor);
    s.p.PutImage(stage, 166, s.Pic(Picture::OccupiedDot), RasterOp::Replace);
    s.p.PutImage(stage + 2, 166, s.Pic(Picture::OccupiedDot), RasterOp::Replace);
    s.p.PutImage(stage + 4, 166, s.Pic(Picture::EmptyDot), RasterOp::Replace);
    s.p.PutImage(stage + 6, 166, s.Pic(Picture::OccupiedDot), RasterOp::Replace);
    zoom(stage - 2, 158, 20, 16, 4, 92, 4);
  }
  snap();

  const int tileW = 320 * kScale;
  const int tileH = 200 * kScale;
  const int rows = (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns;
  const int width = kColumns * tileW + (kColumns + 1) * kGap;
  const int height = rows * tileH + (rows + 1) * kGap;
  platform::RgbImage sheet{
      width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 40)};
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const int col = static_cast<int>(i) % kColumns;
    const int row = static_cast<int>(i) / kColumns;
    Paste(sheet.rgb, width, tiles[i], kGap + col * (tileW + kGap), kGap + row * (tileH + kGap), 0,
          0, 320, 200, kScale);
  }
  platform::WritePng(sheet, path);
}

}  // namespace kubrant::datagen::pictures

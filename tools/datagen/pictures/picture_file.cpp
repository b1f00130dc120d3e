// Every picture is drawn where the editor puts it on the screen, so that the labels land on
// the text cells the editor writes to and highlights, and then saved with SaveRect into a buffer
// of its block's capacity. Pictures that are laid on the screen with Xor (cursors, markers) are
// built as sets of pixels first, because their pixels must fit together: marks of neighbouring
// cells cancel where they coincide.

#include "tools/datagen/pictures/picture_file.h"

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/glyph_images.h"
#include "kubrant/toolkit/menus.h"
#include "tools/datagen/pictures/scene.h"

namespace kubrant::datagen::pictures {

using model::Picture;
using platform::ImageBuffer;

namespace {

// Inks of the pictures laid with Xor: a pixel of colour c becomes c xor ink, always another
// colour. The picker's marker pairs its ink with a second one, so that it shows as a light and a
// dark line over any colour.
constexpr int kGlyphInk = 15;   // the opposite of every face colour
constexpr int kCursorInk = 14;  // the 3D cursor and floor cursors: yellow on the background
constexpr int kRangeInk = 12;   // range marks: light red on the background, black on grey
constexpr int kShadow = 8;      // c xor 8: the same colour, lighter or darker
constexpr int kGrey = 7;
constexpr int kBlue = 1;
constexpr int kRed = 4;
constexpr int kWhite = 15;
constexpr int kDark = 8;
constexpr int kBlack = 11;  // colour 11 shows black

std::size_t Capacity(Picture p) { return model::kPictureCapacityWords[static_cast<int>(p)]; }

// Pixels of an Xor picture, relative to its top-left corner.
using Pixels = std::set<std::pair<int, int>>;

void Toggle(Pixels& pixels, int x, int y) {
  const auto at = std::make_pair(x, y);
  if (!pixels.erase(at)) pixels.insert(at);
}

void Draw(Canvas& canvas, const Pixels& pixels, int x0, int y0, int colour) {
  for (const auto& [x, y] : pixels) canvas.P().SetPixel(x0 + x, y0 + y, colour);
}

ImageBuffer SavePixels(Canvas& canvas, Picture p, const std::vector<std::pair<Pixels, int>>& inks,
                       int width, int height) {
  canvas.Clear();
  for (const auto& [pixels, colour] : inks) Draw(canvas, pixels, 0, 0, colour);
  return canvas.Save(0, 0, width - 1, height - 1, Capacity(p));
}

// --- glyphs ------------------------------------------------------------------------------------

// Glyph g (1..94) is character g + 32; glyphs 95..120 are the symbols the character set shows for
// the control characters 1..26 (Ctrl-A..Ctrl-Z typed onto a block).
char GlyphCharacter(int g) { return static_cast<char>(g <= 94 ? g + 32 : g - 94); }

std::string DrawGlyphBlock(Canvas& canvas) {
  std::vector<ImageBuffer> glyphs;
  for (int g = 0; g < model::kGlyphPictures; ++g) {
    canvas.Clear();
    // Ink 15 turns every face colour into its opposite (15 - c), the strongest contrast the
    // sixteen colours allow over all of them.
    if (g > 0) canvas.P().WriteCharsAt(1, 1, std::string(1, GlyphCharacter(g)), kGlyphInk);
    glyphs.push_back(canvas.Save(0, 0, 7, 7, model::kGlyphWords));
  }
  std::string block(model::kGlyphBlockBytes, '\0');
  for (int g = 0; g < model::kGlyphPictures; ++g) {
    const auto bytes = glyphs[static_cast<std::size_t>(g)].Bytes();
    for (int j = 0; j < model::kGlyphWords; ++j) {
      const std::size_t to = 2 * static_cast<std::size_t>(g + model::kGlyphPictures * j);
      block[to] = static_cast<char>(bytes[2 * static_cast<std::size_t>(j)]);
      block[to + 1] = static_cast<char>(bytes[2 * static_cast<std::size_t>(j) + 1]);
    }
  }
  return block;
}

// --- cursors, markers and dots -------------------------------------------------------------------

// The 3D cursor, 16 x 13, laid at (ProjectX, ProjectY - 12): the front face of the cell (its
// corners at (0, 2) and (12, 12)) and, as far as the picture reaches, the top and the right
// side of a box behind it.
Pixels CursorPixels() {
  Pixels p;
  for (int x = 0; x <= 12; ++x) {
    p.insert({x, 2});
    p.insert({x, 12});
  }
  for (int y = 3; y <= 11; ++y) {
    p.insert({0, y});
    p.insert({12, y});
  }
  for (int x = 3; x <= 15; ++x) p.insert({x, 0});
  for (int y = 1; y <= 9; ++y) p.insert({15, y});
  for (const auto& [x, y] : {std::pair{1, 1}, {2, 1}, {13, 1}, {14, 1}, {13, 11}, {14, 10}}) {
    p.insert({x, y});
  }
  return p;
}

// A floor cursor, 16 x 13 at the same place as the 3D cursor: the floor square of the column
// (rows 7..12, its front-left corner at (0, 12)), one pixel inside its edges so that the squares of
// neighbouring columns never share a pixel. Pixels the 3D cursor also has are left out: at floor
// level both are laid on the same place and would cancel there.
Pixels FloorCursorPixels(bool occupied) {
  Pixels p;
  for (int r = 8; r <= 11; ++r) {
    const int left = 12 - r + 1;
    const int right = 12 - r + 11;
    const bool edge = r == 8 || r == 11;
    for (int x = left; x <= right; ++x) {
      if (edge || x == left || x == right || occupied) p.insert({x, r});
    }
  }
  for (const auto& at : CursorPixels()) p.erase(at);
  return p;
}

// The range-cell marker, 18 x 16 at (ProjectX - 1, ProjectY - 14): the twelve edges of the cell's
// cube, one pixel left of and below the block's own outline. The markers of a marked box are laid
// over each other with Xor; an edge inside the box or on one of its faces belongs to an even
// number of cells and cancels, so only the box's own edges stay. The corners follow the same
// rule: a cube gives only the four corners whose coordinates add up to an even number.
Pixels RangeMarkerPixels() {
  Pixels p;
  auto corner = [](int a, int b, int c) {
    return std::make_pair(12 * a + 5 * c, 15 - 10 * b - 5 * c);
  };
  for (int b = 0; b <= 1; ++b) {
    for (int c = 0; c <= 1; ++c) {
      const auto [x0, y0] = corner(0, b, c);
      for (int i = 1; i <= 11; ++i) Toggle(p, x0 + i, y0);  // along x
    }
  }
  for (int a = 0; a <= 1; ++a) {
    for (int c = 0; c <= 1; ++c) {
      const auto [x0, y0] = corner(a, 0, c);
      for (int i = 1; i <= 9; ++i) Toggle(p, x0, y0 - i);  // along y
    }
  }
  for (int a = 0; a <= 1; ++a) {
    for (int b = 0; b <= 1; ++b) {
      const auto [x0, y0] = corner(a, b, 0);
      for (int i = 1; i <= 4; ++i) Toggle(p, x0 + i, y0 - i);  // along z
    }
  }
  for (int a = 0; a <= 1; ++a) {
    for (int b = 0; b <= 1; ++b) {
      for (int c = 0; c <= 1; ++c) {
        if ((a + b + c) % 2 == 0) {
          const auto [x, y] = corner(a, b, c);
          Toggle(p, x, y);
        }
      }
    }
  }
  return p;
}

// The picker's selection marker, 24 x 17: four corner brackets around a block drawn two pixels to
// the right and fourteen below the marker's top.
Pixels PickerMarkerPixels(bool inner) {
  Pixels p;
  const int arm = 5;
  const int d = inner ? 1 : 0;
  const int right = 23 - d;
  const int bottom = 16 - d;
  for (int i = d; i < arm; ++i) {
    p.insert({i, d});
    p.insert({d, i});
    p.insert({23 - i, d});
    p.insert({right, i});
    p.insert({i, bottom});
    p.insert({d, 16 - i});
    p.insert({23 - i, bottom});
    p.insert({right, 16 - i});
  }
  return p;
}

ImageBuffer Dot(Canvas& canvas, Picture p, int colour) {
  canvas.Clear();
  canvas.P().FillBox(0, 0, 1, 1, colour);
  return canvas.Save(0, 0, 1, 1, Capacity(p));
}

// --- the floor ---------------------------------------------------------------------------------

constexpr std::string_view kEmptyMark = "C8 BR2 E3 BR2 G3 BR2 E3 BR2 G3 BR2  E3 ";

ImageBuffer DrawFloorPicture(Canvas& canvas) {
  canvas.Clear();
  platform::Platform& p = canvas.P();
  using model::ProjectX;
  using model::ProjectY;
  // The floor is the background itself, framed by a line just outside its squares; the
  // marks of the columns give it its texture.
  const int x0 = ProjectX(0, 0, 0);
  const int y0 = ProjectY(0, 0, 0);
  const int back = ProjectY(0, 0, 18);
  p.DrawLine(x0 - 1, y0 + 1, ProjectX(18, 0, 0) + 1, y0 + 1, kBlack);
  p.DrawLine(ProjectX(0, 0, 18) - 1, back - 1, ProjectX(18, 0, 18) + 1, back - 1, kBlack);
  p.DrawLine(x0 - 1, y0 + 1, ProjectX(0, 0, 18) - 1, back - 1, kBlack);
  p.DrawLine(ProjectX(18, 0, 0) + 1, y0 + 1, ProjectX(18, 0, 18) + 1, back - 1, kBlack);
  // Every column starts empty, with the mark the editor draws again when a column empties:
  // the same pen moves from the square's front-left corner, whose pixel becomes colour 0.
  for (int x = 0; x < 18; ++x) {
    for (int z = 0; z < 18; ++z) {
      p.SetPixel(ProjectX(x, 0, z), ProjectY(x, 0, z), 0);
      p.DrawCommands(kEmptyMark);
    }
  }
  return canvas.Save(0, 100, 319, 199, Capacity(Picture::Floor));
}

// --- panels and dialogs ------------------------------------------------------------------------

void Label(Canvas& canvas, std::string_view text, int row, int col, int fg) {
  toolkit::WriteLabel(canvas.P(), text, row, col, fg, kGrey);
}

ImageBuffer DrawMainMenu(Canvas& canvas) {
  canvas.Clear();
  toolkit::DrawPanel(canvas.P(), 1, 1, 22, 23);
  Label(canvas, "MAIN  MENU", 2, 7, kRed);
  struct Row {
    std::string_view name;
    std::string_view key;
  };
  // Rows 4..15, in the order the menu acts on them; each key works in the menu as well.
  const Row rows[] = {
      {"HELP", "F1"},          {"SHAPE PICKER", "F2"},     {"CLEAR MODEL", "F3"},
      {"REDRAW SCREEN", "F4"}, {"NEXT BACKGROUND", "F5"},  {"ROTATION MENU", "F6"},
      {"MARK RANGE", "F7"},    {"LAST RANGE", "SHIFT-F7"}, {"PRINT MENU", "F8"},
      {"FILE MENU", "F9"},     {"QUIT KUBRANT", "F10"},    {"EXIT MENU", "ESC"},
  };
  int row = 4;
  for (const Row& r : rows) {
    Label(canvas, r.name, row, 3, kBlue);
    Label(canvas, r.key, row, 22 - static_cast<int>(r.key.size()), kRed);
    ++row;
  }
  Label(canvas, "\x18\x19 CHOOSE  \x11\xD9 START", 17, 3, kDark);
  // A row of blocks in some of the colours, front to back so each covers the one behind.
  const int colours[] = {17, 19, 14, 12, 11, 8, 7, 20, 21};
  for (int i = 0; i < 9; ++i) {
    canvas.Block(20 + 15 * i, 172, 1, model::FirstColour(colours[i]));
  }
  return canvas.Save(0, 0, 175, 183, Capacity(Picture::MainMenu));
}

// A sub-menu of the range commands: a panel over cells (2, top)..(right, bottom), the title on
// the row under the top edge, the choices from column 4 on and the exit line.
ImageBuffer DrawSubMenu(Canvas& canvas, Picture p, int top, int right, int bottom,
                        std::string_view title, int firstChoice,
                        const std::vector<std::string_view>& choices, int exitRow,
                        std::string_view exitLine) {
  canvas.Clear();
  toolkit::DrawPanel(canvas.P(), 2, top, right, bottom);
  Label(canvas, title, top + 1, 4, kRed);
  int row = firstChoice;
  for (const std::string_view c : choices) Label(canvas, c, row++, 4, kBlue);
  Label(canvas, exitLine, exitRow, 4, kBlue);
  return canvas.Save(8, 8 * (top - 1), 8 * right - 1, 8 * bottom - 1, Capacity(p));
}

// A question box of 14 x 4 cells drawn at cells (14, 12)..(27, 15): a title strip, the question,
// the answer keys.
ImageBuffer DrawQuestion(Canvas& canvas, Picture p, std::string_view title,
                         std::string_view question) {
  canvas.Clear();
  toolkit::DrawPanel(canvas.P(), 14, 12, 27, 15);
  canvas.TitleBar(12, 14, 27, 15 + (12 - static_cast<int>(title.size())) / 2, title, kWhite, kBlue);
  canvas.P().DrawBox(104, 88, 215, 119, kBlack);
  Label(canvas, question, 13, 15 + (12 - static_cast<int>(question.size())) / 2, kBlue);
  Label(canvas, " Y=YES N=NO ", 14, 15, kRed);
  return canvas.Save(104, 88, 215, 119, Capacity(p));
}

// The box behind "Saving File" and "Loading File", written at row 13, column 14.
ImageBuffer DrawMessageBox(Canvas& canvas) {
  canvas.Clear();
  toolkit::DrawPanel(canvas.P(), 13, 12, 26, 14);
  return canvas.Save(96, 88, 207, 111, Capacity(Picture::MessageBox));
}

// The error box behind the 21-character message at row 13, column 10, with a red title strip
// that says how to go on.
ImageBuffer DrawErrorBox(Canvas& canvas) {
  canvas.Clear();
  toolkit::DrawPanel(canvas.P(), 9, 12, 31, 14);
  canvas.TitleBar(12, 9, 31, 11, "ERROR - PRESS ESC", kWhite, kRed);
  canvas.P().DrawBox(64, 88, 247, 111, kBlack);
  return canvas.Save(64, 88, 247, 111, Capacity(Picture::ErrorBox));
}

// A dialog around an entry field on row 13: a title strip on row 12 and the field's cells in
// colour 0, where the field writes its characters.
void EntryDialog(Canvas& canvas, int x1, int x2, int fieldCol, int fieldWidth,
                 std::string_view title) {
  toolkit::DrawPanel(canvas.P(), x1 / 8 + 1, 12, (x2 + 1) / 8, 14);
  canvas.TitleBar(12, x1 / 8 + 1, (x2 + 1) / 8, fieldCol, title, kWhite, kBlue);
  canvas.P().DrawBox(x1, 88, x2, 111, kBlack);
  const int fx1 = 8 * (fieldCol - 1);
  const int fx2 = fx1 + 8 * fieldWidth - 1;
  // A sunken rim one pixel outside the field.
  canvas.P().DrawLine(fx1 - 1, 95, fx2 + 1, 95, kDark);
  canvas.P().DrawLine(fx1 - 1, 95, fx1 - 1, 104, kDark);
  canvas.P().DrawLine(fx1, 104, fx2 + 1, 104, kWhite);
  canvas.P().DrawLine(fx2 + 1, 96, fx2 + 1, 104, kWhite);
  canvas.P().FillBox(fx1, 96, fx2, 103, 0);
}

ImageBuffer DrawSaveName(Canvas& canvas) {
  canvas.Clear();
  EntryDialog(canvas, 112, 207, 16, 8, "MODEL NAME");
  return canvas.Save(112, 88, 207, 111, Capacity(Picture::SaveNameDialog));
}

ImageBuffer DrawPathDialog(Canvas& canvas) {
  canvas.Clear();
  EntryDialog(canvas, 16, 303, 4, 34, "DRIVE AND DIRECTORY OF THE MODELS");
  return canvas.Save(16, 88, 303, 111, Capacity(Picture::PathDialog));
}

// The swatch of colour number n inside its box: a small block in the colour's first arrangement.
void Swatch(Canvas& canvas, int bx1, int by1, int n) {
  // The box outline stays grey: the highlight is drawn on it in blue and removed in grey.
  canvas.P().FillBox(bx1 + 1, by1 + 1, bx1 + 12, by1 + 11, kGrey);
  canvas.Block(bx1 + 2, by1 + 10, kEighthCube, model::FirstColour(n));
}

// The picker and the dialog show the same small buttons: a raised face one pixel inside the box
// the highlight is drawn on.
void Button(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.ButtonAt(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

void CancelButton(Canvas& canvas, int x1, int y1, int x2, int y2) {
  Button(canvas, x1, y1, x2, y2);
  canvas.TextCentred((x1 + x2 + 1) / 2, (y1 + y2) / 2 - 3, "ESC", kRed, 7);
}

// The arrangement button: one block shown in three of its six arrangements, overlapping.
void ArrangementButton(Canvas& canvas, int x1, int y1, int x2, int y2) {
  Button(canvas, x1, y1, x2, y2);
  const int cx = (x1 + x2) / 2;
  const int cy = (y1 + y2) / 2;
  canvas.Block(cx - 9, cy + 1, kEighthCube, model::FirstColour(17));
  canvas.Block(cx - 4, cy + 6, kEighthCube, model::FirstColour(17) + 2);
  canvas.Block(cx + 1, cy + 1, kEighthCube, model::FirstColour(17) + 4);
}

ImageBuffer DrawShapePicker(Canvas& canvas) {
  canvas.Clear();
  ProgramState& state = canvas.State();
  toolkit::DrawPanel(canvas.P(), 1, 1, 40, 13);
  CancelButton(canvas, 8, 16, 31, 30);
  // Page 0 of the group row.
  for (int c = 1; c <= 10; ++c) {
    canvas.Block(23 * (c - 1) + 39, 28, state.shapes.GroupIcon[static_cast<std::size_t>(c)], 37);
  }
  Button(canvas, 274, 12, 310, 32);
  canvas.TextCentred(292, 14, "NEXT", kBlue, 8);
  canvas.TextCentred(292, 23, "PAGE", kBlue, 8);
  // The menu button, for both colour rows.
  Button(canvas, 5, 43, 35, 63);
  canvas.TextCentred(20, 50, "MENU", kBlue, 7);
  for (int row = 2; row <= 3; ++row) {
    for (int c = 1; c <= 12; ++c)
      Swatch(canvas, 23 * (c - 1) + 39, 15 * (row - 2) + 39, 12 * (row - 2) + c);
  }
  ArrangementButton(canvas, 8, 71, 31, 93);
  // The shapes of group 1 in colour 37, and the marker on shape 1.
  const int size = state.shapes.GroupSize[1];
  for (int i = 1; i <= size; ++i) {
    canvas.Block(23 * (i - 1) + 39, 89, state.shapes.GroupShapes[1][static_cast<std::size_t>(i)],
                 37);
  }
  return canvas.Save(0, 0, 319, 103, Capacity(Picture::ShapePicker));
}

ImageBuffer DrawColourDialog(Canvas& canvas) {
  canvas.Clear();
  toolkit::DrawPanel(canvas.P(), 1, 1, 40, 9);
  CancelButton(canvas, 11, 5, 34, 19);
  ArrangementButton(canvas, 8, 22, 34, 46);
  Button(canvas, 10, 48, 33, 62);
  canvas.TextCentred(22, 52, "OK", kBlue, 8);
  // The well the sample block is drawn in, at (50, 25).
  canvas.P().DrawLine(46, 7, 71, 7, kDark);
  canvas.P().DrawLine(46, 7, 46, 28, kDark);
  canvas.P().DrawLine(47, 28, 71, 28, kWhite);
  canvas.P().DrawLine(71, 8, 71, 28, kWhite);
  for (int c = 1; c <= 12; ++c) {
    Swatch(canvas, 23 * c + 16, 34, c);
    Swatch(canvas, 23 * c + 16, 49, 12 + c);
  }
  return canvas.Save(0, 0, 319, 71, Capacity(Picture::ColourDialog));
}

}  // namespace

Place DrawingPlace(Picture picture) {
  switch (picture) {
    case Picture::Title:
    case Picture::MainMenu:
    case Picture::ShapePicker:
    case Picture::ColourDialog:
      return {0, 0};
    case Picture::Floor:
      return {0, 100};
    case Picture::MessageBox:
      return {96, 88};
    case Picture::ErrorBox:
      return {64, 88};
    case Picture::ClearModel:
    case Picture::Quit:
      return {104, 88};
    case Picture::OverwriteQuestion:
      return {104, 118};
    case Picture::SaveNameDialog:
      return {112, 88};
    case Picture::PathDialog:
      return {16, 88};
    case Picture::RotateMenu:
      return {8, 56};
    case Picture::FlipMenu:
      return {8, 64};
    case Picture::ExtrudeMenu:
      return {8, 72};
    case Picture::PickerSelection:
      return {37, 75};
    case Picture::Cursor3D:
    case Picture::FloorCursorEmpty:
    case Picture::FloorCursorOccupied:  // cell (0, 0, 0)
      return {model::ProjectX(0, 0, 0), model::ProjectY(0, 0, 0) - 12};
    case Picture::RangeMarker:
      return {model::ProjectX(0, 0, 0) - 1, model::ProjectY(0, 0, 0) - 14};
    case Picture::RangeMarkerTop:  // cell (17, 10, 17), the only row it is used on
      return {model::ProjectX(17, 10, 17) - 1, model::ProjectY(17, 10, 17) - 13};
    case Picture::MiniMapCursor:
    case Picture::OccupiedDot:
    case Picture::EmptyDot:
      return {1, 21};
  }
  return {};
}

PictureSet DrawPictures(Canvas& canvas) {
  PictureSet set;
  set.glyphBlock = DrawGlyphBlock(canvas);
  model::LoadGlyphBlock(canvas.State().glyphs, set.glyphBlock);

  auto& pic = set.picture;
  auto at = [&](Picture p) -> ImageBuffer& { return pic[static_cast<std::size_t>(p)]; };

  at(Picture::Title) = DrawTitle(canvas);

  at(Picture::Cursor3D) =
      SavePixels(canvas, Picture::Cursor3D, {{CursorPixels(), kCursorInk}}, 16, 13);
  at(Picture::FloorCursorEmpty) = SavePixels(canvas, Picture::FloorCursorEmpty,
                                             {{FloorCursorPixels(false), kCursorInk}}, 16, 13);
  at(Picture::FloorCursorOccupied) = SavePixels(canvas, Picture::FloorCursorOccupied,
                                                {{FloorCursorPixels(true), kCursorInk}}, 16, 13);
  // Laid with Xor over the grey map and the blue dots: grey shows light green, blue light red.
  at(Picture::MiniMapCursor) = Dot(canvas, Picture::MiniMapCursor, 13);
  at(Picture::OccupiedDot) = Dot(canvas, Picture::OccupiedDot, kBlue);
  at(Picture::EmptyDot) = Dot(canvas, Picture::EmptyDot, kGrey);  // the map's own grey

  at(Picture::ShapePicker) = DrawShapePicker(canvas);
  at(Picture::MainMenu) = DrawMainMenu(canvas);

  const Pixels marker = RangeMarkerPixels();
  at(Picture::RangeMarker) =
      SavePixels(canvas, Picture::RangeMarker, {{marker, kRangeInk}}, 18, 16);
  // The same marker without its first row, drawn one row lower where the first row would lie
  // above the screen.
  Pixels top;
  for (const auto& [x, y] : marker) {
    if (y >= 1) top.insert({x, y - 1});
  }
  at(Picture::RangeMarkerTop) =
      SavePixels(canvas, Picture::RangeMarkerTop, {{top, kRangeInk}}, 18, 15);

  at(Picture::MessageBox) = DrawMessageBox(canvas);
  at(Picture::RotateMenu) = DrawSubMenu(
      canvas, Picture::RotateMenu, 8, 16, 19, "ROTATE RANGE", 11,
      {"LEFT", "RIGHT", "CLOCKWISE", "ANTI-CLOCK", "UPWARD", "DOWNWARD"}, 18, "EXIT     ESC");
  at(Picture::FlipMenu) =
      DrawSubMenu(canvas, Picture::FlipMenu, 9, 16, 17, "FLIP RANGE", 12,
                  {"LEFT-RIGHT", "FRONT-BACK", "TOP-BOTTOM"}, 16, "EXIT    ESC");
  at(Picture::ExtrudeMenu) =
      DrawSubMenu(canvas, Picture::ExtrudeMenu, 10, 17, 18, "EXTRUDE RANGE", 13,
                  {"LEFT / RIGHT", "FRONT / BACK", "UP / DOWN"}, 17, "EXIT      ESC");
  at(Picture::ClearModel) = DrawQuestion(canvas, Picture::ClearModel, "CLEAR MODEL", "ERASE ALL?");
  at(Picture::Quit) = DrawQuestion(canvas, Picture::Quit, "QUIT KUBRANT", "EXIT TO DOS?");
  at(Picture::PathDialog) = DrawPathDialog(canvas);
  at(Picture::SaveNameDialog) = DrawSaveName(canvas);
  at(Picture::ErrorBox) = DrawErrorBox(canvas);
  at(Picture::OverwriteQuestion) =
      DrawQuestion(canvas, Picture::OverwriteQuestion, "FILE EXISTS", "REPLACE IT?");
  at(Picture::PickerSelection) = SavePixels(
      canvas, Picture::PickerSelection,
      {{PickerMarkerPixels(false), kWhite}, {PickerMarkerPixels(true), kShadow}}, 24, 17);
  at(Picture::ColourDialog) = DrawColourDialog(canvas);
  at(Picture::Floor) = DrawFloorPicture(canvas);

  // The picker shows its marker on shape 1, laid as the picker lays it.
  canvas.Clear();
  canvas.P().PutImage(0, 0, at(Picture::ShapePicker), platform::RasterOp::Replace);
  canvas.P().PutImage(37, 75, at(Picture::PickerSelection), platform::RasterOp::Xor);
  at(Picture::ShapePicker) = canvas.Save(0, 0, 319, 103, Capacity(Picture::ShapePicker));
  return set;
}

std::string EncodePictureFile(const PictureSet& set) {
  std::string file;
  file.reserve(model::kDt1Bytes);
  for (int n = 1; n <= model::kPictureCount; ++n) {
    const auto bytes = set.picture[static_cast<std::size_t>(n)].Bytes();
    file.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (n == 1) file += set.glyphBlock;
  }
  return file;
}

std::string GeneratePictureFile(const std::string& dataFolder) {
  Canvas canvas(dataFolder);
  return EncodePictureFile(DrawPictures(canvas));
}

}  // namespace kubrant::datagen::pictures

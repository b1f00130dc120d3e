// The pictures against what the editor writes on them and highlights over them: labels on the
// rows and columns the highlight bar covers, cells the program fills in left plain, boxes that
// the highlight is drawn on and removed from in grey, areas the program clears and redraws.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/panels.h"
#include "tests/datagen/pictures_fixture.h"

namespace kubrant::datagen::pictures {
namespace {

using model::Picture;
using testing::CellText;
using testing::Fresh;
using testing::Pic;
using testing::PixelOf;
using testing::RowText;
using testing::ScreenPixel;

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Every pixel of cells (row, c1..c2) has colour c.
bool CellsAre(Picture p, int row, int c1, int c2, int colour) {
  for (int y = 8 * (row - 1); y < 8 * row; ++y) {
    for (int x = 8 * (c1 - 1); x < 8 * c2; ++x) {
      if (ScreenPixel(p, x, y) != colour) return false;
    }
  }
  return true;
}

TEST(PictureLabelsTest, MainMenuRowsCarryTheirCommandsFromColumnThree) {
  // The highlight covers columns 3..22 of rows 4..15, in the order the menu acts on them;
  // column 22 holds the panel's edge, so a label ends in column 21.
  const std::pair<const char*, const char*> rows[] = {
      {"HELP", "F1"},          {"SHAPE PICKER", "F2"},     {"CLEAR MODEL", "F3"},
      {"REDRAW SCREEN", "F4"}, {"NEXT BACKGROUND", "F5"},  {"ROTATION MENU", "F6"},
      {"MARK RANGE", "F7"},    {"LAST RANGE", "SHIFT-F7"}, {"PRINT MENU", "F8"},
      {"FILE MENU", "F9"},     {"QUIT KUBRANT", "F10"},    {"EXIT MENU", "ESC"}};
  for (int r = 4; r <= 15; ++r) {
    const auto& [name, key] = rows[r - 4];
    const std::string text = RowText(Picture::MainMenu, r, 3, 21);
    EXPECT_EQ(text.substr(0, std::string(name).size() + 1), std::string(name) + " ") << "row " << r;
    EXPECT_EQ(text.substr(19 - std::string(key).size()), key) << "row " << r;
    EXPECT_EQ(text.find(testing::kUnreadable), std::string::npos) << "row " << r;
  }
  // No label under the highlight on the rows around the menu's own.
  EXPECT_EQ(Trim(RowText(Picture::MainMenu, 3, 3, 21)), "");
  EXPECT_EQ(Trim(RowText(Picture::MainMenu, 16, 3, 21)), "");
}

struct SubMenu {
  Picture picture;
  int firstChoice;
  std::vector<std::string> labels;
  std::vector<int> disabledLastColumn;  // 0: the choice is never disabled
  int emptyRow;
  int exitRow;
  int width;  // of the highlight, from column 4
};

TEST(PictureLabelsTest, SubMenuChoicesLieWithinTheirDisabledLookAndTheHighlight) {
  const SubMenu menus[] = {
      {Picture::RotateMenu,
       11,
       {"LEFT", "RIGHT", "CLOCKWISE", "ANTI-CLOCK", "UPWARD", "DOWNWARD"},
       {7, 8, 12, 14, 10, 11},
       17,
       18,
       12},
      {Picture::FlipMenu, 12, {"LEFT-RIGHT", "FRONT-BACK", "TOP-BOTTOM"}, {0, 0, 0}, 15, 16, 11},
      {Picture::ExtrudeMenu,
       13,
       {"LEFT / RIGHT", "FRONT / BACK", "UP / DOWN"},
       {16, 15, 13},
       16,
       17,
       13},
  };
  for (const SubMenu& m : menus) {
    SCOPED_TRACE("picture " + std::to_string(static_cast<int>(m.picture)));
    const int last = 4 + m.width - 1;
    for (std::size_t i = 0; i < m.labels.size(); ++i) {
      const int row = m.firstChoice + static_cast<int>(i);
      const std::string text = RowText(m.picture, row, 4, last);
      EXPECT_EQ(Trim(text), m.labels[i]) << "row " << row;
      EXPECT_NE(text[0], ' ') << "row " << row;
      if (m.disabledLastColumn[i] != 0) {
        EXPECT_EQ(Trim(RowText(m.picture, row, m.disabledLastColumn[i] + 1, last)), "")
            << "row " << row << " reaches beyond its disabled look";
      }
    }
    EXPECT_EQ(Trim(RowText(m.picture, m.emptyRow, 4, last)), "");
    const std::string exit = RowText(m.picture, m.exitRow, 4, last);
    EXPECT_EQ(exit.substr(0, 4), "EXIT");
    EXPECT_NE(exit.find("ESC"), std::string::npos);
  }
}

TEST(PictureLabelsTest, QuestionsAskPlainlyAndNameTheirKeys) {
  struct Question {
    Picture p;
    const char* words;
  };
  for (const Question& q :
       {Question{Picture::ClearModel, "ERASE ALL?"}, Question{Picture::Quit, "EXIT TO DOS?"},
        Question{Picture::OverwriteQuestion, "REPLACE IT?"}}) {
    const std::string all = testing::PictureText(q.p);
    EXPECT_NE(all.find(q.words), std::string::npos) << all;
    EXPECT_NE(all.find("Y=YES"), std::string::npos) << all;
    EXPECT_NE(all.find("N=NO"), std::string::npos) << all;
  }
}

TEST(PictureLabelsTest, TitleLeavesRowSixFreeForTheBlockLetters) {
  // "Press any key" goes there as 13 blocks of 12 pixels from column 7 of row 6, each block
  // reaching 15 pixels above and 17 to the right of its point (12 (6 + i), 100).
  for (int y = 100 - 15; y <= 100; ++y) {
    for (int x = 72; x <= 72 + 12 * 12 + 17; ++x) {
      ASSERT_EQ(ScreenPixel(Picture::Title, x, y), 0) << x << "," << y;
    }
  }
}

TEST(PictureLabelsTest, MessageAndErrorLinesFallOnPlainGreyInsideTheirBoxes) {
  // "Saving File" and "Loading File" at row 13 from column 14; the error messages (21
  // characters) at row 13 from column 10.
  EXPECT_TRUE(CellsAre(Picture::MessageBox, 13, 14, 25, 7));
  EXPECT_TRUE(CellsAre(Picture::ErrorBox, 13, 10, 30, 7));
  // The boxes go round them: a cell of frame on each side.
  EXPECT_NE(ScreenPixel(Picture::MessageBox, 8 * 13 - 8, 96), -1);
  EXPECT_NE(ScreenPixel(Picture::MessageBox, 8 * 25 + 7, 103), -1);
  EXPECT_NE(ScreenPixel(Picture::ErrorBox, 8 * 9 - 8, 96), -1);
  EXPECT_NE(ScreenPixel(Picture::ErrorBox, 8 * 31 - 1, 103), -1);
}

TEST(PictureLabelsTest, EntryFieldCellsAreColourZero) {
  EXPECT_TRUE(CellsAre(Picture::SaveNameDialog, 13, 16, 23, 0));  // 8 characters of a name
  EXPECT_TRUE(CellsAre(Picture::PathDialog, 13, 4, 37, 0));       // 34 characters of a path
}

// Outline pixels of box (x1, y1)-(x2, y2) on the screen with picture p at its place.
std::vector<int> Outline(Picture p, int x1, int y1, int x2, int y2) {
  std::vector<int> colours;
  for (int x = x1; x <= x2; ++x) {
    colours.push_back(ScreenPixel(p, x, y1));
    colours.push_back(ScreenPixel(p, x, y2));
  }
  for (int y = y1; y <= y2; ++y) {
    colours.push_back(ScreenPixel(p, x1, y));
    colours.push_back(ScreenPixel(p, x2, y));
  }
  return colours;
}

void ExpectGreyOutline(Picture p, int x1, int y1, int x2, int y2) {
  for (const int c : Outline(p, x1, y1, x2, y2)) {
    ASSERT_EQ(c, 7) << "box (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
  }
}

TEST(PictureLabelsTest, HighlightBoxesOfPickerAndDialogAreGreyOutlines) {
  // The highlight is drawn on these outlines in blue and removed in grey.
  ExpectGreyOutline(Picture::ShapePicker, 8, 16, 31, 30);
  ExpectGreyOutline(Picture::ShapePicker, 274, 12, 310, 32);
  ExpectGreyOutline(Picture::ShapePicker, 5, 43, 35, 63);
  ExpectGreyOutline(Picture::ShapePicker, 8, 71, 31, 93);
  for (int row = 2; row <= 3; ++row) {
    for (int c = 1; c <= 12; ++c) {
      ExpectGreyOutline(Picture::ShapePicker, 23 * (c - 1) + 39, 15 * (row - 2) + 39,
                        23 * (c - 1) + 52, 15 * (row - 2) + 51);
    }
  }
  ExpectGreyOutline(Picture::ColourDialog, 11, 5, 34, 19);
  ExpectGreyOutline(Picture::ColourDialog, 8, 22, 34, 46);
  ExpectGreyOutline(Picture::ColourDialog, 10, 48, 33, 62);
  for (int c = 1; c <= 12; ++c) {
    ExpectGreyOutline(Picture::ColourDialog, 23 * c + 16, 34, 23 * c + 29, 46);
    ExpectGreyOutline(Picture::ColourDialog, 23 * c + 16, 49, 23 * c + 29, 61);
  }
  // The dialog's title goes on plain grey at row 3 from column 12, the longest one 26 long.
  EXPECT_TRUE(CellsAre(Picture::ColourDialog, 3, 12, 37, 7));
}

class RedrawnAreasTest : public ::testing::Test {
 protected:
  platform::Platform& P() { return Fresh().canvas.P(); }
  ProgramState& State() { return Fresh().canvas.State(); }
  void Show(Picture p) {
    Fresh().canvas.Clear();
    const Place at = DrawingPlace(p);
    P().PutImage(at.x, at.y, Pic(p), platform::RasterOp::Replace);
  }
  // The screen still shows picture p at its place, pixel for pixel.
  void ExpectShows(Picture p) {
    const Place at = DrawingPlace(p);
    const auto& b = Pic(p);
    int wrong = 0;
    for (int y = 0; y < b.Height(); ++y) {
      for (int x = 0; x < b.Width(); ++x) {
        if (P().ReadPixel(at.x + x, at.y + y) != PixelOf(b, x, y)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels differ from picture " << static_cast<int>(p);
  }
};

TEST_F(RedrawnAreasTest, PickerRowsAreWhatThePickerDrawsThere) {
  Show(Picture::ShapePicker);
  const auto& tables = State().shapes;
  // The next-page button clears the group row and draws the page's icons...
  P().FillBox(39, 28, 265, 10, 7);
  for (int i = 1; i <= 10; ++i) {
    model::DrawBlockAt(State(), P(), 23 * (i - 1) + 39, 28, tables.GroupIcon[i], 37);
  }
  // ...and choosing a group clears the shape row and draws its shapes; the marker on shape 1
  // is laid over them with Xor.
  P().PutImage(37, 75, Pic(Picture::PickerSelection), platform::RasterOp::Xor);
  P().FillBox(34, 71, 309, 91, 7);
  for (int i = 1; i <= tables.GroupSize[1]; ++i) {
    model::DrawBlockAt(State(), P(), 23 * (i - 1) + 39, 89, tables.GroupShapes[1][i], 37);
  }
  P().PutImage(37, 75, Pic(Picture::PickerSelection), platform::RasterOp::Xor);
  ExpectShows(Picture::ShapePicker);
}

TEST_F(RedrawnAreasTest, FloorShowsTheEmptyMarkOfEveryColumn) {
  Show(Picture::Floor);
  for (int x = 0; x < 18; ++x) {
    for (int z = 0; z < 18; ++z) model::MarkColumn(State(), P(), x, z, false);
  }
  ExpectShows(Picture::Floor);
  // A column that fills and empties again shows its own mark once more.
  model::MarkColumn(State(), P(), 7, 9, true);
  EXPECT_EQ(P().ReadPixel(model::ProjectX(7, 0, 9) + 2, model::ProjectY(7, 0, 9)), 11);
  model::MarkColumn(State(), P(), 7, 9, false);
  ExpectShows(Picture::Floor);
}

TEST(XorPicturesTest, CursorAndFloorCursorsShareNoPixel) {
  // At floor level both are laid on the same place; a shared pixel would cancel.
  const auto& cursor = Pic(Picture::Cursor3D);
  for (const Picture floor : {Picture::FloorCursorEmpty, Picture::FloorCursorOccupied}) {
    const auto& f = Pic(floor);
    int visible = 0;
    for (int y = 0; y < f.Height(); ++y) {
      for (int x = 0; x < f.Width(); ++x) {
        if (PixelOf(f, x, y) != 0) {
          ++visible;
          EXPECT_EQ(PixelOf(cursor, x, y) > 0, false) << x << "," << y;
        }
      }
    }
    EXPECT_GT(visible, 20);
  }
}

TEST(XorPicturesTest, TopVariantIsTheRangeMarkerWithoutItsFirstRow) {
  const auto& marker = Pic(Picture::RangeMarker);
  const auto& top = Pic(Picture::RangeMarkerTop);
  ASSERT_EQ(top.Width(), marker.Width());
  ASSERT_EQ(top.Height(), marker.Height() - 1);
  for (int y = 0; y < top.Height(); ++y) {
    for (int x = 0; x < top.Width(); ++x) ASSERT_EQ(PixelOf(top, x, y), PixelOf(marker, x, y + 1));
  }
}

TEST(XorPicturesTest, MarkersOfAMarkedBoxLeaveOnlyItsOwnEdges) {
  // The markers of cells (0, 0, 0) and (1, 0, 0), laid with Xor where the range display lays
  // them (marker x = ProjectX - 1, y = ProjectY - 14).
  const auto& marker = Pic(Picture::RangeMarker);
  std::map<std::pair<int, int>, int> screen;
  for (int cx = 0; cx <= 1; ++cx) {
    for (int y = 0; y < marker.Height(); ++y) {
      for (int x = 0; x < marker.Width(); ++x) screen[{12 * cx + x, y}] ^= PixelOf(marker, x, y);
    }
  }
  auto at = [&](int x, int y) { return screen[{x, y}]; };
  // Row 8 crosses the front face's vertical edges: the box's left and right edges show...
  EXPECT_NE(PixelOf(marker, 0, 8), 0);
  EXPECT_NE(PixelOf(marker, 12, 8), 0);
  EXPECT_NE(at(0, 8), 0);
  EXPECT_NE(at(24, 8), 0);
  // ...and the edge between the two cells, drawn by both, cancels.
  EXPECT_EQ(at(12, 8), 0);
  // The bottom front edge runs on without a gap from one cell into the next.
  for (int x = 1; x <= 23; ++x) EXPECT_NE(at(x, 15), 0) << x;
}

TEST(XorPicturesTest, DotsMatchTheMapsTheyAreDrawnOn) {
  // The maps are filled with grey; an emptied position must look like one never filled.
  EXPECT_EQ(PixelOf(Pic(Picture::EmptyDot), 0, 0), 7);
  EXPECT_NE(PixelOf(Pic(Picture::OccupiedDot), 0, 0), 7);
  // Dots sit 2 pixels apart; each covers its own place only.
  for (const Picture p : {Picture::MiniMapCursor, Picture::OccupiedDot, Picture::EmptyDot}) {
    EXPECT_LE(Pic(p).Width(), 2);
    EXPECT_LE(Pic(p).Height(), 2);
  }
  EXPECT_NE(PixelOf(Pic(Picture::MiniMapCursor), 0, 0), 0);  // Xor with 0 would show nothing
}

}  // namespace
}  // namespace kubrant::datagen::pictures

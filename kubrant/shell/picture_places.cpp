/*
 * Tells whether a picture of a given size stays inside the screen at the places it is put.
 * PlacesOf gathers the top-left corners for one picture, moving ones by running the projection and
 * marker functions over the whole grid, and keeps only the boxes that span them. The size is the
 * same at each corner, so testing a box's lowest and highest corner covers those between.
 * FitsWhereDrawn passes a picture when each of its boxes fits.
 */
#include "kubrant/shell/picture_places.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/picker.h"
#include "kubrant/model/pictures.h"
#include "kubrant/model/shape_tables.h"
#include "kubrant/toolkit/platform/screen.h"
#include "kubrant/transforms/range_marking.h"

namespace kubrant::shell {
namespace {

using model::Picture;

// The top-left corners a picture is put at, as the box from the lowest to the highest.
struct Corners {
  // Starts inside out, so the first Add sets both ends and x0 > x1 marks a box with no corner yet.
  int x0 = INT_MAX;
  int y0 = INT_MAX;
  int x1 = INT_MIN;
  int y1 = INT_MIN;
  void Add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  // A box without corners fits at any size. The far edge is exclusive: a picture 112 pixels wide
  // at x1 = 104 reaches 216, so kWidth must be at least 216.
  bool Fits(int w, int h) const {
    return x0 > x1 || (x0 >= 0 && y0 >= 0 && x1 + w <= platform::Screen::kWidth &&
                       y1 + h <= platform::Screen::kHeight);
  }
};

Corners At(int x, int y) {
  Corners c;
  c.Add(x, y);
  return c;
}

// The corners place(x, y, z) gives over every cell of the grid.
template <typename Place>
Corners OverGrid(Place place) {
  Corners c;
  for (int x = 0; x < model::kGridWidth; ++x)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int z = 0; z < model::kGridDepth; ++z) place(c, x, y, z);
  return c;
}

std::vector<Corners> PlacesOf(Picture p) {
  using model::ProjectX;
  using model::ProjectY;
  auto dots = [] {
    return OverGrid([](Corners& c, int x, int y, int z) {
      for (const model::DotPosition d :
           {model::FrontDot(x, y), model::SideDot(z, y), model::TopDot(x, z)})
        c.Add(d.x, d.y);
    });
  };
  switch (p) {
    case Picture::Title:
    case Picture::ShapePicker:
    case Picture::MainMenu:
    case Picture::ColourDialog:
      return {At(0, 0)};
    case Picture::Cursor3D:
      return {OverGrid([](Corners& c, int x, int y, int z) {
        c.Add(ProjectX(x, y, z), ProjectY(x, y, z) - model::kCursorLift);
      })};
    case Picture::FloorCursorEmpty:
    case Picture::FloorCursorOccupied:
      // The floor cursor, and the floor markers of a marked range.
      return {OverGrid([](Corners& c, int x, int, int z) {
        c.Add(ProjectX(x, 0, z), ProjectY(x, 0, z) - model::kCursorLift);
        c.Add(ProjectX(x, 0, z), ProjectY(x, 0, z) - transforms::kFloorMarkerLift);
      })};
    case Picture::MiniMapCursor:
    case Picture::OccupiedDot:
    case Picture::EmptyDot:
      return {dots()};
    case Picture::RangeMarker:
    case Picture::RangeMarkerTop:
      // CellMarkerAt picks the picture for each cell, so a cell counts only toward the box of the
      // picture it shows.
      return {OverGrid([p](Corners& c, int x, int y, int z) {
        const transforms::CellMarkerPlace at = transforms::CellMarkerAt(x, y, z);
        if (at.picture == p) c.Add(at.x, at.y);
      })};
    case Picture::MessageBox:
      return {At(96, 88)};
    case Picture::RotateMenu:
      return {At(8, 56)};
    case Picture::FlipMenu:
      return {At(8, 64)};
    case Picture::ExtrudeMenu:
      return {At(8, 72)};
    case Picture::ClearModel:
    case Picture::Quit:
      return {At(104, 88)};
    case Picture::PathDialog:
      return {At(16, 88)};
    case Picture::SaveNameDialog:
      return {At(112, 88)};
    case Picture::ErrorBox:
      return {At(64, 88)};
    case Picture::OverwriteQuestion:
      return {At(104, 118)};
    case Picture::PickerSelection: {
      // Over the groups of a page and the shapes of a group.
      Corners groups = At(model::PickerMarkerX(1), model::kGroupsMarkerY);
      // The first and last markers stand for the whole row, which holds as long as PickerMarkerX
      // runs one way between them.
      groups.Add(model::PickerMarkerX(model::kGroupsPerPage), model::kGroupsMarkerY);
      Corners shapes = At(model::PickerMarkerX(1), model::kShapesMarkerY);
      shapes.Add(model::PickerMarkerX(model::kGroupMaxSize), model::kShapesMarkerY);
      return {groups, shapes};
    }
    case Picture::Floor:
      return {At(0, 100)};
  }
  // A picture without a case has no places, and all_of over none is true, so it would pass at any
  // size; a new picture needs its case above.
  return {};
}

}  // namespace

bool FitsWhereDrawn(int n, int w, int h) {
  // Tested before the cast, so a number outside the range never becomes a Picture.
  if (n < 1 || n > model::kPictureCount) return false;
  const std::vector<Corners> places = PlacesOf(static_cast<Picture>(n));
  return std::all_of(places.begin(), places.end(),
                     [w, h](const Corners& c) { return c.Fits(w, h); });
}

}  // namespace kubrant::shell

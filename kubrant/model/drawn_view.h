#pragma once
// What the editing view on the screen shows: the cells as they were last drawn, where each one's
// image lies, and the counts of those cells. A full redraw writes it whole; the view repair
// compares it with the grid to find what changed, and brings it up to date as it redraws.

#include <array>

#include "kubrant/model/model_grid.h"
#include "kubrant/model/pixel_rect.h"

namespace kubrant::model {

// The record of an image whose bounds are not known: it may cover any pixel.
inline constexpr PixelRect kUnboundedImage = PixelRect::Of(-32768, -32768, 32767, 32767);

struct DrawnView {
  // False until a redraw has put the whole editing view on the screen, and whenever the screen
  // may show a view this record does not describe.
  bool known = false;
  ModelGrid grid;
  // By ModelGrid::Index: the pixels each drawn cell's image may cover (empty: none). A cell whose
  // image has no known bounds is recorded as covering the whole screen.
  std::array<PixelRect, kCellCount> image{};
  int unboundedCells = 0;  // drawn cells whose image has no known bounds
  // The hull of every image recorded, each taken from its reference point: how far any image
  // on the screen can reach from its cell's projected point.
  PixelRect reach;
  OccupancyCounts counts;  // of the drawn cells
};

}  // namespace kubrant::model

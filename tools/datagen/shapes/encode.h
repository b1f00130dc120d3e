#pragma once
// Turning a block picture into a drawing-command string and back.
//
// The string starts at the block's reference point and uses only lines and pen moves: the
// face fields row by row as horizontal runs (each run written one pixel longer than itself when
// the next run of the row overwrites that pixel, so a row needs no moves), then the black edges
// as straight lines. No fills: a fill would leak into, or stop at, pixels of the blocks behind.
// Colour fields are written "CX0", "CY0", "CZ0": the field letter and its filler are replaced by
// two digits before the string is drawn.

#include <string>
#include <string_view>

#include "tools/datagen/shapes/raster.h"

namespace kubrant::datagen::shapes {

std::string EncodeRaster(const Raster& raster);

// A small interpreter for exactly the commands EncodeRaster writes (C with a field or 11, the
// B prefix, U D L R E F G H, relative M), so the generator can check every string it writes.
// Returns false on anything else or on a pixel outside the block box.
bool DecodeDrawing(std::string_view commands, Raster* raster);

}  // namespace kubrant::datagen::shapes

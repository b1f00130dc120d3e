#pragma once
// The oblique projection of grid cells onto the screen, and one block drawn from its shape's
// drawing string with its colours filled in.

#include <optional>
#include <string_view>

#include "kubrant/model/pixel_rect.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

// Front-left-bottom corner of cell (x, y, z) on the screen.
constexpr int ProjectX(int x, int /*y*/, int z) { return 10 + 12 * x + 5 * z; }
constexpr int ProjectY(int /*x*/, int y, int z) { return 198 - 10 * y - 5 * z; }

// Where a block's image lies on the screen. Bounded when its pixels are known to lie inside
// `rect` and to be the same wherever and over whatever it is drawn; a drawing that reads the
// screen (a fill), changes the drawing state or strays far is not.
struct BlockImage {
  bool bounded = true;
  PixelRect rect;
  const BlockSprite* sprite = nullptr;  // the sprite it is put with, if any
  bool glyph = false;
};

// True when drawing `next` over `previous` at the same point leaves what drawing `next` alone
// over what was beneath `previous` leaves: both are sprites writing the same pixels, and neither
// lays a glyph with Xor.
bool DrawsOverExactly(const BlockImage& previous, const BlockImage& next);

// Draws block code and colour with its reference point at (px, py); code 0 draws nothing.
// Returns where the image it drew lies.
BlockImage DrawBlockAt(ProgramState& state, platform::Platform& platform, int px, int py,
                       int blockCode, int blockColour);
// Where DrawBlockAt (px, py, code, colour) would draw, with the platform's drawing state as it is.
BlockImage BlockImageAt(ProgramState& state, const platform::Platform& platform, int px, int py,
                        int blockCode, int blockColour);
// Draws whatever cell (x, y, z) holds at its projected point.
void DrawCell(ProgramState& state, platform::Platform& platform, int x, int y, int z);

// The pixels a drawing string writes when run from (0, 0) at scale 4 and angle 0, if they are the
// same wherever it starts and whatever it is drawn over; nothing otherwise.
std::optional<PixelRect> DrawingBounds(std::string_view drawing);

}  // namespace kubrant::model

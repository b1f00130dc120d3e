#pragma once
// The scratch the block drawing keeps for the whole run, so drawing a block never allocates: the
// working copy of a drawing string and the sprites made from the shapes' strings.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kubrant/model/pixel_rect.h"

namespace kubrant::model {

// What one shape's drawing string in one block colour leaves on the screen, relative to its
// reference point: the final colour of every pixel it writes, as unbroken runs of written pixels
// along the rows, and where it leaves the pen and the drawing colour. Made once by running the
// string through the drawing interpreter, so putting it gives exactly the pixels running the string
// would.
struct SpriteRun {
  std::int8_t dy = 0;
  std::int8_t dx = 0;
  std::uint8_t length = 0;
  std::uint16_t first = 0;  // index of the run's first colour in BlockSprite::colours
};

struct BlockSprite {
  enum class Kind : std::uint8_t { NotMade, Made, Refused };
  Kind kind = Kind::NotMade;
  std::array<char, 6> faceDigits{};  // the colour texts it was made with
  std::vector<SpriteRun> runs;
  std::vector<std::uint8_t> colours;
  int penDx = 0;
  int penDy = 0;
  int finalColour = 0;
  PixelRect bounds;  // of the written pixels, from the reference point
};

struct ShapeSprites {
  std::string source;                 // the drawing string the sprites were made from
  std::vector<BlockSprite> byColour;  // 0..144, made on first use
};

struct BlockDrawingState {
  std::vector<ShapeSprites> sprites;  // by shape; empty until the first block is drawn
  std::string workingDrawing;         // the drawing string with its colour fields filled in
};

}  // namespace kubrant::model

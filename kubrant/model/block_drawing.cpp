// Block drawing: a shape's drawing string with the block's colours filled in, put on the screen
// as a sprite wherever that gives the same pixels, and where the image lies, for the view repair.

#include "kubrant/model/block_drawing.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "kubrant/model/block_codes.h"
#include "kubrant/toolkit/platform/ascii.h"
#include "kubrant/toolkit/platform/draw_interpreter.h"

namespace kubrant::model {

namespace {

// Overwrites each colour field (an upper-case X, Y or Z and the character after it) with the
// record's two digits. The scan goes on at the second digit, so a written digit is never taken
// for a field. A field letter in the last position has no room for its digits; it becomes a blank
// rather than be written past the end of the string.
void FillColourFields(std::string& drawing, const ColourRecordEntry& record) {
  const std::size_t n = drawing.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = drawing[i];
    if (c < 'X' || c > 'Z') continue;
    if (i + 1 == n) {
      drawing[i] = ' ';
      break;
    }
    const std::string& text = record.faceText[static_cast<std::size_t>(c - 'X')];
    drawing[i] = text[0];
    drawing[i + 1] = text[1];
    ++i;
  }
}

// --- sprites ---------------------------------------------------------------------------------
//
// Running a shape's drawing string costs far more than copying the pixels it leaves, and a
// redraw runs the same few strings thousands of times. So the first time a shape is drawn in a
// colour, its filled-in string is run once through a drawing interpreter of its own on scratch
// screens, and what it left is kept as a sprite. A sprite is used only where it must give the
// same pixels, pen and colour as running the string: the string reads no pixels (no fill),
// changes neither scale nor angle, moves only relatively and within reach of its start, and draws
// the same whatever colour was set before it; the screen's drawing state must be scale 4, angle 0.
// Anything else is drawn by the interpreter every time.

constexpr int kScratchX = 160;
constexpr int kScratchY = 100;
constexpr int kSpriteReach = 90;          // pixels a sprite's pen may stray from its start
constexpr int kSpriteStartLimit = 20000;  // far from the interpreter's coordinate limits

// True when the string can only draw the same pixels wherever it starts: no fill (P), scale (S)
// or angle (A, TA), every M relative, and the pen never further than kSpriteReach from the start.
// The string has already run without a fault, so its commands are well formed.
bool StaysNearAndReadsNothing(std::string_view s) {
  long penX = 0;
  long penY = 0;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };
  auto number = [&](bool* signedOut) -> long {
    skipBlanks();
    bool negative = false;
    bool hasSign = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negative = s[i] == '-';
      hasSign = true;
      ++i;
      skipBlanks();
    }
    long v = 0;
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      v = std::min(v * 10 + (s[i] - '0'), 100000L);
      digits = true;
      ++i;
    }
    if (signedOut != nullptr) *signedOut = hasSign;
    if (!digits) return 1;
    return negative ? -v : v;
  };
  while (i < s.size()) {
    const char c = platform::AsciiUpper(s[i]);
    ++i;
    long dx = 0;
    long dy = 0;
    switch (c) {
      case ' ':
      case ';':
      case ',':
      case 'B':
      case 'N':
        continue;
      case 'C':
        number(nullptr);
        continue;
      case 'U':
        dy = -number(nullptr);
        break;
      case 'D':
        dy = number(nullptr);
        break;
      case 'L':
        dx = -number(nullptr);
        break;
      case 'R':
        dx = number(nullptr);
        break;
      case 'E':
        dx = number(nullptr);
        dy = -dx;
        break;
      case 'F':
        dx = number(nullptr);
        dy = dx;
        break;
      case 'G':
        dy = number(nullptr);
        dx = -dy;
        break;
      case 'H':
        dx = -number(nullptr);
        dy = dx;
        break;
      case 'M': {
        bool relative = false;
        dx = number(&relative);
        if (!relative) return false;
        skipBlanks();
        if (i < s.size() && s[i] == ',') ++i;
        dy = number(nullptr);
        break;
      }
      default:  // P, S, A, T and anything else
        return false;
    }
    // Whether or not the pen stays (N), the line's end counts toward the reach.
    penX += dx;
    penY += dy;
    if (penX < -kSpriteReach || penX > kSpriteReach || penY < -kSpriteReach ||
        penY > kSpriteReach) {
      return false;
    }
  }
  return true;
}

struct ScratchRun {
  platform::Screen screen;
  int penX = kScratchX;
  int penY = kScratchY;
  int colour = 0;
};

// Runs the string on a screen filled with `background`, starting with drawing colour
// `entryColour`, scale 4 and angle 0; false if it faults or leaves scale or angle changed.
bool RunOnScratch(const std::string& drawing, int background, int entryColour, ScratchRun& run) {
  platform::DrawInterpreter interpreter;
  interpreter.Reset();
  run.screen.pixels.fill(static_cast<std::uint8_t>(background));
  int x = kScratchX;
  int y = kScratchY;
  try {
    interpreter.Run("C" + std::to_string(entryColour), run.screen, x, y);
    interpreter.Run(drawing, run.screen, run.penX, run.penY);
  } catch (const platform::PlatformError&) {
    return false;
  }
  run.colour = interpreter.Colour();
  return interpreter.Scale() == 4 && interpreter.AngleDegrees() == 0;
}

void MakeSprite(BlockSprite& sprite, const std::string& drawing) {
  sprite.kind = BlockSprite::Kind::Refused;
  sprite.runs.clear();
  auto runs = std::make_unique<std::array<ScratchRun, 3>>();
  ScratchRun& onBlack = (*runs)[0];  // background 0, colour 15 set before
  ScratchRun& onWhite = (*runs)[1];  // background 15, colour 0 set before
  ScratchRun& entry = (*runs)[2];    // background 0, colour 0 set before
  if (!RunOnScratch(drawing, 0, 15, onBlack) || !RunOnScratch(drawing, 15, 0, onWhite) ||
      !RunOnScratch(drawing, 0, 0, entry)) {
    return;
  }
  if (!StaysNearAndReadsNothing(drawing)) return;
  // The same pen and colour afterwards, and nothing drawn in the colour set before.
  if (onBlack.penX != onWhite.penX || onBlack.penY != onWhite.penY || onBlack.penX != entry.penX ||
      onBlack.penY != entry.penY || onBlack.colour != onWhite.colour ||
      onBlack.colour != entry.colour || onBlack.screen.pixels != entry.screen.pixels) {
    return;
  }
  // A written pixel shows its colour on both backgrounds; an untouched one shows 0 and 15.
  sprite.colours.clear();
  auto written = [&](int x, int y) {
    return onBlack.screen.Pixel(x, y) == onWhite.screen.Pixel(x, y);
  };
  for (int y = kScratchY - kSpriteReach; y <= kScratchY + kSpriteReach; ++y) {
    int x = kScratchX - kSpriteReach;
    while (x <= kScratchX + kSpriteReach) {
      if (!written(x, y)) {
        ++x;
        continue;
      }
      const auto first = static_cast<std::uint16_t>(sprite.colours.size());
      int end = x;
      while (end <= kScratchX + kSpriteReach && end - x < 255 && written(end, y)) {
        sprite.colours.push_back(onBlack.screen.Pixel(end, y));
        ++end;
      }
      sprite.runs.push_back({static_cast<std::int8_t>(y - kScratchY),
                             static_cast<std::int8_t>(x - kScratchX),
                             static_cast<std::uint8_t>(end - x), first});
      x = end;
    }
  }
  PixelRect bounds;
  for (const SpriteRun& run : sprite.runs) {
    bounds = Hull(bounds, PixelRect::Of(run.dx, run.dy, run.dx + run.length - 1, run.dy));
  }
  sprite.bounds = bounds;
  sprite.penDx = onBlack.penX - kScratchX;
  sprite.penDy = onBlack.penY - kScratchY;
  sprite.finalColour = onBlack.colour;
  sprite.kind = BlockSprite::Kind::Made;
}

// The sprite of a shape in a colour, made on first use; null when the string must be run.
const BlockSprite* SpriteFor(BlockDrawingState& scratch, int shape, int colour,
                             const std::string& drawing, const ColourRecordEntry& record) {
  if (scratch.sprites.empty()) scratch.sprites.resize(kShapeCount + 1);
  ShapeSprites& sprites = scratch.sprites[static_cast<std::size_t>(shape)];
  if (sprites.byColour.empty() || sprites.source != drawing) {
    sprites.source = drawing;
    sprites.byColour.assign(kBlockColours + 1, BlockSprite{});
  }
  BlockSprite& sprite = sprites.byColour[static_cast<std::size_t>(colour)];
  const std::array<char, 6> digits{record.faceText[0][0], record.faceText[0][1],
                                   record.faceText[1][0], record.faceText[1][1],
                                   record.faceText[2][0], record.faceText[2][1]};
  if (sprite.kind == BlockSprite::Kind::NotMade || sprite.faceDigits != digits) {
    sprite.faceDigits = digits;
    std::string work = drawing;
    FillColourFields(work, record);
    MakeSprite(sprite, work);
  }
  return sprite.kind == BlockSprite::Kind::Made ? &sprite : nullptr;
}

// Where a glyph put at a block's reference point (px, py) lies.
PixelRect GlyphRect(const platform::ImageBuffer& glyph, int px, int py) {
  return PixelRect::Of(px + 2, py - 7, px + 2 + glyph.Width() - 1, py - 7 + glyph.Height() - 1);
}

bool SpriteApplies(const platform::Platform& platform, int px, int py) {
  const platform::DrawInterpreter& draw = platform.DrawState();
  return draw.Scale() == 4 && draw.AngleDegrees() == 0 && px > -kSpriteStartLimit &&
         px < kSpriteStartLimit && py > -kSpriteStartLimit && py < kSpriteStartLimit;
}

constexpr std::array<std::string_view, 16> kColourCommands{"C0",  "C1",  "C2",  "C3", "C4",  "C5",
                                                           "C6",  "C7",  "C8",  "C9", "C10", "C11",
                                                           "C12", "C13", "C14", "C15"};

// Runs are a few to twenty-odd bytes: copied in whole words, the last one overlapping, rather
// than by a general copy whose start-up costs more than the copy.
inline void CopyRun(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n >= 8) {
    std::uint64_t word;
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      std::memcpy(&word, from + i, 8);
      std::memcpy(to + i, &word, 8);
    }
    std::memcpy(&word, from + n - 8, 8);
    std::memcpy(to + n - 8, &word, 8);
  } else if (n >= 4) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

void PutSprite(platform::Platform& platform, const BlockSprite& sprite, int px, int py) {
  platform::Screen& screen = platform.GetScreen();
  const platform::Screen::Clip& clip = screen.clip;
  for (const SpriteRun& run : sprite.runs) {
    const int y = py + run.dy;
    if (y < clip.top || y > clip.bottom) continue;
    const int left = px + run.dx;
    const int x0 = std::max(left, clip.left);
    const int x1 = std::min(left + run.length, clip.right + 1);
    if (x0 >= x1) continue;
    CopyRun(&screen.Pixel(x0, y), sprite.colours.data() + run.first + (x0 - left),
            static_cast<std::size_t>(x1 - x0));
  }
  ++screen.version;
  platform.MovePen(px + sprite.penDx, py + sprite.penDy);
  if (platform.DrawState().Colour() != sprite.finalColour) {
    platform.DrawCommands(kColourCommands[static_cast<std::size_t>(sprite.finalColour & 15)]);
  }
}

}  // namespace

BlockImage BlockImageAt(ProgramState& state, const platform::Platform& platform, int px, int py,
                        int blockCode, int blockColour) {
  const BlockLook look = BlockLookOf(blockCode, blockColour);
  BlockImage image;
  const std::string& drawing = state.shapes.ShapeDrawing[static_cast<std::size_t>(look.shape)];
  if (!drawing.empty()) {
    const ColourRecordEntry& record =
        state.colours.ColourRecord[static_cast<std::size_t>(look.colour)];
    const BlockSprite* sprite =
        SpriteFor(state.blockDrawing, look.shape, look.colour, drawing, record);
    if (sprite != nullptr && SpriteApplies(platform, px, py)) {
      image.rect = sprite->bounds.Shifted(px, py);
      image.sprite = sprite;
    } else {
      image.bounded = false;
    }
  }
  if (look.glyph != 0) {
    image.rect = Hull(
        image.rect, GlyphRect(state.glyphs.picture[static_cast<std::size_t>(look.glyph)], px, py));
    image.glyph = true;
  }
  return image;
}

BlockImage DrawBlockAt(ProgramState& state, platform::Platform& platform, int px, int py,
                       int blockCode, int blockColour) {
  const BlockImage image = BlockImageAt(state, platform, px, py, blockCode, blockColour);
  const BlockLook look = BlockLookOf(blockCode, blockColour);
  platform.MovePen(px, py);
  if (image.sprite != nullptr) {
    PutSprite(platform, *image.sprite, px, py);
  } else if (!image.bounded) {
    // A string that cannot be a sprite here is run every time.
    std::string& work = state.blockDrawing.workingDrawing;
    work.assign(state.shapes.ShapeDrawing[static_cast<std::size_t>(look.shape)]);
    FillColourFields(work, state.colours.ColourRecord[static_cast<std::size_t>(look.colour)]);
    platform.DrawCommands(work);
  }
  if (look.glyph != 0) {
    platform.PutImage(px + 2, py - 7, state.glyphs.picture[static_cast<std::size_t>(look.glyph)],
                      platform::RasterOp::Xor);
  }
  return image;
}

void DrawCell(ProgramState& state, platform::Platform& platform, int x, int y, int z) {
  const Cell cell = CellAt(state.model, x, y, z);
  DrawBlockAt(state, platform, ProjectX(x, y, z), ProjectY(x, y, z), cell.blockCode,
              cell.blockColour);
}

bool DrawsOverExactly(const BlockImage& previous, const BlockImage& next) {
  if (!previous.bounded || !next.bounded || previous.glyph || next.glyph) return false;
  if (previous.sprite == nullptr || next.sprite == nullptr) {
    return previous.sprite == next.sprite;  // both draw nothing
  }
  const std::vector<SpriteRun>& a = previous.sprite->runs;
  const std::vector<SpriteRun>& b = next.sprite->runs;
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const SpriteRun& p, const SpriteRun& q) {
           return p.dx == q.dx && p.dy == q.dy && p.length == q.length;
         });
}

std::optional<PixelRect> DrawingBounds(std::string_view drawing) {
  BlockSprite sprite;
  MakeSprite(sprite, std::string(drawing));
  if (sprite.kind != BlockSprite::Kind::Made) return std::nullopt;
  return sprite.bounds;
}

}  // namespace kubrant::model

#pragma once
// The scratch the block drawing keeps for the whole run, so drawing a block or repairing the
// picture never allocates: the working copy of a drawing string, the redraw queue and the
// visited flags of one incremental redraw.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kubrant/model/model_grid.h"

namespace kubrant::model {

inline constexpr int kRedrawQueueEntries = 1000;

struct QueuedCell {
  std::int8_t x = 0;  // -1 when taken from an empty queue
  std::int8_t y = 0;
  std::int8_t z = 0;
};

// A circular queue of entries 1..1000. A put into a full queue is refused (it cannot happen in
// an 18 x 11 x 18 grid, whose front of cells to redraw stays near 200), so an unread entry is
// never overwritten.
class RedrawQueue {
 public:
  void QueueReset() {
    writePosition_ = 0;
    readPosition_ = 1;
    count_ = 0;
    peakCount_ = 0;
  }
  bool QueuePut(int x, int y, int z) {
    if (count_ == kRedrawQueueEntries) return false;
    writePosition_ = writePosition_ == kRedrawQueueEntries ? 1 : writePosition_ + 1;
    entries_[static_cast<std::size_t>(writePosition_)] = {
        static_cast<std::int8_t>(x), static_cast<std::int8_t>(y), static_cast<std::int8_t>(z)};
    ++count_;
    if (count_ > peakCount_) peakCount_ = count_;
    return true;
  }
  QueuedCell QueueTake() {
    if (count_ == 0) return {-1, 0, 0};
    const QueuedCell cell = entries_[static_cast<std::size_t>(readPosition_)];
    readPosition_ = readPosition_ == kRedrawQueueEntries ? 1 : readPosition_ + 1;
    --count_;
    return cell;
  }

  int Count() const { return count_; }
  // The most cells the queue held at once since the last reset.
  int PeakCount() const { return peakCount_; }

 private:
  std::array<QueuedCell, kRedrawQueueEntries + 1> entries_{};  // index 0 unused
  int writePosition_ = 0;
  int readPosition_ = 1;
  int count_ = 0;
  int peakCount_ = 0;
};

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
};

struct ShapeSprites {
  std::string source;                 // the drawing string the sprites were made from
  std::vector<BlockSprite> byColour;  // 0..144, made on first use
};

struct BlockDrawingState {
  std::vector<ShapeSprites> sprites;  // by shape; empty until the first block is drawn
  std::string workingDrawing;         // the drawing string with its colour fields filled in
  RedrawQueue redrawQueue;
  std::array<bool, kCellCount> visited{};  // by ModelGrid::Index
  int cellsRedrawn = 0;                    // cells the last incremental redraw drew
};

}  // namespace kubrant::model

/*
 * Records what a command changed in the model as a framed run of bytes, and swaps those bytes with
 * the live grid to undo or redo it. Begin copies the grid and file state, End compares the copy
 * with the present ones and appends a step, and Undo or Redo finds its step by the length beside
 * present_ and hands it to Swap. Steps share bytes_, which present_ splits into undo and redo
 * sides. After an Undo or Redo the caller must call Begin again, or the next End would record the
 * restored cells as a new change.
 */
#include "kubrant/history/history.h"

#include <algorithm>
#include <iterator>

namespace kubrant::history {
namespace {

// The first byte of a step's payload.
constexpr std::uint8_t kWholeGrid = 1;  // every cell follows, in grid order
constexpr std::uint8_t kFileState = 2;  // the file state before and after follows the cells

constexpr std::size_t kFrameBytes = 4;       // the payload's length, before it and after it
constexpr std::size_t kCellBytes = 4;        // block code and block colour
constexpr std::size_t kChangeBytes = 2 + 4;  // grid index, then the cell
constexpr std::size_t kWholeGridBytes = model::kCellCount * kCellBytes;

using Iterator = std::deque<std::uint8_t>::iterator;

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

std::uint16_t TakeWord(Iterator& it) {
  const auto low = static_cast<std::uint16_t>(*it++);
  // The low byte is taken in its own statement because | does not fix the order in which its
  // operands are evaluated.
  return static_cast<std::uint16_t>(low | (*it++ << 8));
}

void PutCell(std::vector<std::uint8_t>& out, model::Cell cell) {
  PutWord(out, static_cast<std::uint16_t>(cell.blockCode));
  PutWord(out, static_cast<std::uint16_t>(cell.blockColour));
}

// The word stored at `it`, which is overwritten with `replacement`; `it` moves past it.
std::int16_t ExchangeWord(Iterator& it, std::int16_t replacement) {
  // Both bytes are read before either is overwritten. The casts keep the bit pattern, so -2 is
  // stored as FE FF and comes back as -2.
  const auto stored = static_cast<std::int16_t>(it[0] | (it[1] << 8));
  const auto value = static_cast<std::uint16_t>(replacement);
  *it++ = static_cast<std::uint8_t>(value & 0xFF);
  *it++ = static_cast<std::uint8_t>(value >> 8);
  return stored;
}

model::Cell ExchangeCell(Iterator& it, model::Cell replacement) {
  model::Cell stored;
  stored.blockCode = ExchangeWord(it, replacement.blockCode);
  stored.blockColour = ExchangeWord(it, replacement.blockColour);
  return stored;
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  // The length prefix is one word, so text past 65535 bytes is cut to keep the prefix equal to the
  // bytes that follow.
  const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF);
  PutWord(out, static_cast<std::uint16_t>(length));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

std::string TakeText(Iterator& it) {
  const std::uint16_t length = TakeWord(it);
  std::string text(it, it + length);
  it += length;
  return text;
}

void PutFileState(std::vector<std::uint8_t>& out, const FileState& s) {
  PutWord(out, static_cast<std::uint16_t>(s.background));
  out.push_back(s.carriedByte);
  PutText(out, s.modelName);
  PutText(out, s.fileName);
}

FileState TakeFileState(Iterator& it) {
  FileState s;
  s.background = static_cast<std::int16_t>(TakeWord(it));
  s.carriedByte = *it++;
  s.modelName = TakeText(it);
  s.fileName = TakeText(it);
  return s;
}

model::Cell GridCell(const model::ModelGrid& grid, std::size_t i) {
  return {grid.blockCode[i], grid.blockColour[i]};
}

void WriteAt(model::Model& model, std::size_t i, model::Cell cell) {
  const model::GridPosition at = model::ModelGrid::Position(i);
  model::WriteCell(model, at.x, at.y, at.z, cell);
}

}  // namespace

void History::Begin(const model::ModelGrid& grid, std::uint32_t loads, const FileState& fileState) {
  begun_ = grid;
  begunLoads_ = loads;
  begunFileState_ = fileState;
}

bool History::End(const model::ModelGrid& grid, std::uint32_t loads, const FileState& fileState) {
  std::vector<std::uint16_t> changed;
  for (std::size_t i = 0; i < model::kCellCount; ++i) {
    if (grid.blockCode[i] != begun_.blockCode[i] || grid.blockColour[i] != begun_.blockColour[i])
      changed.push_back(static_cast<std::uint16_t>(i));
  }
  // Only a load changes the file state as part of the model; F5's background is not a step.
  const bool loaded = loads != begunLoads_ && fileState != begunFileState_;
  if (changed.empty() && !loaded) return false;

  std::vector<std::uint8_t> payload;
  // The list costs 6 bytes a change and the grid 4 bytes a cell, so the whole grid is taken once
  // about two thirds of the cells differ.
  const bool wholeGrid = 2 + kChangeBytes * changed.size() > kWholeGridBytes;
  payload.push_back(
      static_cast<std::uint8_t>((wholeGrid ? kWholeGrid : 0) | (loaded ? kFileState : 0)));
  if (wholeGrid) {
    payload.reserve(1 + kWholeGridBytes);
    for (std::size_t i = 0; i < model::kCellCount; ++i) PutCell(payload, GridCell(begun_, i));
  } else {
    PutWord(payload, static_cast<std::uint16_t>(changed.size()));
    // The old values from begun_ are stored, not the new ones: those are in the grid, and Swap
    // fetches them from there when the step is undone.
    for (std::uint16_t i : changed) {
      PutWord(payload, i);
      PutCell(payload, GridCell(begun_, i));
    }
  }
  if (loaded) {
    PutFileState(payload, begunFileState_);
    PutFileState(payload, fileState);
  }

  // A new change: what was undone can no longer be redone.
  bytes_.resize(present_);
  redoSteps_ = 0;
  Append(payload);
  present_ = bytes_.size();
  ++undoSteps_;
  Trim();
  Begin(grid, loads, fileState);
  return true;
}

std::optional<Applied> History::Undo(model::Model& model) {
  if (undoSteps_ == 0) return std::nullopt;
  const std::uint32_t size = ReadSize(present_ - kFrameBytes);
  // The length behind the step leads back to its start. One changed cell makes a payload of 1 + 2
  // + 6 = 9 bytes, so with present_ at 17 the payload starts at 17 - 4 - 9 = 4 and present_
  // becomes 0.
  const std::size_t start = present_ - kFrameBytes - size;
  Applied applied;
  Swap(start, model, true, applied);
  present_ = start - kFrameBytes;
  --undoSteps_;
  ++redoSteps_;
  return applied;
}

std::optional<Applied> History::Redo(model::Model& model) {
  if (redoSteps_ == 0) return std::nullopt;
  const std::uint32_t size = ReadSize(present_);
  Applied applied;
  Swap(present_ + kFrameBytes, model, false, applied);
  // The step's bytes stay in place and the boundary moves past them: 0 + 8 + 9 = 17 for a single
  // changed cell.
  present_ += 2 * kFrameBytes + size;
  ++undoSteps_;
  --redoSteps_;
  return applied;
}

void History::SetLimit(std::size_t bytes) {
  limit_ = bytes;
  Trim();
}

// Values are exchanged in place, so a step never changes length and the frames around it stay
// valid.
void History::Swap(std::size_t at, model::Model& model, bool undo, Applied& applied) {
  Iterator it = bytes_.begin() + static_cast<std::ptrdiff_t>(at);
  const std::uint8_t flags = *it++;
  if (flags & kWholeGrid) {
    for (std::size_t i = 0; i < model::kCellCount; ++i) {
      const model::Cell now = GridCell(model.grid, i);
      const model::Cell stored = ExchangeCell(it, now);
      // An equal cell needs no write and is not reported as changed; its stored bytes already hold
      // the right value for the other direction.
      if (stored == now) continue;
      WriteAt(model, i, stored);
      applied.changedCells.push_back(static_cast<std::uint16_t>(i));
    }
  } else {
    const std::uint16_t count = TakeWord(it);
    applied.changedCells.reserve(count);
    for (std::uint16_t n = 0; n < count; ++n) {
      const std::uint16_t i = TakeWord(it);
      WriteAt(model, i, ExchangeCell(it, GridCell(model.grid, i)));
      applied.changedCells.push_back(i);
    }
  }
  if (flags & kFileState) {
    FileState before = TakeFileState(it);
    // Both states are read whichever is wanted, since the second lies behind the first and the
    // names vary in length. Neither is overwritten; the direction picks one.
    FileState after = TakeFileState(it);
    applied.fileState = undo ? std::move(before) : std::move(after);
  }
}

void History::Append(const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> frame;
  const auto size = static_cast<std::uint32_t>(payload.size());
  // Low byte first, as ReadSize expects: a size of 300 is written 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8)
    frame.push_back(static_cast<std::uint8_t>(size >> shift));
  bytes_.insert(bytes_.end(), frame.begin(), frame.end());
  bytes_.insert(bytes_.end(), payload.begin(), payload.end());
  bytes_.insert(bytes_.end(), frame.begin(), frame.end());
}

void History::Trim() {
  // The oldest first; a new step has dropped the redo steps, so only undo steps go here.
  while (bytes_.size() > limit_ && undoSteps_ > 0) {
    const std::size_t step = 2 * kFrameBytes + ReadSize(0);
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(step));
    // Erasing at the front shifts the remaining steps down, so present_ must drop by the same
    // amount to stay on the boundary.
    present_ -= step;
    --undoSteps_;
  }
}

std::uint32_t History::ReadSize(std::size_t at) const {
  std::uint32_t size = 0;
  for (int k = 0; k < 4; ++k)
    size |= static_cast<std::uint32_t>(bytes_[at + static_cast<std::size_t>(k)]) << (8 * k);
  return size;
}

}  // namespace kubrant::history

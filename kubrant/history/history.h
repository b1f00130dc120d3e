#pragma once
// The undo history: every command that changed the model is one step, kept for the run only.
//
// A step holds, for each cell the command changed, the cell's value on the other side of the
// step: before the change while the step can be undone, after it while it can be redone. Undoing
// or redoing swaps those values with the grid's, so the same bytes serve both ways and a step
// costs only what it changed: a placed block a few bytes. A step that changed so many cells that
// the list would outgrow the grid keeps the whole grid instead, so no step is bigger than one
// grid. A load also keeps the background colour, carried byte and names on both sides.
//
// The steps lie back to back in one byte queue, each framed by its length at both ends so it can
// be walked from either side: undo steps first, the redo steps after them. The oldest steps go
// when the queue passes its byte limit.
//
// What a command changed is found by comparing the grid with a copy taken when the command
// began, so every writer of cells is covered without a hook of its own, and a command that wrote
// cells back as they were records nothing.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "kubrant/model/model_grid.h"

namespace kubrant::history {

inline constexpr std::size_t kHistoryBytes = 16u << 20;  // 16 MiB of steps

// What a load replaces beside the cells.
struct FileState {
  std::int16_t background = 0;
  std::uint8_t carriedByte = 0;
  std::string modelName;
  std::string fileName;
  friend bool operator==(const FileState&, const FileState&) = default;
};

// What an undo or redo did: the cells it changed (grid indexes, ascending), and the file state
// to put in place when the step was a load.
struct Applied {
  std::vector<std::uint16_t> changedCells;
  std::optional<FileState> fileState;
};

class History {
 public:
  // A command begins on this grid; the file state and the count of loads so far tell, when it
  // ends, whether it loaded a model.
  void Begin(const model::ModelGrid& grid, std::uint32_t loads, const FileState& fileState);
  // The command has ended. Records a step when it changed any cell, or loaded a model with
  // another background, carried byte or name; a new step drops the steps that could be redone.
  // True when a step was recorded.
  bool End(const model::ModelGrid& grid, std::uint32_t loads, const FileState& fileState);

  // Takes back the newest undo step, or does again the oldest redo step, on the model (its
  // counters kept exact); nothing when there is none.
  std::optional<Applied> Undo(model::Model& model);
  std::optional<Applied> Redo(model::Model& model);

  std::size_t UndoSteps() const { return undoSteps_; }
  std::size_t RedoSteps() const { return redoSteps_; }
  // The bytes the steps take, undo and redo steps together.
  std::size_t Bytes() const { return bytes_.size(); }
  // Lowers the byte limit (tests), dropping the oldest steps beyond it.
  void SetLimit(std::size_t bytes);

 private:
  // Swaps the cells of the step whose payload starts at `at` with the model's; fills `applied`.
  void Swap(std::size_t at, model::Model& model, bool undo, Applied& applied);
  void Append(const std::vector<std::uint8_t>& payload);
  void Trim();
  std::uint32_t ReadSize(std::size_t at) const;

  std::deque<std::uint8_t> bytes_;
  std::size_t present_ = 0;  // where the undo steps end and the redo steps begin
  std::size_t undoSteps_ = 0;
  std::size_t redoSteps_ = 0;
  std::size_t limit_ = kHistoryBytes;

  // The command in progress: the grid, the file state and the load count it began with.
  model::ModelGrid begun_;
  FileState begunFileState_;
  std::uint32_t begunLoads_ = 0;
};

}  // namespace kubrant::history

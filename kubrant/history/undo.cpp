#include "kubrant/history/undo.h"

#include <optional>
#include <utility>

#include "kubrant/model/background.h"
#include "kubrant/model/editing.h"
#include "kubrant/model/view_repair.h"

namespace kubrant::history {
namespace {

FileState FileStateOf(const ProgramState& state) {
  return {state.BackgroundColour, state.carriedByte, state.settings.currentModelName,
          state.settings.currentFileName};
}

void Begin(ProgramState& state) {
  state.history.Begin(state.model.grid, state.modelLoads, FileStateOf(state));
}

void Apply(ProgramState& state, platform::Platform& platform, std::optional<Applied> applied) {
  if (!applied) {
    model::ErrorSound(platform);
    return;
  }
  if (applied->fileState) {
    FileState& s = *applied->fileState;
    state.BackgroundColour = s.background;
    state.carriedByte = s.carriedByte;
    state.settings.currentModelName = std::move(s.modelName);
    state.settings.currentFileName = std::move(s.fileName);
    model::ApplyBackground(state, platform);
  }
  if (!applied->changedCells.empty()) {
    // The first changed cell, so the user sees what came back.
    const model::GridPosition at = model::ModelGrid::Position(applied->changedCells.front());
    state.cursor = {static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y),
                    static_cast<std::int16_t>(at.z)};
  }
  // Only what changed is drawn again, exactly as a full redraw would draw it.
  model::RepairView(state, platform);
  // The command that undid is no step of its own.
  Begin(state);
}

}  // namespace

void BeginCommand(ProgramState& state) { Begin(state); }

void EndCommand(ProgramState& state) {
  state.history.End(state.model.grid, state.modelLoads, FileStateOf(state));
}

void UndoChange(ProgramState& state, platform::Platform& platform) {
  Apply(state, platform, state.history.Undo(state.model));
}

void RedoChange(ProgramState& state, platform::Platform& platform) {
  Apply(state, platform, state.history.Redo(state.model));
}

}  // namespace kubrant::history

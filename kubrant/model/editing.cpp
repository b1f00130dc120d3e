// Single-cell edits. Each one writes the cell (the counters change exactly when it turns from
// empty to occupied or back) and leaves the picture to the view repair, which redraws what the
// change affects, floor marks and mini-map dots included, as a full redraw would show it.

#include "kubrant/model/editing.h"

#include "kubrant/model/block_codes.h"
#include "kubrant/model/block_drawing.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/picker.h"
#include "kubrant/model/view_repair.h"
#include "kubrant/toolkit/input_reader.h"

namespace kubrant::model {
namespace {

constexpr int kLastGlyphShape = 6;  // only shapes 1..6 carry glyphs

bool IsPlaceableShape(int shape) { return shape >= 1 && shape <= kShapeCount; }

// The alternate of a plain shape code, or 0 when the code has none that may be used: a code
// outside 1..332 (a glyph block, a value from a file) or an alternate outside 1..332, which would
// empty the cell behind the counters' back.
int UsableAlternate(const ShapeTables& shapes, int code) {
  if (!IsPlaceableShape(code)) return 0;
  const int alternate = shapes.AlternateShape[static_cast<std::size_t>(code)];
  return IsPlaceableShape(alternate) ? alternate : 0;
}

Cell CellAtCursor(const ProgramState& state) {
  return CellAt(state.model, state.cursor.x, state.cursor.y, state.cursor.z);
}

void SetCellAtCursor(ProgramState& state, int code, int colour) {
  SetCell(state.model, state.cursor.x, state.cursor.y, state.cursor.z,
          static_cast<std::int16_t>(code), static_cast<std::int16_t>(colour));
}

// Both the Enter form (command 7) and the glyph form (151..270) of placing.
void PlaceBlockFor(ProgramState& state, platform::Platform& platform, int command) {
  const int shape = state.currentBlock.shape;
  const int colour = state.currentBlock.colour;
  const bool glyph = command >= kGlyphKeyFirst && command <= kGlyphKeyLast;
  if (!IsPlaceableShape(shape) || (glyph && shape > kLastGlyphShape)) {
    ErrorSound(platform);
    return;
  }
  const int newCode = glyph ? 1000 * shape + command : shape;
  const Cell old = CellAtCursor(state);
  if (old.blockCode == newCode && old.blockColour == colour) return;
  WriteCell(state.model, state.cursor.x, state.cursor.y, state.cursor.z,
            {static_cast<std::int16_t>(newCode), static_cast<std::int16_t>(colour)});
  RepairView(state, platform);
  if (glyph && state.cursor.x < kGridWidth - 1) ++state.cursor.x;
}

}  // namespace

void ErrorSound(platform::Platform& platform) { platform.PlayTune("T240L16N3PN1"); }

void PlaceBlock(ProgramState& state, platform::Platform& platform) {
  PlaceBlockFor(state, platform, toolkit::kCommandEnter);
}

void TypeGlyph(ProgramState& state, platform::Platform& platform, int commandCode) {
  // Only a typed character's code makes a glyph; anything else is no character at all.
  if (commandCode < kGlyphKeyFirst || commandCode > kGlyphKeyLast) return;
  PlaceBlockFor(state, platform, commandCode);
}

void EraseBlock(ProgramState& state, platform::Platform& platform) {
  if (!CellAtCursor(state).Occupied()) {
    ErrorSound(platform);
    return;
  }
  WriteCell(state.model, state.cursor.x, state.cursor.y, state.cursor.z, {});
  RepairView(state, platform);
}

void PickUpBlock(ProgramState& state, platform::Platform& platform) {
  const Cell cell = CellAtCursor(state);
  // A code no command makes (from a model file) is drawn as nothing; it cannot become the
  // current block, which must always be a shape 1..332.
  if (!cell.Occupied() || !IsKnownCode(cell.blockCode)) {
    ErrorSound(platform);
    return;
  }
  // The block is picked up as it is drawn: its shape without the glyph, and a colour outside
  // 0..144 as colour 0.
  const BlockLook look = BlockLookOf(cell.blockCode, cell.blockColour);
  state.currentBlock.shape = static_cast<std::int16_t>(look.shape);
  state.currentBlock.colour = static_cast<std::int16_t>(look.colour);
  ShowCurrentBlock(state, platform);
}

void RecolourBlockAtCursor(ProgramState& state, platform::Platform& platform) {
  const Cell cell = CellAtCursor(state);
  if (!cell.Occupied()) {
    ErrorSound(platform);
    return;
  }
  // The cursor shows which block is being recoloured while the dialog is open.
  ToggleCursor(state, platform);
  const ColourChoice choice =
      ColourDialog(state, platform, "RECOLOR BLOCK AT 3D CURSOR", cell.blockCode, cell.blockColour);
  ToggleCursor(state, platform);
  if (!choice.accepted) return;
  SetCellAtCursor(state, cell.blockCode, choice.colour);
  RepairView(state, platform);
}

void CycleBlockArrangement(ProgramState& state, platform::Platform& platform) {
  const Cell cell = CellAtCursor(state);
  if (!cell.Occupied()) {
    ErrorSound(platform);
    return;
  }
  SetCellAtCursor(state, cell.blockCode, NextArrangement(cell.blockColour));
  RepairView(state, platform);
}

void SwapBlockShape(ProgramState& state, platform::Platform& platform) {
  const Cell cell = CellAtCursor(state);
  const int alternate = UsableAlternate(state.shapes, cell.blockCode);
  if (!cell.Occupied() || alternate == 0) {
    ErrorSound(platform);
    return;
  }
  SetCellAtCursor(state, alternate, cell.blockColour);
  RepairView(state, platform);
}

void RecolourCurrentBlock(ProgramState& state, platform::Platform& platform) {
  const ColourChoice choice = ColourDialog(state, platform, "RECOLOR CURRENT BLOCK",
                                           state.currentBlock.shape, state.currentBlock.colour);
  if (!choice.accepted) return;
  state.currentBlock.colour = choice.colour;
  ShowCurrentBlock(state, platform);
}

void SwapCurrentShape(ProgramState& state, platform::Platform& platform) {
  const int alternate = UsableAlternate(state.shapes, state.currentBlock.shape);
  // A current shape of 0 would let Enter write an empty code with a colour into a cell.
  if (alternate == 0) {
    ErrorSound(platform);
    return;
  }
  state.currentBlock.shape = static_cast<std::int16_t>(alternate);
  ShowCurrentBlock(state, platform);
}

}  // namespace kubrant::model

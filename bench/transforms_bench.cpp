// The whole-model turn of a full grid with the redraw that follows it, and one step of growing a
// marked range that spans the whole grid (a layer of 18 x 11 markers, floor marks and dots).
// Uses the shipped KUBRANT.DT2 and KUBRANT.DT1 from data/ when they are there.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/full_grid.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/transforms/range_marking.h"
#include "kubrant/transforms/transform_box.h"
#include "tests/support/pictures.h"
#include "tests/support/shipped_data.h"

namespace {

using namespace kubrant;

struct Editor : support::ShippedScreen {
  Editor() {
    auto& p = state->pictures;
    support::SolidPicture(p[model::Picture::Floor], 320, 100, 2);
    support::SolidPicture(p[model::Picture::OccupiedDot], 2, 2, 0);
    support::SolidPicture(p[model::Picture::EmptyDot], 2, 2, 7);
    support::SolidPicture(p[model::Picture::RangeMarker], 18, 16, 12);
    support::SolidPicture(p[model::Picture::RangeMarkerTop], 18, 15, 12);
    support::SolidPicture(p[model::Picture::FloorCursorEmpty], 12, 6, 6);
    support::SolidPicture(p[model::Picture::FloorCursorOccupied], 12, 6, 9);
    support::SolidPicture(p[model::Picture::MiniMapCursor], 2, 2, 15);
    benches::ShippedOrPlainShapes(*state, *platform);
    for (int x = 0; x < model::kGridWidth; ++x)
      for (int y = 0; y < model::kGridHeight; ++y)
        for (int z = 0; z < model::kGridDepth; ++z) {
          model::SetCell(state->model, x, y, z,
                         static_cast<std::int16_t>((x + 7 * y + 13 * z) % model::kShapeCount + 1),
                         static_cast<std::int16_t>((x + y + z) % 144 + 1));
          model::AddCounts(state->model, x, y, z);
        }
    model::RedrawAll(*state, *platform);
  }
};

void BM_TurnFullModelAndRedraw(benchmark::State& s) {
  Editor e;
  for (auto _ : s) {
    transforms::TransformBox(*e.state, 0, 17, 0, 10, 0, 17, transforms::kTurnLeft);
    model::RedrawAll(*e.state, *e.platform);
    benchmark::DoNotOptimize(e.platform->GetScreen().pixels.data());
  }
}
BENCHMARK(BM_TurnFullModelAndRedraw)->Unit(benchmark::kMillisecond);

void BM_TurnFullModelOnly(benchmark::State& s) {
  Editor e;
  for (auto _ : s) {
    transforms::TransformBox(*e.state, 0, 17, 0, 10, 0, 17, transforms::kTurnLeft);
    benchmark::DoNotOptimize(e.state->model.grid.blockCode.data());
  }
}
BENCHMARK(BM_TurnFullModelOnly)->Unit(benchmark::kMicrosecond);

// The range spans x 0..16, all of y and z; each iteration grows it to x 17 and back, two steps.
void BM_ExtendRangeStepOnWholeGridBox(benchmark::State& s) {
  Editor e;
  ProgramState& state = *e.state;
  state.range.anchor = {0, 0, 0};
  state.cursor = {16, 10, 17};
  for (int x = 0; x <= 16; ++x)
    transforms::ToggleRangeLayer(state, *e.platform, transforms::Axis::X, x);
  for (auto _ : s) {
    transforms::ExtendRange(state, *e.platform, toolkit::kCommandRight);
    transforms::ExtendRange(state, *e.platform, toolkit::kCommandLeft);
  }
  s.SetItemsProcessed(2 * s.iterations());
}
BENCHMARK(BM_ExtendRangeStepOnWholeGridBox)->Unit(benchmark::kMicrosecond);

}  // namespace

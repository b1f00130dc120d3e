// The whole-model turn of a full grid with the redraw that follows it, and one step of growing a
// marked range that spans the whole grid (a layer of 18 x 11 markers, floor marks and dots).
// Uses the shipped KUBRANT.DT2 and KUBRANT.DT1 from data/ when they are there.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "kubrant/model/colour_tables.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/transforms/range_marking.h"
#include "kubrant/transforms/transform_box.h"

namespace {

using namespace kubrant;

class QuietFrontend : public platform::Frontend {
 public:
  void PumpEvents(platform::Keyboard&, platform::Mouse&) override {}
  void IdlePoll(platform::PollKind, platform::Keyboard&, platform::Mouse&,
                const platform::Screen&) override {}
  void Present(const platform::Screen&) override {}
  std::uint64_t NowMs() override { return 0; }
  void SleepMs(std::uint64_t) override {}
  bool MousePresent() const override { return false; }
  void QueueTone(std::uint64_t, double, double) override {}
  void AtExit(const platform::Screen&, bool) override {}
};

// A w x h picture of one colour, written straight into the buffer.
void Solid(platform::ImageBuffer& buffer, int w, int h, int colour) {
  auto bytes = buffer.Bytes();
  buffer.SetWidth(w);
  buffer.SetHeight(h);
  const int slice = (w + 7) / 8;
  std::size_t at = 4;
  for (int y = 0; y < h; ++y)
    for (int plane = 3; plane >= 0; --plane)
      for (int i = 0; i < slice; ++i) bytes[at++] = (colour >> plane & 1) ? 0xFF : 0x00;
}

struct Editor {
  Editor() {
    const std::filesystem::path data = std::filesystem::path(KUBRANT_SOURCE_DIR) / "data";
    platform::HostSettings settings;
    settings.video = "headless";
    settings.drives['C'] = data.string();
    platform = std::make_unique<platform::Platform>(frontend, settings);
    platform->SetGraphicsMode();
    state = std::make_unique<ProgramState>();
    model::BuildColourTables(state->colours);
    auto& p = state->pictures;
    Solid(p[model::Picture::Floor], 320, 100, 2);
    Solid(p[model::Picture::OccupiedDot], 2, 2, 0);
    Solid(p[model::Picture::EmptyDot], 2, 2, 7);
    Solid(p[model::Picture::RangeMarker], 18, 16, 12);
    Solid(p[model::Picture::RangeMarkerTop], 18, 15, 12);
    Solid(p[model::Picture::FloorCursorEmpty], 12, 6, 6);
    Solid(p[model::Picture::FloorCursorOccupied], 12, 6, 9);
    Solid(p[model::Picture::MiniMapCursor], 2, 2, 15);
    if (std::filesystem::exists(data / "KUBRANT.DT1")) shell::LoadPictures(*state, *platform);
    if (std::filesystem::exists(data / "KUBRANT.DT2")) {
      shell::LoadShapeTables(*state, *platform);
    } else {
      for (int s = 1; s <= model::kShapeCount; ++s) {
        state->shapes.ShapeDrawing[static_cast<std::size_t>(s)] = "CX1 R11 CY1 U9 CZ1 L11 D9";
        for (int k = 1; k <= model::kTransformCount; ++k)
          state->shapes.ShapeTransform[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] =
              static_cast<std::int16_t>(s);
      }
    }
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
  QuietFrontend frontend;
  std::unique_ptr<platform::Platform> platform;
  std::unique_ptr<ProgramState> state;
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

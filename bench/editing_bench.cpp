// Single-cell edits in the middle of a full grid, where the repair of the picture has the most
// blocks in front to redraw. Uses the shipped KUBRANT.DT2 (and KUBRANT.DT1) when they are in
// data/, else one plain box drawing for every shape.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "kubrant/model/editing.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/platform.h"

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

struct FullGrid {
  FullGrid() {
    const std::filesystem::path data = std::filesystem::path(KUBRANT_SOURCE_DIR) / "data";
    platform::HostSettings settings;
    settings.video = "headless";
    settings.drives['C'] = data.string();
    platform = std::make_unique<platform::Platform>(frontend, settings);
    platform->SetGraphicsMode();
    state = std::make_unique<ProgramState>();
    model::BuildColourTables(state->colours);
    if (std::filesystem::exists(data / "KUBRANT.DT1")) shell::LoadPictures(*state, *platform);
    if (std::filesystem::exists(data / "KUBRANT.DT2")) {
      shell::LoadShapeTables(*state, *platform);
      shipped = true;
    } else {
      for (int s = 1; s <= model::kShapeCount; ++s)
        state->shapes.ShapeDrawing[s] = "CX1 R11 CY1 U9 CZ1 L11 D9";
    }
    for (int z = 0; z < model::kGridDepth; ++z)
      for (int y = 0; y < model::kGridHeight; ++y)
        for (int x = 0; x < model::kGridWidth; ++x) {
          model::SetCell(state->model, x, y, z, 1,
                         static_cast<std::int16_t>(1 + 6 * ((x + y + z) % 24)));
          model::AddCounts(state->model, x, y, z);
        }
    model::RedrawAll(*state, *platform);
    state->cursor = {9, 5, 9};
  }

  QuietFrontend frontend;
  std::unique_ptr<platform::Platform> platform;
  std::unique_ptr<ProgramState> state;
  bool shipped = false;
};

// Enter on an occupied cell with a different colour each time: silhouette, new block, repair.
void BM_PlaceBlockMiddleOfFullGrid(benchmark::State& bench) {
  FullGrid g;
  int i = 0;
  for (auto _ : bench) {
    g.state->currentBlock.colour = static_cast<std::int16_t>(1 + 6 * (i++ % 24));
    model::PlaceBlock(*g.state, *g.platform);
    benchmark::DoNotOptimize(g.platform->GetScreen().pixels.data());
  }
  bench.SetLabel(g.shipped ? "shipped shapes" : "synthetic shapes");
}
BENCHMARK(BM_PlaceBlockMiddleOfFullGrid)->Unit(benchmark::kMicrosecond);

// Del and Enter again: the cell leaves and rejoins its counts.
void BM_EraseAndPlaceMiddleOfFullGrid(benchmark::State& bench) {
  FullGrid g;
  for (auto _ : bench) {
    model::EraseBlock(*g.state, *g.platform);
    model::PlaceBlock(*g.state, *g.platform);
    benchmark::DoNotOptimize(g.platform->GetScreen().pixels.data());
  }
  bench.SetLabel(g.shipped ? "shipped shapes" : "synthetic shapes");
}
BENCHMARK(BM_EraseAndPlaceMiddleOfFullGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

// Single-cell edits in the middle of a full grid, where the repair of the picture has the most
// blocks in front to redraw.

#include <benchmark/benchmark.h>

#include "bench/full_grid.h"
#include "kubrant/model/editing.h"

namespace {

using namespace kubrant;

using benches::FullGrid;

// Enter on an occupied cell with a different colour each time: silhouette, new block, repair.
void BM_PlaceBlockMiddleOfFullGrid(benchmark::State& bench) {
  FullGrid g;
  int i = 0;
  for (auto _ : bench) {
    g.state->currentBlock.colour = static_cast<std::int16_t>(1 + 6 * (i++ % 24));
    model::PlaceBlock(*g.state, *g.platform);
    benchmark::DoNotOptimize(g.platform->GetScreen().pixels.data());
  }
  g.Label(bench);
}
BENCHMARK(BM_PlaceBlockMiddleOfFullGrid)->Unit(benchmark::kMicrosecond);

// Times `edit` on the middle cell; `back` undoes it between the timed edits.
template <class Edit, class Back>
void TimeEdit(benchmark::State& bench, FullGrid& g, Edit edit, Back back) {
  for (auto _ : bench) {
    edit(*g.state, *g.platform);
    benchmark::DoNotOptimize(g.platform->GetScreen().pixels.data());
    bench.PauseTiming();
    back(*g.state, *g.platform);
    bench.ResumeTiming();
  }
  g.Label(bench);
}

// Del on the middle cell; Enter puts it back between the timed erases.
void BM_EraseBlockMiddleOfFullGrid(benchmark::State& bench) {
  FullGrid g;
  TimeEdit(bench, g, model::EraseBlock, model::PlaceBlock);
}
BENCHMARK(BM_EraseBlockMiddleOfFullGrid)->Unit(benchmark::kMicrosecond);

// Enter on the emptied middle cell; Del empties it again between the timed places.
void BM_PlaceBlockOnEmptyMiddleOfFullGrid(benchmark::State& bench) {
  FullGrid g;
  model::EraseBlock(*g.state, *g.platform);
  TimeEdit(bench, g, model::PlaceBlock, model::EraseBlock);
}
BENCHMARK(BM_PlaceBlockOnEmptyMiddleOfFullGrid)->Unit(benchmark::kMicrosecond);

// Del and Enter again: the cell leaves and rejoins its counts.
void BM_EraseAndPlaceMiddleOfFullGrid(benchmark::State& bench) {
  FullGrid g;
  for (auto _ : bench) {
    model::EraseBlock(*g.state, *g.platform);
    model::PlaceBlock(*g.state, *g.platform);
    benchmark::DoNotOptimize(g.platform->GetScreen().pixels.data());
  }
  g.Label(bench);
}
BENCHMARK(BM_EraseAndPlaceMiddleOfFullGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

// Drawing every block shape once, as a full redraw draws blocks: colour fields filled in, then
// the string run by the drawing-command interpreter.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/drawings.h"
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/platform.h"

namespace {

void BM_DrawAllShapes(benchmark::State& state) {
  const std::vector<std::string> shapes = kubrant::drawings::ShippedShapeStrings();
  if (shapes.empty()) {
    state.SkipWithError("data/KUBRANT.DT2 not found");
    return;
  }
  kubrant::platform::HostSettings settings;
  kubrant::platform::HeadlessFrontend frontend{settings};
  kubrant::platform::Platform platform{frontend, settings};
  platform.SetGraphicsMode();
  std::size_t chars = 0;
  for (const std::string& s : shapes) chars += s.size();
  for (auto _ : state) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      // The substitution is part of every block drawn.
      std::string working = kubrant::drawings::FillFields(shapes[i]);
      platform.MovePen(20 + static_cast<int>(i % 16) * 18, 30 + static_cast<int>(i / 16) * 8);
      platform.DrawCommands(working);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shapes.size()));
  state.counters["shapes"] = static_cast<double>(shapes.size());
  state.counters["avg_chars"] = static_cast<double>(chars) / static_cast<double>(shapes.size());
  state.counters["s_per_block"] = benchmark::Counter(
      static_cast<double>(shapes.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawAllShapes);

}  // namespace

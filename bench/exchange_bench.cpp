// Exports of a full model (all 3564 cells) to each format, and its picture 1920 pixels wide:
// once of cubes (a solid block, where most faces are shared and left out) and once of shapes
// of every kind (where few are).
#include <benchmark/benchmark.h>

#include <string>

#include "kubrant/exchange/exporters.h"
#include "kubrant/exchange/vox.h"
#include "kubrant/model/glyph_images.h"
#include "kubrant/model/model_grid.h"

namespace {

using namespace kubrant;

model::Model FullModel(bool cubes) {
  model::Model m;
  for (int z = 0; z < model::kGridDepth; ++z)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int x = 0; x < model::kGridWidth; ++x) {
        const int shape = cubes ? 1 : 1 + (x + 7 * y + 13 * z) % 332;
        model::SetCell(m, x, y, z, static_cast<std::int16_t>(shape),
                       static_cast<std::int16_t>(1 + (x * y + z) % 144));
        model::AddCounts(m, x, y, z);
      }
  return m;
}

template <typename Write>
void Export(benchmark::State& state, Write write) {
  const model::Model m = FullModel(state.range(0) == 0);
  const model::GlyphImages glyphs;
  exchange::ExportModel e;
  e.model = &m;
  e.glyphs = &glyphs;
  e.name = "FULL";
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = write(e);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Argument 0: cubes; 1: every kind of shape.
void BM_ExportFullModelGlb(benchmark::State& s) {
  Export(s, [](const auto& e) { return exchange::GlbBytes(e); });
}
void BM_ExportFullModelGltf(benchmark::State& s) {
  Export(s, [](const auto& e) { return exchange::GltfText(e); });
}
void BM_ExportFullModelObj(benchmark::State& s) {
  Export(s, [](const auto& e) { return exchange::ObjText(e, "FULL.MTL") + exchange::MtlText(e); });
}
void BM_ExportFullModelStl(benchmark::State& s) {
  Export(s, [](const auto& e) { return exchange::StlBytes(e); });
}
void BM_ExportFullModelVox(benchmark::State& s) {
  Export(s, [](const auto& e) { return exchange::VoxBytes(e); });
}
void BM_ExportFullModelPng1920(benchmark::State& s) {
  Export(s, [](const auto& e) { return exchange::PngBytes(e, 1920); });
}
BENCHMARK(BM_ExportFullModelGlb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullModelGltf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullModelObj)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullModelStl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullModelVox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullModelPng1920)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

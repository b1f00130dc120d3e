// Exports of a full model (all 3564 cells) to each format, and its picture 1920 pixels wide:
// once of cubes (a solid block, where most faces are shared and left out) and once of shapes
// of every kind (where few are). And a .vox file brought in whose every cell holds voxels of
// many palette colours, the hardest case for matching block colours.
#include <benchmark/benchmark.h>

#include <cstdint>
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
// A solid 126 x 126 x 77 voxels, scaled down seven times to fill the grid, each voxel in one of
// the 255 colours of a palette spread over the whole RGB cube.
void BM_ImportVoxManyColours(benchmark::State& state) {
  exchange::VoxModel vox;
  vox.sizeX = vox.sizeY = 126;
  vox.sizeZ = 77;
  for (std::size_t i = 1; i < 256; ++i) {
    vox.palette[i] = {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 101),
                      static_cast<std::uint8_t>(i * 173), 255};
  }
  for (int z = 0; z < vox.sizeZ; ++z)
    for (int y = 0; y < vox.sizeY; ++y)
      for (int x = 0; x < vox.sizeX; ++x) {
        vox.voxels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                              static_cast<std::uint8_t>(z),
                              static_cast<std::uint8_t>(1 + (x * 7 + y * 13 + z * 29) % 255)});
      }
  for (auto _ : state) {
    const model::Model m = exchange::ImportVox(vox, true);
    benchmark::DoNotOptimize(&m);
  }
}

BENCHMARK(BM_ExportFullModelGlb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullModelGltf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullModelObj)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullModelStl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullModelVox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullModelPng1920)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportVoxManyColours)->Unit(benchmark::kMillisecond);

}  // namespace

// Model files: a full model (3564 blocks, 21,392 bytes) turned into bytes and back, and saved
// through the platform the safe way (temporary file, flush to the disk, rename).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kubrant/files/model_file.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace kubrant;

// Times encoding, decoding and saving of a model with a block in every cell. FillAll builds that
// model before the timed loops start, so its cost stays out of the figures. Encoding and decoding
// work purely in memory, while saving goes through a headless platform whose settings point at a
// scratch folder.
void FillAll(model::Model& m) {
  for (int z = 0; z < model::kGridDepth; ++z)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int x = 0; x < model::kGridWidth; ++x) {
        // Both values start at 1. At x = 17, y = 10, z = 17 the shape is 1 + 44 = 45 and the
        // colour 1 + 170 % 144 = 27.
        model::SetCell(m, x, y, z, static_cast<std::int16_t>(1 + (x + y + z) % 332),
                       static_cast<std::int16_t>(1 + x * y % 144));
        // Must follow SetCell: it is given only the coordinates, so it has to take the block from
        // the cell.
        model::AddCounts(m, x, y, z);
      }
}

void BM_EncodeFullModel(benchmark::State& state) {
  model::Model m;
  FillAll(m);
  for (auto _ : state) benchmark::DoNotOptimize(files::EncodeModelFile(m, 0, 7));
}
BENCHMARK(BM_EncodeFullModel);

void BM_DecodeAndFillFullModel(benchmark::State& state) {
  model::Model m;
  FillAll(m);
  const std::string bytes = files::EncodeModelFile(m, 0, 7);
  // Reused across passes, so from the second one on FillModel writes over a model that is already
  // full.
  model::Model back;
  for (auto _ : state) {
    const auto contents = files::DecodeModelFile(bytes);
    files::FillModel(back, *contents);
    benchmark::DoNotOptimize(back.grid.blockCode.data());
  }
}
BENCHMARK(BM_DecodeAndFillFullModel);

void BM_SaveFullModel(benchmark::State& state) {
  const support::ScratchFolder folder("kubrant-bench");
  const platform::HostSettings settings = support::HeadlessOn(folder.Path());
  platform::HeadlessFrontend frontend(settings, platform::ScriptPlayer());
  platform::Platform platform(frontend, settings);
  platform.SetGraphicsMode();
  auto program = std::make_unique<ProgramState>();
  FillAll(program->model);
  // The name stays the same, so every save after the first replaces an existing file.
  for (auto _ : state) files::SaveModel(*program, platform, "BENCH.KBR", "BENCH");
}
BENCHMARK(BM_SaveFullModel)->Unit(benchmark::kMicrosecond);

}  // namespace

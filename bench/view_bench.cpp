// The 3D view's redraws: the whole view of a full grid and of a sparse model, and one block. Uses
// the shipped KUBRANT.DT2 (and KUBRANT.DT1) when they are in data/, else a synthetic cube string of
// the same kind and length.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/pictures.h"
#include "tests/support/shipped_data.h"

namespace {

using namespace kubrant;

// Rows of face runs and black edges like the generator's cube, about 190 characters.
std::string SyntheticCube() {
  // The digit after X, Y and Z only holds a place: a face's colour is two characters and
  // overwrites both, so the string keeps its length when filled in.
  std::string s = "BE1";
  // A pass paints one row to the right and the row above it to the left, where the next pass
  // begins, so nine passes cover ten rows.
  for (int row = 0; row < 9; ++row) s += "CX0R10BU1L10";
  s += "CY0R10BM+1,-1";
  for (int row = 0; row < 4; ++row) s += "CZ0U8BR1";
  s += "C11BD1M+2,-1BU1L11BG4D9BR1R11BU9D8BU9L12";
  return s;
}

struct View : support::ShippedScreen {
  View() {
    auto& p = state->pictures;
    support::SolidPicture(p[model::Picture::Floor], 320, 100, 2);
    support::SolidPicture(p[model::Picture::OccupiedDot], 2, 2, 0);
    support::SolidPicture(p[model::Picture::EmptyDot], 2, 2, 7);
    shipped = support::LoadShippedTables(*state, *platform);
    if (!shipped) {
      for (int s = 1; s <= model::kShapeCount; ++s) state->shapes.ShapeDrawing[s] = SyntheticCube();
    }
  }
  void FullGrid() {
    // Colours run 1, 7, 13 up to 139. Cells that touch along an axis differ by one in x + y + z,
    // so they never share a colour.
    for (int z = 0; z < model::kGridDepth; ++z)
      for (int y = 0; y < model::kGridHeight; ++y)
        for (int x = 0; x < model::kGridWidth; ++x) Put(x, y, z, 1 + 6 * ((x + y + z) % 24));
  }
  void Put(int x, int y, int z, int colour) {
    // A second Put on a cell keeps the first block, so the cell is counted once. AddCounts gets
    // only the position, so the cell has to be filled before it.
    if (model::CellAt(state->model, x, y, z).Occupied()) return;
    model::SetCell(state->model, x, y, z, 1, static_cast<std::int16_t>(colour));
    model::AddCounts(state->model, x, y, z);
  }

  bool shipped = false;
};

void Label(benchmark::State& bench, const View& v) {
  bench.SetLabel(v.shipped ? "shipped shapes" : "synthetic shapes");
}

void BM_RedrawAllFullGrid(benchmark::State& bench) {
  View v;
  v.FullGrid();
  for (auto _ : bench) {
    model::RedrawAll(*v.state, *v.platform);
    benchmark::DoNotOptimize(v.platform->GetScreen().pixels.data());
  }
  Label(bench, v);
}
BENCHMARK(BM_RedrawAllFullGrid)->Unit(benchmark::kMillisecond);

void BM_RedrawAll500Blocks(benchmark::State& bench) {
  View v;
  // With a fixed seed and %, not a library distribution, the same 500 blocks come out with any
  // standard library.
  std::mt19937 random(500);
  int placed = 0;
  while (placed < 500) {
    const int x = static_cast<int>(random() % 18);
    const int y = static_cast<int>(random() % 11);
    const int z = static_cast<int>(random() % 18);
    // Put would skip an occupied cell silently; trying again here keeps placed equal to the number
    // of blocks.
    if (model::CellAt(v.state->model, x, y, z).Occupied()) continue;
    v.Put(x, y, z, static_cast<int>(1 + random() % 144));
    ++placed;
  }
  for (auto _ : bench) {
    model::RedrawAll(*v.state, *v.platform);
    benchmark::DoNotOptimize(v.platform->GetScreen().pixels.data());
  }
  Label(bench, v);
}
BENCHMARK(BM_RedrawAll500Blocks)->Unit(benchmark::kMicrosecond);

void BM_DrawBlockAtCube(benchmark::State& bench) {
  View v;
  for (auto _ : bench) {
    // Place, shape and colour never change, so after the first pass this may time putting back a
    // kept image, not running the string.
    model::DrawBlockAt(*v.state, *v.platform, 150, 100, 1, 37);
    benchmark::DoNotOptimize(v.platform->GetScreen().pixels.data());
  }
  bench.counters["chars"] = static_cast<double>(v.state->shapes.ShapeDrawing[1].size());
  Label(bench, v);
}
BENCHMARK(BM_DrawBlockAtCube);

}  // namespace

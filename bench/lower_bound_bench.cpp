// Lower bounds for the other benchmarks, measured in the same run: what the same work costs with
// nothing but plain memory stores, copies and host reads. For a drawing, the pixels it leaves on
// the screen are found once (drawn over two different backgrounds, every pixel that took the
// drawing's colour both times), then written with plain stores; scripts/bench divides each
// figure by its bound.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawings.h"
#include "kubrant/model/block_drawing.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/shipped_data.h"

namespace {

using namespace kubrant;
namespace fs = std::filesystem;

using support::QuietFrontend;

const fs::path kData = support::ShippedData();
using Pixels = std::array<std::uint8_t, 64000>;
using Indices = std::vector<std::uint32_t>;

// The shipped tables on a graphics screen, as the editing and view benchmarks set them up.
struct Shipped : support::ShippedScreen {
  Shipped() {
    if (!support::LoadShippedTables(*state, *platform)) {
      for (int s = 1; s <= model::kShapeCount; ++s)
        state->shapes.ShapeDrawing[static_cast<std::size_t>(s)] = drawings::kPlainBox;
    }
  }
};

// The pixels a drawing leaves: drawn over colour 0 and over colour 15, those that differ from
// the background in either run.
template <typename Draw>
Indices Footprint(platform::Platform& p, Draw draw) {
  std::vector<bool> hit(64000, false);
  for (const std::uint8_t fill : {std::uint8_t{0}, std::uint8_t{15}}) {
    p.GetScreen().pixels.fill(fill);
    draw();
    const Pixels& after = p.GetScreen().pixels;
    for (std::size_t i = 0; i < after.size(); ++i)
      if (after[i] != fill) hit[i] = true;
  }
  Indices out;
  for (std::uint32_t i = 0; i < hit.size(); ++i)
    if (hit[i]) out.push_back(i);
  return out;
}

// Plain stores of one colour over each set in turn, one set per iteration; each unbroken run of
// a row is one fill, the fastest way the same pixels can be written.
void Stores(benchmark::State& bench, const std::vector<Indices>& sets) {
  struct Run {
    std::uint32_t start, length;
  };
  std::vector<std::vector<Run>> runs;
  double pixels = 0;
  for (const Indices& s : sets) {
    pixels += static_cast<double>(s.size());
    std::vector<Run> r;
    for (const std::uint32_t i : s) {
      if (!r.empty() && r.back().start + r.back().length == i && i % 320 != 0) {
        ++r.back().length;
      } else {
        r.push_back({i, 1});
      }
    }
    runs.push_back(std::move(r));
  }
  static Pixels screen{};
  std::size_t set = 0;
  std::uint8_t colour = 1;
  for (auto _ : bench) {
    for (const Run& r : runs[set]) std::fill_n(screen.data() + r.start, r.length, colour);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
    set = set + 1 == runs.size() ? 0 : set + 1;
    colour = static_cast<std::uint8_t>((colour + 1) & 15);
  }
  bench.counters["pixels"] = pixels / static_cast<double>(sets.size());
}

void LowerBound_FullScreenStores(benchmark::State& bench) {
  static Pixels screen{};
  std::uint8_t colour = 0;
  for (auto _ : bench) {
    for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = colour;
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
    colour = static_cast<std::uint8_t>((colour + 1) & 15);
  }
  bench.counters["pixels"] = 64000;
}
BENCHMARK(LowerBound_FullScreenStores);

// The cube of shape 1 in colour 37, where the view benchmark draws it.
void LowerBound_CubeStores(benchmark::State& bench) {
  static const std::vector<Indices> sets = [] {
    Shipped s;
    return std::vector<Indices>{Footprint(
        *s.platform, [&] { model::DrawBlockAt(*s.state, *s.platform, 150, 100, 1, 37); })};
  }();
  Stores(bench, sets);
}
BENCHMARK(LowerBound_CubeStores);

// Every shipped shape string with its fields filled, where the shapes benchmark draws it.
void LowerBound_AllShapesStores(benchmark::State& bench) {
  static const std::vector<Indices> sets = [] {
    std::vector<std::string> shapes = drawings::ShippedShapeStrings();
    for (std::string& d : shapes) d = drawings::FillFields(d);
    QuietFrontend frontend;
    platform::Platform p(frontend, platform::HostSettings{});
    p.SetGraphicsMode();
    // One set per shape: the sum over all of them is what one pass of the benchmark draws.
    Indices all;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const Indices one = Footprint(p, [&] {
        p.MovePen(20 + static_cast<int>(i % 16) * 18, 30 + static_cast<int>(i / 16) * 8);
        try {
          p.DrawCommands(shapes[i]);
        } catch (const platform::PlatformError&) {
        }
      });
      all.insert(all.end(), one.begin(), one.end());
    }
    return std::vector<Indices>{all};
  }();
  Stores(bench, sets);
}
BENCHMARK(LowerBound_AllShapesStores);

// The display benchmark's 600-character span string.
void LowerBound_SpanStringStores(benchmark::State& bench) {
  static const std::vector<Indices> sets = [] {
    const std::string s = drawings::SpanString();
    QuietFrontend frontend;
    platform::Platform p(frontend, platform::HostSettings{});
    p.SetGraphicsMode();
    return std::vector<Indices>{Footprint(p, [&] {
      p.MovePen(150, 120);
      p.DrawCommands(s);
    })};
  }();
  Stores(bench, sets);
}
BENCHMARK(LowerBound_SpanStringStores);

// The display benchmark's floor mark.
void LowerBound_FloorMarkStores(benchmark::State& bench) {
  static const std::vector<Indices> sets = [] {
    QuietFrontend frontend;
    platform::Platform p(frontend, platform::HostSettings{});
    p.SetGraphicsMode();
    return std::vector<Indices>{Footprint(p, [&] {
      p.MovePen(100, 100);
      p.DrawCommands(drawings::kFloorMark);
    })};
  }();
  Stores(bench, sets);
}
BENCHMARK(LowerBound_FloorMarkStores);

// A text screen's 2000 cells, character and attribute.
void LowerBound_TextScreenStores(benchmark::State& bench) {
  static std::array<std::uint8_t, 4000> cells{};
  std::uint8_t c = 0;
  for (auto _ : bench) {
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = c;
    benchmark::DoNotOptimize(cells.data());
    benchmark::ClobberMemory();
    ++c;
  }
  bench.counters["bytes"] = 4000;
}
BENCHMARK(LowerBound_TextScreenStores);

// The four data files, each read whole with one host read.
void LowerBound_ReadDataFiles(benchmark::State& bench) {
  std::vector<char> buffer(1 << 20);
  std::int64_t bytes = 0;
  for (auto _ : bench) {
    bytes = 0;
    for (const char* name : {"KUBRANT.DT1", "KUBRANT.DT2", "KUBRANT.HLP", "KUBRANT.DOC"}) {
      const int fd = ::open((kData / name).c_str(), O_RDONLY);
      if (fd < 0) {
        bench.SkipWithError("data files missing");
        return;
      }
      ssize_t got = 0;
      while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) bytes += got;
      ::close(fd);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  bench.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(LowerBound_ReadDataFiles)->Unit(benchmark::kMicrosecond);

// A full model file's bytes copied once.
void LowerBound_CopyModelFile(benchmark::State& bench) {
  constexpr std::size_t kBytes = 8 + 6 * model::kCellCount;
  static std::array<char, kBytes> from{}, to{};
  for (auto _ : bench) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  bench.counters["bytes"] = kBytes;
}
BENCHMARK(LowerBound_CopyModelFile);

// The host calls a safe save cannot do without: write a new file, flush it to the disk, rename
// it over the old one.
void LowerBound_WriteSyncRenameModelFile(benchmark::State& bench) {
  const std::string bytes(8 + 6 * model::kCellCount, 'k');
  std::string folder = (fs::temp_directory_path() / "kubrant-bound-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    bench.SkipWithError("no temporary folder");
    return;
  }
  const std::string temporary = folder + "/BENCH.$$$", target = folder + "/BENCH.KBR";
  for (auto _ : bench) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
      bench.SkipWithError("host write failed");
      break;
    }
  }
  fs::remove_all(folder);
}
BENCHMARK(LowerBound_WriteSyncRenameModelFile)->Unit(benchmark::kMicrosecond);

// Both planes of the grid copied once.
void LowerBound_CopyGrid(benchmark::State& bench) {
  static model::ModelGrid from, to;
  for (auto _ : bench) {
    to = from;
    benchmark::DoNotOptimize(&to);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(LowerBound_CopyGrid);

}  // namespace

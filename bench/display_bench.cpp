// The display operations the redraws lean on: shape strings, whole-screen pictures, boxes.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/drawings.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"

namespace kubrant::platform {
namespace {

// Times drawing strings, whole-screen saves and puts, and box fills on a graphics screen set up
// outside the timed loop. The platform is constructed on the quiet frontend, so the frontend must
// stay declared first: it is then built earlier and destroyed later. Where a loop hands pixels or
// saved bytes to DoNotOptimize, that keeps the compiler from dropping the work.
struct Display {
  Display() : platform(frontend, HostSettings{}) { platform.SetGraphicsMode(); }
  support::QuietFrontend frontend;
  Platform platform;
};

void BM_DrawCommandsSpanString(benchmark::State& state) {
  Display d;
  const std::string s = drawings::SpanString();
  // Once is enough: the string's moves cancel out (+12 +6 -18 across, -4 +4 down), so each pass
  // draws the same pixels.
  d.platform.MovePen(150, 120);
  for (auto _ : state) {
    d.platform.DrawCommands(s);
    benchmark::DoNotOptimize(d.platform.GetScreen().pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
  state.counters["chars"] = static_cast<double>(s.size());
}
BENCHMARK(BM_DrawCommandsSpanString);

void BM_DrawCommandsFloorMark(benchmark::State& state) {
  Display d;
  for (auto _ : state) {
    // Needed on each pass, as the mark ends 13 right and 3 up from its start and would creep away.
    d.platform.MovePen(100, 100);
    d.platform.DrawCommands(drawings::kFloorMark);
  }
}
BENCHMARK(BM_DrawCommandsFloorMark);

void BM_PutImageFullScreen(benchmark::State& state) {
  Display d;
  for (int y = 0; y < Screen::kHeight; ++y)
    for (int x = 0; x < Screen::kWidth; ++x)
      d.platform.GetScreen().Pixel(x, y) = static_cast<std::uint8_t>((x ^ y) & 15);
  ImageBuffer buffer(ImageBuffer::WordsFor(320, 200));
  d.platform.SaveRect(0, 0, 319, 199, buffer);
  // Xor blanks the picture already on the screen, then restores it on the next pass; Replace
  // stores the same pixels each time.
  const RasterOp op = state.range(0) == 0 ? RasterOp::Replace : RasterOp::Xor;
  for (auto _ : state) {
    d.platform.PutImage(0, 0, buffer, op);
    benchmark::DoNotOptimize(d.platform.GetScreen().pixels.data());
  }
  state.SetLabel(op == RasterOp::Replace ? "Replace" : "Xor");
}
BENCHMARK(BM_PutImageFullScreen)->Arg(0)->Arg(1);

void BM_SaveRectFullScreen(benchmark::State& state) {
  Display d;
  ImageBuffer buffer(ImageBuffer::WordsFor(320, 200));
  for (auto _ : state) {
    d.platform.SaveRect(0, 0, 319, 199, buffer);
    benchmark::DoNotOptimize(buffer.Bytes().data());
  }
}
BENCHMARK(BM_SaveRectFullScreen);

void BM_FillBox(benchmark::State& state) {
  Display d;
  const int size = static_cast<int>(state.range(0));
  int colour = 0;
  for (auto _ : state) {
    // Multiplying before dividing keeps the integer result from becoming 0: size 32 gives corners
    // 31 and 19, size 320 gives 319 and 199.
    d.platform.FillBox(0, 0, size - 1, size * 200 / 320 - 1, colour);
    colour = (colour + 1) & 15;
  }
}
BENCHMARK(BM_FillBox)->Arg(32)->Arg(320);

}  // namespace
}  // namespace kubrant::platform

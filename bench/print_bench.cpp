// The printer stream of a full screen: every band read pixel by pixel and assembled, portrait
// and landscape; and the printer emulation turning a portrait stream into a page and its picture.

#include <benchmark/benchmark.h>

#include <string>

#include "kubrant/model/program_state.h"
#include "kubrant/print/printer_output.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/toolkit/platform/printer_emulation.h"
#include "tests/support/headless.h"

namespace {

using namespace kubrant;

// A screen of every colour in small stripes, so each pattern is taken many times.
struct Fixture {
  Fixture() : platform(frontend, platform::HostSettings{}) {
    platform.SetGraphicsMode();
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) platform.SetPixel(x, y, (x / 3 + y / 2) % 16);
    }
  }
  support::QuietFrontend frontend;
  platform::Platform platform;
};

void BM_PortraitStream(benchmark::State& state) {
  Fixture f;
  Settings settings;
  settings.printOrientation = 1;
  for (auto _ : state) benchmark::DoNotOptimize(print::PrintStream(f.platform, settings));
}
BENCHMARK(BM_PortraitStream)->Unit(benchmark::kMillisecond);

void BM_LandscapeStream(benchmark::State& state) {
  Fixture f;
  Settings settings;
  settings.printOrientation = 0;
  settings.printInversion = 255;
  for (auto _ : state) benchmark::DoNotOptimize(print::PrintStream(f.platform, settings));
}
BENCHMARK(BM_LandscapeStream)->Unit(benchmark::kMillisecond);

void BM_EmulatedPortraitPage(benchmark::State& state) {
  Fixture f;
  Settings settings;
  settings.printOrientation = 1;
  const std::string stream = print::PrintStream(f.platform, settings);
  for (auto _ : state) {
    int dots = 0;
    platform::PrinterEmulation printer(platform::PrinterModel::Ibm,
                                       [&](const platform::PrintedPage& page) {
                                         benchmark::DoNotOptimize(platform::RenderPage(page));
                                         dots += page.DotCount();
                                       });
    printer.Feed(stream);
    printer.Finish();
    benchmark::DoNotOptimize(dots);
  }
}
BENCHMARK(BM_EmulatedPortraitPage)->Unit(benchmark::kMillisecond);

}  // namespace

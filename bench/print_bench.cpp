// The printer stream of a full screen: every band read pixel by pixel and assembled, portrait
// and landscape; and the printer emulation turning a portrait stream into a page and its picture.

#include <benchmark/benchmark.h>

#include <string>

#include "kubrant/model/program_state.h"
#include "kubrant/print/printer_output.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/toolkit/platform/printer_emulation.h"

namespace {

using namespace kubrant;

class BenchFrontend : public platform::Frontend {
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

// A screen of every colour in small stripes, so each pattern is taken many times.
struct Fixture {
  Fixture() : platform(frontend, platform::HostSettings{}) {
    platform.SetGraphicsMode();
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) platform.SetPixel(x, y, (x / 3 + y / 2) % 16);
    }
  }
  BenchFrontend frontend;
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

// Start-up to the first frame, headless: the whole start of the editor (settings, the four
// shipped data files, colour tables, mouse, the title picture and its text) until it first waits
// for input with the title on the screen.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "kubrant/shell/run.h"
#include "kubrant/toolkit/platform/platform.h"

namespace {

using namespace kubrant;

struct FirstWait {};

class FirstWaitFrontend : public platform::Frontend {
 public:
  void PumpEvents(platform::Keyboard&, platform::Mouse&) override {}
  void IdlePoll(platform::PollKind, platform::Keyboard&, platform::Mouse&,
                const platform::Screen&) override {
    throw FirstWait{};
  }
  void Present(const platform::Screen&) override {}
  std::uint64_t NowMs() override { return 0; }
  void SleepMs(std::uint64_t) override {}
  bool MousePresent() const override { return true; }
  void QueueTone(std::uint64_t, double, double) override {}
  void AtExit(const platform::Screen&, bool) override {}
};

void BM_StartupToFirstFrame(benchmark::State& bench) {
  const std::filesystem::path data = std::filesystem::path(KUBRANT_SOURCE_DIR) / "data";
  platform::HostSettings settings;
  settings.video = "headless";
  settings.dataFolder = data.string();
  settings.drives['C'] = std::filesystem::temp_directory_path().string();
  for (auto _ : bench) {
    FirstWaitFrontend frontend;
    platform::Platform platform(frontend, settings);
    try {
      shell::Run(platform);
    } catch (const FirstWait&) {
    } catch (const platform::ProgramExit&) {
      bench.SkipWithError("the program ended before its first frame");
      return;
    }
    benchmark::DoNotOptimize(platform.GetScreen().pixels.data());
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

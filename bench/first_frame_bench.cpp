// Start-up to the first frame, headless: the whole start of the editor (settings, the four
// shipped data files, colour tables, mouse, the title picture and its text) until it first waits
// for input with the title on the screen.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "kubrant/shell/run.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"

namespace {

using namespace kubrant;

struct FirstWait {};

// A quiet frontend with a mouse, on which the first wait for input ends the run.
class FirstWaitFrontend : public support::QuietFrontend {
 public:
  void IdlePoll(platform::PollKind, platform::InputDevices&, const platform::Screen&) override {
    throw FirstWait{};
  }
  bool MousePresent() const override { return true; }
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

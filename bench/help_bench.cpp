// Showing a help page: the run expansion of a shipped page, of the worst page the file format
// allows (32767 bytes of empty runs, none of which fills the page), and the whole page drawing.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "kubrant/help/help_viewer.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"

namespace {

using namespace kubrant;

using support::QuietFrontend;

// Page A of the shipped help file.
std::string ShippedPageA() {
  std::ifstream in(KUBRANT_SOURCE_DIR "/data/KUBRANT.HLP", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  if (file.size() < 2) return {};
  const std::size_t length = static_cast<unsigned char>(file[0]) * 256u + static_cast<unsigned char>(file[1]);
  return file.substr(2, length);
}

std::string WorstPage() {
  std::string page;
  while (page.size() + 4 <= 32767) page += "\xA8" "0;x";
  return page;
}

void BM_ExpandShippedPage(benchmark::State& s) {
  const std::string page = ShippedPageA();
  for (auto _ : s) benchmark::DoNotOptimize(help::ExpandPage(page));
}
BENCHMARK(BM_ExpandShippedPage);

void BM_ExpandWorstPage(benchmark::State& s) {
  const std::string page = WorstPage();
  for (auto _ : s) benchmark::DoNotOptimize(help::ExpandPage(page));
}
BENCHMARK(BM_ExpandWorstPage);

void BM_DrawHelpPage(benchmark::State& s) {
  QuietFrontend frontend;
  platform::Platform platform(frontend, platform::HostSettings{});
  auto state = std::make_unique<ProgramState>();
  state->helpPages[1] = ShippedPageA();
  platform.SetTextMode();
  for (auto _ : s) help::DrawHelpPage(*state, platform);
}
BENCHMARK(BM_DrawHelpPage);

}  // namespace

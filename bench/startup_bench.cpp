// The start's data-file loading: all four files read into the tables, as the editor does once
// per run. Uses the shipped data files when all four are in data/, else small synthetic ones.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shipped_data.h"

namespace {

using namespace kubrant;

// The shipped data folder, or a scratch folder of small synthetic files (removed with it).
struct DataFolder {
  DataFolder() {
    if (support::AllDataFiles(path)) return;
    const support::ScratchFolder& folder = synthetic.emplace("kubrant-bench-data");
    path = folder.Path();
    folder.Write("KUBRANT.DT1", std::string(125952, '\0'));
    std::string shapes;
    for (int g = 1; g <= 40; ++g)
      shapes += std::to_string(g) + ",12,0,1,2,3,4,5,6,7,8,9,10,11,12\n";
    for (int s = 1; s <= 332; ++s) {
      const std::string n = std::to_string(s);
      shapes += "\"BM+0,0 CX1 R12 CY1 U10 CZ1 E5 R12 G5 BF2 PX1,11\"," + n + "," + n + "," + n +
                "," + n + "," + n + "," + n + "," + n + "\n";
    }
    folder.Write("KUBRANT.DT2", shapes);
    std::string help;
    for (int p = 1; p <= 24; ++p) help += std::string("\x07\xD0", 2) + std::string(2000, 'h');
    folder.Write("KUBRANT.HLP", help);
    std::string manual;
    for (int n = 1; n <= 1599; ++n)
      manual += "\tA line of the manual, about sixty characters long, or so.\r\n";
    folder.Write("KUBRANT.DOC", manual);
  }
  std::optional<support::ScratchFolder> synthetic;
  std::filesystem::path path = support::ShippedData();
};

void BM_LoadDataFiles(benchmark::State& bench) {
  // A synthetic folder is removed when the benchmarks end.
  static const DataFolder data;
  const std::filesystem::path& folder = data.path;
  support::QuietFrontend frontend;
  platform::Platform platform(frontend, support::HeadlessOn(folder), "");
  auto state = std::make_unique<ProgramState>();
  for (auto _ : bench) {
    state->highlightBarMade = false;
    shell::LoadDataFiles(*state, platform);
    benchmark::DoNotOptimize(state->manualLines[1].data());
  }
}
BENCHMARK(BM_LoadDataFiles)->Unit(benchmark::kMillisecond);

}  // namespace

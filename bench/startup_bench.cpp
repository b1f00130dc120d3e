// The start's data-file loading: all four files read into the tables, as the editor does once
// per run. Uses the shipped data files when all four are in data/, else small synthetic ones.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/shipped_data.h"

namespace {

using namespace kubrant;

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path DataFolder() {
  const std::filesystem::path shipped = support::ShippedData();
  if (support::AllDataFiles(shipped)) return shipped;
  const auto folder = std::filesystem::temp_directory_path() /
                      ("kubrant-bench-data-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  Write(folder / "KUBRANT.DT1", std::string(125952, '\0'));
  std::string shapes;
  for (int g = 1; g <= 40; ++g) shapes += std::to_string(g) + ",12,0,1,2,3,4,5,6,7,8,9,10,11,12\n";
  for (int s = 1; s <= 332; ++s) {
    const std::string n = std::to_string(s);
    shapes += "\"BM+0,0 CX1 R12 CY1 U10 CZ1 E5 R12 G5 BF2 PX1,11\"," + n + "," + n + "," + n + "," +
              n + "," + n + "," + n + "," + n + "\n";
  }
  Write(folder / "KUBRANT.DT2", shapes);
  std::string help;
  for (int p = 1; p <= 24; ++p) help += std::string("\x07\xD0", 2) + std::string(2000, 'h');
  Write(folder / "KUBRANT.HLP", help);
  std::string manual;
  for (int n = 1; n <= 1599; ++n)
    manual += "\tA line of the manual, about sixty characters long, or so.\r\n";
  Write(folder / "KUBRANT.DOC", manual);
  return folder;
}

void BM_LoadDataFiles(benchmark::State& bench) {
  // A synthetic folder is removed when the benchmarks end.
  static const struct Folder {
    std::filesystem::path path = DataFolder();
    ~Folder() {
      std::error_code ignored;
      if (path.filename() != "data") std::filesystem::remove_all(path, ignored);
    }
  } data;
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

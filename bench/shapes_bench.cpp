// Drawing every block shape once, as a full redraw draws blocks: colour fields filled in, then
// the string run by the drawing-command interpreter.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/platform.h"

namespace {

// The 332 drawing strings of data/KUBRANT.DT2 (found beside this source's folder).
std::vector<std::string> ShapeStrings() {
  std::string here = __FILE__;
  std::string root = here.substr(0, here.rfind("/bench/"));
  std::ifstream in(root + "/data/KUBRANT.DT2", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> out;
  const std::string s = text.str();
  for (std::size_t at = s.find('"'); at != std::string::npos; at = s.find('"', at)) {
    std::size_t end = s.find('"', at + 1);
    if (end == std::string::npos) break;
    out.push_back(s.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return out;
}

std::string FillFields(std::string s) {
  static const char* const kDigits[3] = {"01", "03", "09"};  // block colour 37
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == 'X' || s[i] == 'Y' || s[i] == 'Z') s.replace(i, 2, kDigits[s[i] - 'X']);
  }
  return s;
}

void BM_DrawAllShapes(benchmark::State& state) {
  const std::vector<std::string> shapes = ShapeStrings();
  if (shapes.empty()) {
    state.SkipWithError("data/KUBRANT.DT2 not found");
    return;
  }
  kubrant::platform::HostSettings settings;
  kubrant::platform::HeadlessFrontend frontend{settings};
  kubrant::platform::Platform platform{frontend, settings};
  platform.SetGraphicsMode();
  std::size_t chars = 0;
  for (const std::string& s : shapes) chars += s.size();
  for (auto _ : state) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      // The substitution is part of every block drawn.
      std::string working = FillFields(shapes[i]);
      platform.MovePen(20 + static_cast<int>(i % 16) * 18, 30 + static_cast<int>(i / 16) * 8);
      platform.DrawCommands(working);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shapes.size()));
  state.counters["shapes"] = static_cast<double>(shapes.size());
  state.counters["avg_chars"] = static_cast<double>(chars) / static_cast<double>(shapes.size());
  state.counters["s_per_block"] = benchmark::Counter(
      static_cast<double>(shapes.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawAllShapes);

}  // namespace

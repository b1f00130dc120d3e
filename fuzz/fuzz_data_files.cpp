// The four data files as the editor reads them at start: the first byte picks which file gets
// the rest of the input, the others stay good. Loading must end in the tables, a PlatformError or
// the missing-file stop; never a crash or a read outside a buffer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kubrant/model/block_codes.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace kubrant;

const char* const kNames[] = {"KUBRANT.DT1", "KUBRANT.DT2", "KUBRANT.HLP", "KUBRANT.DOC"};

std::string GoodFile(int which) {
  std::string f;
  switch (which) {
    case 0:
      f.assign(125952, '\0');  // every picture 0 x 0
      break;
    case 1:
      for (int g = 1; g <= 40; ++g) f += std::to_string(g) + ",2,0," + std::to_string(g) + ",7\n";
      for (int s = 1; s <= 332; ++s) {
        const std::string n = std::to_string(s);
        f += "\"CX1 R12\"," + n + "," + n + "," + n + "," + n + "," + n + "," + n + "," + n + "\n";
      }
      break;
    case 2:
      for (int p = 1; p <= 24; ++p) f += std::string("\0\3abc", 5);
      break;
    default:
      f = "manual\r\n\tline\n";
  }
  return f;
}

// The data folder, made once and removed at exit.
const support::ScratchFolder& Folder() {
  static const support::ScratchFolder folder("kubrant-fuzz-data");
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int which = data[0] % 4;
  for (int i = 0; i < 4; ++i) {
    Folder().Write(kNames[i], i == which
                                  ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                  : GoodFile(i));
  }
  support::EndOnIdleFrontend frontend;
  platform::Platform platform(frontend, support::HeadlessOn(Folder().Path()), "");
  auto state = std::make_unique<ProgramState>();
  try {
    shell::LoadDataFiles(*state, platform);
  } catch (const platform::PlatformError&) {
    return 0;
  } catch (const platform::ProgramExit&) {
    return 0;
  }
  // Whatever was loaded indexes only inside the tables.
  for (int s = 0; s <= model::kShapeCount; ++s) {
    for (int k = 1; k <= model::kTransformCount; ++k) {
      if (!model::IsShapeNumber(state->shapes.ShapeTransform[s][k])) __builtin_trap();
    }
  }
  return 0;
}

#pragma once
// The shipped data files in data/ for benchmarks and tests: where they are, whether they are all
// there, and the shipped pictures and shape table loaded into a program state on a headless
// graphics screen. The including target defines KUBRANT_SOURCE_DIR.

#include <filesystem>
#include <memory>

#include "kubrant/model/colour_tables.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"

namespace kubrant::support {

inline std::filesystem::path ShippedData() {
  return std::filesystem::path(KUBRANT_SOURCE_DIR) / "data";
}

// Whether all four data files are in `folder`.
inline bool AllDataFiles(const std::filesystem::path& folder) {
  for (const char* name : {"KUBRANT.DT1", "KUBRANT.DT2", "KUBRANT.HLP", "KUBRANT.DOC"})
    if (!std::filesystem::exists(folder / name)) return false;
  return true;
}

// Reads the shipped KUBRANT.DT1 and KUBRANT.DT2 into `state`, each only when it is in data/, on
// a platform whose drive C is the shipped data folder. True when the shape table was read.
inline bool LoadShippedTables(ProgramState& state, platform::Platform& platform) {
  const std::filesystem::path data = ShippedData();
  if (std::filesystem::exists(data / "KUBRANT.DT1")) shell::LoadPictures(state, platform);
  if (!std::filesystem::exists(data / "KUBRANT.DT2")) return false;
  shell::LoadShapeTables(state, platform);
  return true;
}

// A headless platform in the graphics mode with drive C on the shipped data folder, and a
// program state with its colour tables built; the tables themselves are left to the user.
struct ShippedScreen {
  ShippedScreen()
      : platform(std::make_unique<platform::Platform>(frontend, HeadlessOn(ShippedData()))),
        state(std::make_unique<ProgramState>()) {
    platform->SetGraphicsMode();
    model::BuildColourTables(state->colours);
  }
  QuietFrontend frontend;
  std::unique_ptr<platform::Platform> platform;
  std::unique_ptr<ProgramState> state;
};

}  // namespace kubrant::support

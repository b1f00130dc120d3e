// A model file as LoadModel reads it. The input is the file's contents: a valid file must load
// into exact counters and save back to the same model; any other must leave the model alone.
// Never a crash, a read outside a buffer or a file left open.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "kubrant/files/model_file.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"
#include "tests/support/host_files.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace kubrant;

// The folder of the one world, removed at exit.
const support::ScratchFolder& Scratch() {
  static const support::ScratchFolder folder("kubrant-fuzz");
  return folder;
}

struct World {
  World() {
    folder = Scratch().Path().string();
    settings = support::HeadlessOn(folder);
    platform = std::make_unique<platform::Platform>(frontend, settings);
    platform->SetGraphicsMode();
    model::BuildColourTables(state.colours);
  }
  std::string folder;
  platform::HostSettings settings;
  support::EndOnIdleFrontend frontend;
  std::unique_ptr<platform::Platform> platform;
  ProgramState state;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const auto contents = files::DecodeModelFile(bytes);
  if (contents) {
    model::Model m;
    files::FillModel(m, *contents);
    for (int x = 0; x < model::kGridWidth; ++x)
      for (int z = 0; z < model::kGridDepth; ++z)
        Check(m.counts.ColumnCounts[x][z] == model::CountColumn(m, x, z));
    const auto again = files::DecodeModelFile(
        files::EncodeModelFile(m, contents->carriedByte, contents->backgroundColour));
    Check(again.has_value());
    model::Model back;
    files::FillModel(back, *again);
    Check(back.grid.blockCode == m.grid.blockCode && back.grid.blockColour == m.grid.blockColour);
  }

  support::WriteHostFile(world->folder + "/FUZZ.KBR", bytes);
  ProgramState& state = world->state;
  platform::Platform& platform = *world->platform;
  model::ClearModel(state.model);
  model::SetCell(state.model, 1, 2, 3, 7, 9);
  model::AddCounts(state.model, 1, 2, 3);
  state.BackgroundColour = 4;
  platform.GetKeyboard().Clear();
  platform.GetKeyboard().Push("\x1b");  // ends the invalid-file box
  try {
    files::LoadModel(state, platform, "FUZZ.KBR");
  } catch (const platform::PlatformError&) {
    std::abort();  // the file is there and readable
  }
  Check(platform.FreeFileNumber() == 1);
  if (!contents) {
    Check(model::CellAt(state.model, 1, 2, 3) == (model::Cell{7, 9}));
    Check(state.BackgroundColour == 4);
  } else {
    Check(state.BackgroundColour == contents->backgroundColour);
  }
  return 0;
}

// One help page as it may stand in KUBRANT.HLP: expanding its runs must give at most the page
// area, and drawing it must leave the two bottom lines as they are; never a crash.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kubrant/help/help_viewer.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"

using namespace kubrant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 32767) return 0;  // the longest page the file can hold
  const std::string page(reinterpret_cast<const char*>(data), size);
  if (help::ExpandPage(page).size() > help::kPageCells) __builtin_trap();

  static support::EndOnIdleFrontend frontend;
  static platform::Platform platform(frontend, platform::HostSettings{});
  static auto state = std::make_unique<ProgramState>();
  state->helpPages[5] = page;
  state->settings.helpPageNumber = 5;
  platform.SetTextMode();
  help::DrawHelpPage(*state, platform);
  const auto& screen = platform.GetScreen();
  if (screen.Cell(24, 48).character != 'E' || screen.Cell(25, 1).character != 'E') __builtin_trap();
  return 0;
}

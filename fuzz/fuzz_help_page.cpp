// One help page as it may stand in KUBRANT.HLP: expanding its runs must give at most the page
// area, and drawing it must leave the two bottom lines as they are; never a crash.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kubrant/help/help_viewer.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace {

using namespace kubrant;

class QuietFrontend : public platform::Frontend {
 public:
  void PumpEvents(platform::Keyboard&, platform::Mouse&) override {}
  void IdlePoll(platform::PollKind, platform::Keyboard&, platform::Mouse&,
                const platform::Screen&) override {
    throw platform::ProgramExit{0};
  }
  void Present(const platform::Screen&) override {}
  std::uint64_t NowMs() override { return 0; }
  void SleepMs(std::uint64_t) override {}
  bool MousePresent() const override { return false; }
  void QueueTone(std::uint64_t, double, double) override {}
  void AtExit(const platform::Screen&, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 32767) return 0;  // the longest page the file can hold
  const std::string page(reinterpret_cast<const char*>(data), size);
  if (help::ExpandPage(page).size() > help::kPageCells) __builtin_trap();

  static QuietFrontend frontend;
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

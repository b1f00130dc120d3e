// Drawing-command strings from anywhere: they may be refused with error 5, never crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kubrant/toolkit/platform/platform.h"

namespace {

using namespace kubrant::platform;

class QuietFrontend : public Frontend {
 public:
  void PumpEvents(Keyboard&, Mouse&) override {}
  void IdlePoll(PollKind, Keyboard&, Mouse&, const Screen&) override {}
  void Present(const Screen&) override {}
  std::uint64_t NowMs() override { return 0; }
  void SleepMs(std::uint64_t) override {}
  bool MousePresent() const override { return false; }
  void QueueTone(std::uint64_t, double, double) override {}
  void AtExit(const Screen&, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietFrontend frontend;
  static Platform platform(frontend, HostSettings{});
  platform.SetGraphicsMode();
  // The first two bytes place the pen, on the screen or a little off it.
  if (size >= 2) {
    platform.MovePen(data[0] * 2 - 96, data[1] - 28);
    data += 2;
    size -= 2;
  }
  try {
    platform.DrawCommands(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const PlatformError& e) {
    if (e.Number() != kErrorInvalidArgument) __builtin_trap();
  }
  return 0;
}

// Drawing-command strings from anywhere: they may be refused with error 5, never crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"

using namespace kubrant::platform;
using kubrant::support::QuietFrontend;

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

// Music strings: any bytes either parse into sane events or raise error 5; never anything else.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/speaker.h"

// Parses the input with a fresh MusicState, so nothing carries over from one input to the next. It
// aborts on an event outside the bounds below, or on a PlatformError with a number other than
// kErrorInvalidArgument; a frequency of 0 passes apart from the 37 to 32767 range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kubrant::platform;
  const std::string_view music(reinterpret_cast<const char*>(data), size);
  MusicState state;
  try {
    for (const MusicEvent& e : ParseMusic(music, state)) {
      const bool sane = std::isfinite(e.lengthMs) && e.lengthMs > 0 && e.soundMs >= 0 &&
                        e.soundMs <= e.lengthMs &&
                        (e.frequencyHz == 0 || (e.frequencyHz >= 37 && e.frequencyHz <= 32767));
      if (!sane) std::abort();
    }
  } catch (const PlatformError& e) {
    if (e.Number() != kErrorInvalidArgument) std::abort();
  }
  return 0;
}

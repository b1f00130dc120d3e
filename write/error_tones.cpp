/*
 * Draws a tone count and then a pitch for each tone from one generator, whose state carries over
 * between calls.
 */
#include "write/error_tones.h"

#include <chrono>

namespace write_tool {

ErrorTones::ErrorTones(std::uint32_t seed) : generator_(seed == 0 ? 1 : seed) {}

ErrorTones::ErrorTones()
    : ErrorTones(static_cast<std::uint32_t>(
          std::chrono::system_clock::now().time_since_epoch().count())) {}

std::vector<Tone> ErrorTones::Next() {
  const int count = static_cast<int>(generator_() % 3) + 1;
  // Three tones get 4 ticks each, 219.78 ms, stored as 220.
  const int ticks = 12 / count;
  std::vector<Tone> tones;
  for (int i = 0; i < count; ++i) {
    Tone tone;
    tone.hertz = 110 * (1 + static_cast<int>(generator_() % 10));
    tone.durationMs = static_cast<int>(ticks * kTickMs + 0.5);
    tones.push_back(tone);
  }
  return tones;
}

}  // namespace write_tool

// The error tones of a refused key: one to three random tones, together about two thirds of a
// second long.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace write_tool {

inline constexpr double kTickMs = 1000.0 / 18.2;

struct Tone {
  int hertz = 0;       // 110 .. 1100
  int durationMs = 0;  // (12 div n) clock ticks
};

class ErrorTones {
 public:
  explicit ErrorTones(std::uint32_t seed);
  // Seeded from the time of day.
  ErrorTones();

  std::vector<Tone> Next();

 private:
  std::minstd_rand generator_;
};

}  // namespace write_tool

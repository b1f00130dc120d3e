// The float text of builds whose standard library has no float to_chars is to_chars' own: the
// same shortest digits, in the same form, for whole numbers, fractions, tiny and huge values.

#include "kubrant/exchange/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>

namespace kubrant::exchange {
namespace {

std::string ToChars(float v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

TEST(FloatTextTest, IsToCharsText) {
  for (float v : {0.0f, -0.0f, 1.0f, -9.0f, 0.5f, 0.1f, 0.0625f, 10.999f, 0.001f, 0.0001f, 1e-5f,
                  123456.0f, 1234567.0f, 12345678.0f, 1828084864.0f, 1e10f, 3.4e38f,
                  1.17549435e-38f, 1e-45f}) {
    EXPECT_EQ(ShortestFloatText(v), ToChars(v)) << v;
  }
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t bits = random();
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(ShortestFloatText(v), ToChars(v)) << bits;
  }
}

}  // namespace
}  // namespace kubrant::exchange

#pragma once
// A float as the shortest text that reads back as the same float, written as std::to_chars
// writes it: the digits in plain or in exponent form, whichever is shorter (plain on a tie), an
// exponent of at least two digits. Standard libraries without a float to_chars (the page's) use
// this one, so a model gives the same files everywhere.

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kubrant::exchange {

inline std::string ShortestFloatText(float v) {
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  // The fewest significant digits that read back exactly.
  char buf[48];
  int precision = 0;
  for (; precision < 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(v));
  const std::string text = buf;
  const bool negative = text[0] == '-';
  const std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(text.c_str() + e + 1);

  std::string plain;
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= count) {
    // A whole number is written with all its digits, as its exact value has them.
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(v)));
    plain = buf;
  } else {
    plain = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  const std::string scientific =
      digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + power;
  const std::string& shorter = scientific.size() < plain.size() ? scientific : plain;
  return negative ? "-" + shorter : shorter;
}

}  // namespace kubrant::exchange

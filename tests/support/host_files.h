#pragma once
// Small helpers tests share for looking at the host side: a host file's bytes, and the error
// number a platform operation raised.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::support {

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The same bytes as numbers, to compare with a screen dump.
inline std::vector<std::uint8_t> ReadHostBytes(const std::filesystem::path& path) {
  const std::string bytes = ReadHostFile(path);
  return {bytes.begin(), bytes.end()};
}

// The error number the operation raises, or 0.
inline int ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const platform::PlatformError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace kubrant::support

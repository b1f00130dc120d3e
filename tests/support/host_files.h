#pragma once
// Small helpers tests share for the host side: a host file's bytes read or written, the error
// number a platform operation raised, and the exit status it ended the program with.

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

// Writes `bytes` as the whole file, making the folders on its way.
inline void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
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

// The exit status the operation ends the program with, or -1 when it returns.
inline int ExitStatusOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const platform::ProgramExit& e) {
    return e.status;
  }
  return -1;
}

}  // namespace kubrant::support

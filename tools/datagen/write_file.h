#pragma once
// Writing a generated data file.

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace kubrant::datagen {

// Writes beside the target and renames, so an interrupted build never leaves half a data file.
inline bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes) {
  const std::filesystem::path temporary = target.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  return !error;
}

}  // namespace kubrant::datagen

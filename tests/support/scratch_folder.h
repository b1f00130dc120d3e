#pragma once
// A scratch folder of the test's own under the temporary folder, removed with the object. The
// name is made unique by mkdtemp, so the same test run side by side (in another build folder,
// say) never shares or removes another run's folder.

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/host_files.h"

namespace kubrant::support {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "kubrant-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `bytes` to the file `name` in the folder, making the folders on its way; its path.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    WriteHostFile(file, bytes);
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kubrant::support

#pragma once
// The editor itself, run headless on a script in a scratch folder of its own, for the tests that
// check what a user would see or get. The folder goes again with the session.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/host_files.h"

namespace kubrant::support {

class ProgramSession {
 public:
  // Runs `program` in `folder` (made afresh) on `script`, with the data files in `data`, drive C
  // on the folder and `environment` (" NAME=value ...") besides; its output goes to output.txt.
  ProgramSession(const std::filesystem::path& folder, const std::string& script,
                 const std::filesystem::path& data, const std::string& program,
                 const std::string& environment = "")
      : folder_(folder) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    WriteHostFile(folder_ / "session.script", script);
    const std::string command = "cd '" + folder_.string() +
                                "' && env KUBRANT_VIDEO=headless KUBRANT_SCRIPT=session.script" +
                                environment + " KUBRANT_DATA='" + data.string() +
                                "' KUBRANT_DRIVES='C=" + folder_.string() + "' '" + program +
                                "' > output.txt 2>&1";
    const int raw = std::system(command.c_str());
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  ~ProgramSession() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // The exit status, -1 when the program did not exit.
  int Status() const { return status_; }
  const std::filesystem::path& Folder() const { return folder_; }
  // A file the program left in its folder, empty when there is none.
  std::string File(const std::string& name) const { return ReadHostFile(folder_ / name); }

 private:
  std::filesystem::path folder_;
  int status_ = -1;
};

}  // namespace kubrant::support

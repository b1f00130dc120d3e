#pragma once
// The editor itself, run headless on a script, for the tests that check what a user would see
// or get: a run in folders the test sets up, or a session in a scratch folder of its own (which
// goes again with the session); and the raw screen dumps they write, read back.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "kubrant/toolkit/platform/screen.h"
#include "tests/support/host_files.h"

namespace kubrant::support {

// Where and how the editor runs: its start folder, the script file, the drives, the data
// folder, other variables (" NAME=value ...") and its command line; what it says goes to output.
struct HeadlessRun {
  std::filesystem::path folder{};
  std::filesystem::path script{};
  std::string drives{};
  std::filesystem::path data{};
  std::string environment{};
  std::string arguments{};
  std::filesystem::path output{};
};

// Runs `program` as `run` says; its exit status, -1 when it did not exit.
inline int RunHeadless(const std::string& program, const HeadlessRun& run) {
  const std::string command =
      "cd '" + run.folder.string() + "' && env KUBRANT_VIDEO=headless KUBRANT_SCRIPT='" +
      run.script.string() + "'" + run.environment + " KUBRANT_DATA='" + run.data.string() +
      "' KUBRANT_DRIVES='" + run.drives + "' '" + program + "' " + run.arguments + " > '" +
      run.output.string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The screen of a raw graphics dump ("G", 64000 colour numbers, 16 palette values); nothing for
// any other bytes.
inline std::optional<platform::Screen> GraphicsDump(const std::string& bytes) {
  if (bytes.size() != 1u + 64000u + 16u || bytes[0] != 'G') return std::nullopt;
  platform::Screen screen;
  screen.mode = platform::VideoMode::Graphics;
  for (std::size_t i = 0; i < 64000; ++i)
    screen.pixels[i] = static_cast<std::uint8_t>(bytes[1 + i]);
  for (std::size_t i = 0; i < 16; ++i)
    screen.palette[i] = static_cast<std::uint8_t>(bytes[64001 + i]);
  return screen;
}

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
    status_ = RunHeadless(program, {.folder = folder_,
                                    .script = folder_ / "session.script",
                                    .drives = "C=" + folder_.string(),
                                    .data = data,
                                    .environment = environment,
                                    .output = folder_ / "output.txt"});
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

/*
 * Delivers a page as one job to a pipe, an appended file or a newly created one, depending on the
 * destination string. All routes report failure through a single bool, which covers closing the
 * file or the command's exit status as well as the writes.
 */
#include "write/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace write_tool {
namespace {

// write() may take part of a line, so the loop resumes at the first unsent byte; an interrupted
// call is repeated.
bool WriteAll(int fd, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::size_t done = 0;
    while (done < line.size()) {
      const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
  }
  return true;
}

bool WriteToFile(int fd, const std::vector<std::string>& lines) {
  const bool written = WriteAll(fd, lines);
  // The descriptor is closed even after a failed write, and an error from close() fails the job
  // too.
  return ::close(fd) == 0 && written;
}

bool PipeTo(const std::string& command, const std::vector<std::string>& lines) {
  // A command that stops reading must fail the print, not end the lister.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  bool ok = false;
  if (std::FILE* pipe = ::popen(command.c_str(), "w")) {
    bool written = true;
    for (const std::string& line : lines) {
      if (std::fwrite(line.data(), 1, line.size(), pipe) != line.size()) {
        written = false;
        break;
      }
    }
    // Flushing here brings out errors for bytes still held in the stdio buffer, which fwrite had
    // already counted as written.
    written = std::fflush(pipe) == 0 && written;
    const int status = ::pclose(pipe);
    ok = written && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  sigaction(SIGPIPE, &previous, nullptr);
  return ok;
}

}  // namespace

std::optional<std::string> PrinterFromEnvironment() {
  const char* value = std::getenv("WRITE_PRINTER");
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool PrintLines(const std::vector<std::string>& lines, const std::optional<std::string>& destination,
                const std::filesystem::path& folder) {
  // front() needs a non-empty string; PrinterFromEnvironment ensures that by returning nullopt for
  // an empty value.
  if (destination && destination->front() == '|') return PipeTo(destination->substr(1), lines);
  if (destination) {
    const int fd = ::open(destination->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return fd >= 0 && WriteToFile(fd, lines);
  }
  // A new numbered file each time; an existing one is never touched.
  for (int number = 1; number <= 999; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "PRINT%03d.PRN", number);
    const std::filesystem::path path = folder / name;
    // O_EXCL makes the existence test and the creation one step, so two runs cannot take the same
    // number.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return WriteToFile(fd, lines);
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace write_tool

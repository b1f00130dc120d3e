#include "kubrant/toolkit/platform/printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "kubrant/toolkit/platform/ascii.h"
#include "kubrant/toolkit/platform/errors.h"

extern char** environ;

namespace kubrant::platform {

namespace {

constexpr int kUnlimitedWidth = 255;
constexpr int kMaxPrintNumber = 999;

[[noreturn]] void PrinterError() { Raise(kErrorPrinter, "Printer"); }

// nnn of a host name PRINTnnn.PRN in any case, or -1.
int PrintNumber(const char* name) {
  const std::string_view s(name);
  if (s.size() != 12 || !EqualIgnoringCase(s.substr(0, 5), "PRINT") ||
      !EqualIgnoringCase(s.substr(8), ".PRN")) {
    return -1;
  }
  int number = 0;
  for (std::size_t i = 5; i < 8; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    number = number * 10 + (s[i] - '0');
  }
  return number;
}

// A command's standard input: the read end goes to the child, the write end stays here.
// The command text is the user's own setting and goes to the shell as it stands; the printed
// bytes only ever travel through the pipe.
std::unique_ptr<PrinterJob> StartCommand(const std::string& command, int lineWidth) {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) PrinterError();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  const char* shell = "/bin/sh";
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                  const_cast<char*>(command.c_str()), nullptr};
  pid_t pid = -1;
  const int result = ::posix_spawn(&pid, shell, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (result != 0) {
    ::close(ends[1]);
    PrinterError();
  }
  return std::make_unique<PrinterJob>(ends[1], pid, lineWidth, "|" + command);
}

// The highest N of the pictures STEM-N.png already beside a print file, or 0.
int LastPagePicture(const std::filesystem::path& stem) {
  const std::string prefix = stem.filename().string() + "-";
  int last = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(stem.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".png") != 0) {
      continue;
    }
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    last = std::max(last, std::stoi(digits));
  }
  return last;
}

}  // namespace

PrinterJob::PrinterJob(int fd, int childPid, int lineWidth, std::string destination)
    : fd_(fd), childPid_(childPid), lineWidth_(lineWidth), destination_(std::move(destination)) {}

PrinterJob::~PrinterJob() {
  if (fd_ >= 0) ::close(fd_);
  if (childPid_ > 0) {
    int status = 0;
    while (::waitpid(childPid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

void PrinterJob::DrawPages(PrinterModel model) {
  // A device (a real printer's port, /dev/null) has no folder to put pictures in.
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::filesystem::path stem(destination_);
  if (stem.parent_path().empty()) stem = std::filesystem::path(".") / stem;
  stem.replace_extension();
  const int first = LastPagePicture(stem) + 1;
  emulation_ = std::make_unique<PrinterEmulation>(model, [stem, first](const PrintedPage& page) {
    const std::string path = stem.string() + "-" + std::to_string(first + page.number - 1) + ".png";
    try {
      WritePng(RenderPage(page), path);
    } catch (const SnapshotError&) {
      PrinterError();
    }
  });
}

void PrinterJob::Write(std::string_view bytes) {
  if (fd_ < 0) PrinterError();
  if (lineWidth_ >= kUnlimitedWidth) {
    Send(bytes);
    return;
  }
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (const char c : bytes) {
    if (c == '\r' || c == '\n') {
      column_ = 0;
    } else {
      if (column_ == lineWidth_) {
        out += "\r\n";
        column_ = 0;
      }
      ++column_;
    }
    out += c;
  }
  Send(out);
}

void PrinterJob::Send(std::string_view bytes) {
  const std::string_view sent = bytes;
  // A command that has ended must not take the program down with SIGPIPE: block it while
  // writing and take away the one a failed write raised.
  sigset_t pipeSignal;
  sigset_t previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  sigset_t pending;
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  bool failed = false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (errno == EPIPE && !alreadyPending) {
        const timespec noWait{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
      }
      failed = true;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (failed) PrinterError();
  if (emulation_) emulation_->Feed(sent);
}

void PrinterJob::Close() {
  if (fd_ < 0 && childPid_ <= 0) return;
  bool failed = false;
  if (fd_ >= 0) {
    failed = ::close(fd_) != 0 && errno != EINTR;
    fd_ = -1;
  }
  if (emulation_ && !failed) {
    // The last page still in the printer comes out with the end of the print.
    try {
      emulation_->Finish();
    } catch (const PlatformError&) {
      failed = true;
    }
    emulation_.reset();
  }
  if (childPid_ > 0) {
    int status = 0;
    pid_t waited = -1;
    do {
      waited = ::waitpid(childPid_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    childPid_ = -1;
    if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
  }
  if (failed) PrinterError();
}

Printer::Printer(const HostSettings& settings) {
  if (settings.printer && !settings.printer->empty()) destination_ = settings.printer;
}

void Printer::SetLineWidth(int width) {
  if (width < 1 || width > kUnlimitedWidth) Raise(kErrorInvalidArgument, "SetPrinterLineWidth");
  lineWidth_ = width;
}

std::unique_ptr<PrinterJob> Printer::FileJob(int fd, const std::string& path) const {
  auto job = std::make_unique<PrinterJob>(fd, -1, lineWidth_, path);
  job->DrawPages(model_);
  return job;
}

std::unique_ptr<PrinterJob> Printer::Open(const std::string& currentFolder) const {
  if (destination_ && destination_->front() == '|') {
    return StartCommand(destination_->substr(1), lineWidth_);
  }
  if (destination_) {
    // Prints to one named file follow each other; none replaces an earlier one.
    const int fd = ::open(destination_->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) PrinterError();
    return FileJob(fd, *destination_);
  }
  int next = 1;
  if (DIR* dir = ::opendir(currentFolder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const int number = PrintNumber(entry->d_name);
      if (number >= next) next = number + 1;
    }
    ::closedir(dir);
  } else {
    PrinterError();
  }
  for (; next <= kMaxPrintNumber; ++next) {
    char name[32];
    std::snprintf(name, sizeof name, "PRINT%03d.PRN", next);
    const std::string path = currentFolder + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return FileJob(fd, path);
    if (errno != EEXIST) break;
  }
  PrinterError();
}

}  // namespace kubrant::platform

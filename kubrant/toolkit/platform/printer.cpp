#include "kubrant/toolkit/platform/printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "kubrant/toolkit/platform/ascii.h"
#include "kubrant/toolkit/platform/errors.h"

extern char** environ;

namespace kubrant::platform {

namespace {

constexpr int kUnlimitedWidth = 255;
constexpr int kMaxPrintNumber = 999;
// The longest one wait lasts before the program answers its window again.
constexpr int kWaitSliceMs = 10;

[[noreturn]] void PrinterError() { Raise(kErrorPrinter, "Printer"); }

// A printer is a real device, so its waits are measured in real time, whatever clock the
// frontend keeps.
std::uint64_t RealMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// A command that has ended must not take the program down with SIGPIPE: the signal is blocked
// while this lives, and the one a failed write raised is taken away again.
class PipeSignalBlocked {
 public:
  PipeSignalBlocked() {
    sigemptyset(&pipeSignal_);
    sigaddset(&pipeSignal_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~PipeSignalBlocked() {
    if (raised_ && !alreadyPending_) {
      const timespec noWait{0, 0};
      sigtimedwait(&pipeSignal_, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  PipeSignalBlocked(const PipeSignalBlocked&) = delete;
  PipeSignalBlocked& operator=(const PipeSignalBlocked&) = delete;
  void Raised() { raised_ = true; }

 private:
  sigset_t pipeSignal_{};
  sigset_t previous_{};
  bool alreadyPending_ = false;
  bool raised_ = false;
};

// A command still running when the print gave up on it ends on its own; a thread of its own
// waits for that, so it never stays behind as a zombie.
void LeaveRunning(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) != 0) return;  // already ended (and now reaped)
  std::thread([pid] {
    int ended = 0;
    while (::waitpid(pid, &ended, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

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
std::unique_ptr<PrinterJob> StartCommand(const std::string& command, int lineWidth,
                                         PrinterWait wait) {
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
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  return std::make_unique<PrinterJob>(ends[1], pid, lineWidth, "|" + command, std::move(wait));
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

bool IsPipe(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

PrinterJob::PrinterJob(int fd, int childPid, int lineWidth, std::string destination,
                       PrinterWait wait)
    : fd_(fd),
      childPid_(childPid),
      lineWidth_(lineWidth),
      destination_(std::move(destination)),
      wait_(std::move(wait)) {}

PrinterJob::~PrinterJob() {
  // A job that was never closed did not print.
  if (fd_ >= 0) {
    ::close(fd_);
    Undo();
  }
  if (childPid_ > 0) LeaveRunning(childPid_);
}

void PrinterJob::UndoOnFailure(bool created, std::int64_t lengthBefore) {
  undoable_ = true;
  created_ = created;
  lengthBefore_ = lengthBefore;
}

void PrinterJob::Undo() {
  if (!undoable_) return;
  undoable_ = false;
  if (created_) {
    ::unlink(destination_.c_str());
  } else {
    ::truncate(destination_.c_str(), lengthBefore_);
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
  if (failed_) PrinterError();
  const std::string_view sent = bytes;
  {
    PipeSignalBlocked blocked;
    std::uint64_t progressMs = RealMs();
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(written));
        progressMs = RealMs();
        continue;
      }
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
          WaitSlice(progressMs, fd_, POLLOUT)) {
        continue;
      }
      if (written < 0 && errno == EPIPE) blocked.Raised();
      failed_ = true;
      break;
    }
  }
  if (failed_) PrinterError();
  if (emulation_) {
    try {
      emulation_->Feed(sent);
    } catch (const PlatformError&) {
      failed_ = true;
      throw;
    }
  }
}

bool PrinterJob::WaitSlice(std::uint64_t sinceMs, int fd, short events) {
  if (RealMs() - sinceMs >= wait_.limitMs) return false;
  pollfd p{fd, events, 0};  // poll passes over a negative fd
  ::poll(&p, 1, kWaitSliceMs);
  if (wait_.keepAlive) wait_.keepAlive();
  return true;
}

bool PrinterJob::Drained() {
  if (!IsPipe(fd_)) return true;
  std::uint64_t progressMs = RealMs();
  int before = -1;
  for (;;) {
    int unread = 0;
    if (::ioctl(fd_, FIONREAD, &unread) != 0 || unread == 0) return true;
    // Events 0: the poll still reports the reader's going (an error on the writing end).
    pollfd p{fd_, 0, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP)) != 0) return false;
    if (before >= 0 && unread < before) progressMs = RealMs();
    before = unread;
    if (!WaitSlice(progressMs, fd_, 0)) return false;
  }
}

bool PrinterJob::CommandEnded() {
  const std::uint64_t startMs = RealMs();
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(childPid_, &status, WNOHANG);
    if (got < 0 && errno == EINTR) continue;
    if (got != 0) {
      childPid_ = -1;
      return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!WaitSlice(startMs, -1, 0)) {
      LeaveRunning(childPid_);
      childPid_ = -1;
      return false;
    }
  }
}

void PrinterJob::Close() {
  if (fd_ < 0 && childPid_ <= 0) return;
  bool ok = !failed_;
  if (fd_ >= 0) {
    // Bytes a command left in its pipe never reached the printer.
    if (ok && !Drained()) ok = false;
    if (ok && emulation_) {
      // The last page still in the printer comes out with the end of the print.
      try {
        emulation_->Finish();
      } catch (const PlatformError&) {
        ok = false;
      }
    }
    emulation_.reset();
    if (::close(fd_) != 0 && errno != EINTR) ok = false;
    fd_ = -1;
  }
  if (childPid_ > 0) {
    if (ok) {
      ok = CommandEnded();
    } else {
      // The print has failed already: the command is not waited for.
      LeaveRunning(childPid_);
      childPid_ = -1;
    }
  }
  if (!ok) {
    failed_ = true;
    Undo();
    PrinterError();
  }
  undoable_ = false;
}

Printer::Printer(const HostSettings& settings) : answerLimitMs_(settings.printerAnswerMs) {
  if (settings.printer && !settings.printer->empty()) destination_ = settings.printer;
}

void Printer::SetLineWidth(int width) {
  if (width < 1 || width > kUnlimitedWidth) Raise(kErrorInvalidArgument, "SetPrinterLineWidth");
  lineWidth_ = width;
}

std::unique_ptr<PrinterJob> Printer::FileJob(int fd, const std::string& path, bool created,
                                             std::int64_t lengthBefore,
                                             std::function<void()> keepAlive) const {
  auto job = std::make_unique<PrinterJob>(fd, -1, lineWidth_, path,
                                          PrinterWait{std::move(keepAlive), answerLimitMs_});
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) job->UndoOnFailure(created, lengthBefore);
  job->DrawPages(model_);
  return job;
}

std::unique_ptr<PrinterJob> Printer::Open(const std::string& currentFolder,
                                          std::function<void()> keepAlive) const {
  if (destination_ && destination_->front() == '|') {
    return StartCommand(destination_->substr(1), lineWidth_,
                        PrinterWait{std::move(keepAlive), answerLimitMs_});
  }
  // Non-blocking from the open on: a FIFO nobody reads, or a device that is off, is a printer
  // that is not ready rather than a program that hangs.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
  if (destination_) {
    // Prints to one named file follow each other; none replaces an earlier one. Whether this
    // print made the file decides what a failure undoes.
    const char* path = destination_->c_str();
    for (int attempt = 0; attempt < 8; ++attempt) {
      int fd = ::open(path, kFlags);
      if (fd >= 0) {
        struct stat st {};
        const std::int64_t length = ::fstat(fd, &st) == 0 ? st.st_size : 0;
        return FileJob(fd, *destination_, false, length, std::move(keepAlive));
      }
      if (errno != ENOENT) break;
      fd = ::open(path, kFlags | O_CREAT | O_EXCL, 0666);
      if (fd >= 0) return FileJob(fd, *destination_, true, 0, std::move(keepAlive));
      if (errno != EEXIST) break;
    }
    PrinterError();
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
    const int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) return FileJob(fd, path, true, 0, std::move(keepAlive));
    if (errno != EEXIST) break;
  }
  PrinterError();
}

}  // namespace kubrant::platform

/*
 * Plays the terminal window for a child program. Bytes read from the pseudo-terminal's master go
 * into a libvterm screen, and libvterm's replies are written back to the master as if typed. Pump
 * does the reading and notices the child's end, so the waiting methods work by calling it, and the
 * getters show no more than has been pumped so far. Feed may come before Start, but SendKeys and
 * Signal need a started child. RunWithoutTerminal stands apart and collects a child's output
 * through a pipe.
 */
#include "tests/write/pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace write_test {
namespace {

// A cell's character as the tests write their expected rows: UTF-8.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+2500 takes this branch and becomes E2 94 80: the top four bits, then two groups of six.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The steady clock keeps deadlines right when the system time is changed.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// In the child: becomes the program with these arguments.
[[noreturn]] void ExecWrite(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(WRITE_PROGRAM));
  // The pointers borrow from the caller's strings, which outlive the call; execv wants char* but
  // does not write through it.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(WRITE_PROGRAM, argv.data());
  // Reached when execv fails. _exit skips the exit handlers and buffers this child copied from the
  // test process.
  _exit(127);
}

VTermScreenCell CellAt(VTermScreen* screen, int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
  return cell;
}

}  // namespace

PtyScreen::PtyScreen(int rows, int columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &PtyScreen::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps a pointer to this table, so it is a member and lives as long as the screen.
  callbacks_.bell = &PtyScreen::OnBell;
  callbacks_.settermprop = &PtyScreen::OnTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
}

PtyScreen::~PtyScreen() {
  // A child already waited for must not be signalled, since its process number may have been given
  // to another process.
  if (child_ > 0 && !exited_) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

int PtyScreen::OnBell(void* user) {
  ++static_cast<PtyScreen*>(user)->bells_;
  return 1;
}

int PtyScreen::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<PtyScreen*>(user)->cursorVisible_ = value->boolean != 0;
  return 1;
}

void PtyScreen::OnOutput(const char* bytes, std::size_t length, void* user) {
  auto* self = static_cast<PtyScreen*>(user);
  // Before Start there is no program to answer, so replies to fed bytes are dropped.
  if (self->master_ >= 0) {
    [[maybe_unused]] const ssize_t n = write(self->master_, bytes, length);
  }
}

void PtyScreen::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void PtyScreen::Start(const std::vector<std::string>& arguments, const Options& options) {
  int rows = 0, columns = 0;
  // The new terminal takes the emulator's present size, which an earlier run may have changed.
  vterm_get_size(vt_, &rows, &columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // A second Start reuses the screen: the old master goes, while the picture, the cursor and the
  // collected output stay.
  if (master_ >= 0) close(master_);
  exited_ = false;
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  if (child_ == 0) {
    // Defaults come first so that the options can replace them, as with LC_ALL=C. An inherited
    // WRITE_PRINTER is removed unless the options set one.
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("WRITE_PRINTER");
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    // 126 tells a failed set-up from 127, a program that could not be started.
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
    if (!options.stdoutFile.empty()) {
      const int fd = open(options.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(126);
      dup2(fd, STDOUT_FILENO);
      close(fd);
    }
    ExecWrite(arguments);
  }
  // Without this, Pump's read loop would block once the waiting bytes were used up.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

void PtyScreen::SendKeys(std::string_view keys) {
  [[maybe_unused]] const ssize_t n = write(master_, keys.data(), keys.size());
}

void PtyScreen::Signal(int signalNumber) { kill(child_, signalNumber); }

// Looks through the collected output for resize requests, starting at scanned_, and carries them
// out as a window would.
void PtyScreen::ApplyResizeRequests() {
  // CSI 8 ; rows ; columns t, with nothing but digits and one semicolon between.
  while (true) {
    const std::size_t start = output_.find("\033[8;", scanned_);
    if (start == std::string::npos) {
      // Steps back a little from the end, so an opening cut between two reads is found once the
      // rest arrives.
      scanned_ = output_.size() > 8 ? output_.size() - 8 : 0;
      return;
    }
    std::size_t p = start + 4;
    std::string rowsText, columnsText;
    while (p < output_.size() && std::isdigit(static_cast<unsigned char>(output_[p]))) rowsText += output_[p++];
    if (p < output_.size() && output_[p] == ';') {
      ++p;
      while (p < output_.size() && std::isdigit(static_cast<unsigned char>(output_[p]))) columnsText += output_[p++];
    }
    if (p >= output_.size()) {
      scanned_ = start;  // the rest has not arrived yet
      return;
    }
    // Not a resize after all: go on from just behind this ESC.
    scanned_ = start + 1;
    if (output_[p] != 't') continue;
    scanned_ = p + 1;
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    // A missing or zero number keeps the present size: 50 with no column count changes the rows
    // alone.
    if (!rowsText.empty() && std::atoi(rowsText.c_str()) > 0) rows = std::atoi(rowsText.c_str());
    if (!columnsText.empty() && std::atoi(columnsText.c_str()) > 0) columns = std::atoi(columnsText.c_str());
    ++resizeRequests_;
    vterm_set_size(vt_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The kernel's copy of the size must follow the emulator's; setting it also sends SIGWINCH to
    // the terminal's foreground processes.
    ioctl(master_, TIOCSWINSZ, &size);
  }
}

// Waits up to the timeout for output, takes in what is there, then checks on the child without
// blocking. Returns whether bytes arrived, not whether the child lives.
bool PtyScreen::Pump(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd poller{master_, POLLIN, 0};
  const int ready = poll(&poller, 1, timeoutMs);
  bool got = false;
  if (ready > 0) {
    char buffer[4096];
    while (true) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      // Ends on an empty queue (EAGAIN) as well as on the error Linux gives once the program's
      // side is closed.
      if (n <= 0) break;
      got = true;
      output_.append(buffer, static_cast<std::size_t>(n));
      vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
      ApplyResizeRequests();
    }
    vterm_screen_flush_damage(screen_);
  }
  if (!exited_ && child_ > 0) {
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
      exited_ = true;
      // The shell's convention: death by SIGTERM, 15, gives 143.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  return got;
}

bool PtyScreen::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  const long long deadline = NowMs() + timeoutMs;
  while (true) {
    // Tested before the deadline, so a condition that already holds succeeds even with a timeout
    // of 0.
    if (condition()) return true;
    if (NowMs() >= deadline) return false;
    Pump(10);
  }
}

bool PtyScreen::WaitForRow(int row, std::string_view text, int timeoutMs) {
  return WaitFor([&] { return RowText(row) == text; }, timeoutMs);
}

void PtyScreen::Settle(int ms) {
  const long long deadline = NowMs() + ms;
  while (NowMs() < deadline) Pump(10);
}

int PtyScreen::WaitExit(int timeoutMs) {
  const long long deadline = NowMs() + timeoutMs;
  while (!exited_ && NowMs() < deadline) Pump(10);
  if (!exited_) return -1;
  // What the program wrote before it ended is still in the terminal's queue.
  while (Pump(20)) {
  }
  return status_;
}

std::string PtyScreen::RowText(int row) const {
  int rows = 0, columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  std::string text;
  if (row < 0 || row >= rows) return text;
  for (int column = 0; column < columns; ++column) {
    const VTermScreenCell cell = CellAt(screen_, row, column);
    // An empty cell counts as a blank, so gaps before text keep their width.
    if (cell.chars[0] == 0) {
      text.push_back(' ');
    } else {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        AppendUtf8(text, static_cast<char32_t>(cell.chars[i]));
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int PtyScreen::Foreground(int row, int column) const {
  const VTermScreenCell cell = CellAt(screen_, row, column);
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return kDefaultColour;
  // -2 marks a direct RGB colour, which matches neither an index nor kDefaultColour.
  return VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : -2;
}

int PtyScreen::Background(int row, int column) const {
  const VTermScreenCell cell = CellAt(screen_, row, column);
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return kDefaultColour;
  return VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -2;
}

bool PtyScreen::Blink(int row, int column) const {
  return CellAt(screen_, row, column).attrs.blink != 0;
}

std::pair<int, int> PtyScreen::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return {position.row, position.col};
}

int PtyScreen::Rows() const {
  int rows = 0, columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  return rows;
}

unsigned PtyScreen::LocalFlags() const {
  termios mode{};
  tcgetattr(master_, &mode);
  return static_cast<unsigned>(mode.c_lflag);
}

PlainRun RunWithoutTerminal(const std::vector<std::string>& arguments,
                            const std::vector<std::pair<std::string, std::string>>& environment) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // A new session has no controlling terminal, so the program cannot reach the test's own
    // through /dev/tty.
    setsid();
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(pipeFds[0]);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    ExecWrite(arguments);
  }
  // The parent's copy of the write end must go, or the read below would not see the end of the
  // output.
  close(pipeFds[1]);
  PlainRun run;
  char buffer[4096];
  while (true) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  // Waiting comes after the reading: a child blocked on a full pipe would otherwise not end.
  waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace write_test

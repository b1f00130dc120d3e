// The terminal layer. Output is gathered in a buffer and sent in one write per operation.
// Control sequences come from the terminal's terminfo entry. The one terminfo has no name for,
// xterm's window-size request for /X and /N, goes only to a terminal whose entry declares
// xterm's extensions (the XT flag); other terminals keep their size, and the size is read again
// either way. The cursor position is asked with the entry's cursor-position report (u7) and a
// short timeout. Signal handlers restore the terminal from a fixed copy of the restore sequence,
// since they may only use write() and tcsetattr().
#include "write/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "write/attribute.h"
#include "write/terminfo.h"
#include "write/text_cells.h"

namespace write_tool {
namespace {

constexpr int kCursorReportTimeoutMs = 500;
constexpr int kResizeTimeoutMs = 750;
constexpr int kEscapeSequenceGapMs = 40;
// Positions are counted on a grid of 80 columns whatever the real width; WriteText skips cells
// that a narrower terminal has no room for.
constexpr int kColumnsPerRow = 80;

// What the signal handlers need; plain data, filled before the handlers are installed.
struct SignalRestore {
  // Gates the handlers: while it is 0 they leave the terminal alone. Open sets it once the other
  // fields are filled.
  volatile sig_atomic_t active = 0;
  int inFd = -1;
  int outFd = -1;
  termios saved{};
  termios raw{};
  char restore[128] = {};
  std::size_t restoreLength = 0;
  char ending[192] = {};  // the restore sequence when a signal ends the program
  std::size_t endingLength = 0;
  char hide[64] = {};
  std::size_t hideLength = 0;
};
SignalRestore g_signalRestore;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                  SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Repeats interrupted and partial writes, and gives up silently on any other error. It calls
// nothing but write(), so signal handlers can share it with Flush.
void WriteRaw(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void RestoreFromSignal() {
  if (!g_signalRestore.active) return;
  WriteRaw(g_signalRestore.outFd, g_signalRestore.restore, g_signalRestore.restoreLength);
  tcsetattr(g_signalRestore.inFd, TCSANOW, &g_signalRestore.saved);
}

void OnEndingSignal(int signalNumber) {
  if (g_signalRestore.active) {
    WriteRaw(g_signalRestore.outFd, g_signalRestore.ending, g_signalRestore.endingLength);
    tcsetattr(g_signalRestore.inFd, TCSANOW, &g_signalRestore.saved);
  }
  g_signalRestore.active = 0;
  // The signal is blocked while its handler runs, so the raised one stays pending until the
  // handler returns. The default action then ends the program, and the parent sees the real signal
  // as the cause.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void OnStopSignal(int) {
  const int savedErrno = errno;
  RestoreFromSignal();
  raise(SIGSTOP);  // stops here; SIGCONT's handler sets the terminal up again
  errno = savedErrno;
}

void OnContinueSignal(int) {
  const int savedErrno = errno;
  // Only in the foreground: a background job touching the terminal would just stop again.
  if (g_signalRestore.active && tcgetpgrp(g_signalRestore.inFd) == getpgrp()) {
    tcsetattr(g_signalRestore.inFd, TCSANOW, &g_signalRestore.raw);
    WriteRaw(g_signalRestore.outFd, g_signalRestore.hide, g_signalRestore.hideLength);
  }
  errno = savedErrno;
}

void Install(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // SA_RESTART does not cover poll(), which is why the reading loops still test for EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

// Cuts off what does not fit and adds no terminating zero; the handlers rely on the stored length
// instead.
void CopyInto(char* target, std::size_t capacity, std::size_t& length, const std::string& text) {
  length = std::min(text.size(), capacity);
  std::memcpy(target, text.data(), length);
}

// The bytes of a capability the terminal may lack; nothing when it lacks it.
std::string Sent(const std::optional<std::string>& capability) {
  return capability ? terminfo::Expand(*capability) : std::string();
}

// The steady clock keeps deadlines right when the system time is changed.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Returns nullptr when standard output is no terminal, terminfo or the terminal settings cannot be
// read, or the cursor cannot be placed. Each of these exits comes before the handlers are
// installed and before the input mode changes.
std::unique_ptr<Terminal> Terminal::Open() {
  std::unique_ptr<Terminal> terminal(new Terminal());
  Terminal& t = *terminal;
  if (!isatty(STDOUT_FILENO)) return nullptr;
  t.outFd_ = STDOUT_FILENO;
  if (isatty(STDIN_FILENO)) {
    t.inFd_ = STDIN_FILENO;
  } else {
    t.ownedFd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    // With no controlling terminal to open, input falls back to standard output, which is known to
    // be a terminal by now.
    t.inFd_ = t.ownedFd_ >= 0 ? t.ownedFd_ : STDOUT_FILENO;
  }
  if (!terminfo::Setup(t.outFd_) || tcgetattr(t.inFd_, &t.saved_) != 0) return nullptr;

  Caps& c = t.caps_;
  c.cup = terminfo::String("cup");
  // The other capabilities are still empty here, so the destructor sends nothing on this path.
  if (!c.cup) return nullptr;
  c.sc = terminfo::String("sc");
  c.rc = terminfo::String("rc");
  c.civis = terminfo::String("civis");
  c.cnorm = terminfo::String("cnorm");
  c.sgr0 = terminfo::String("sgr0");
  c.setaf = terminfo::String("setaf");
  c.setab = terminfo::String("setab");
  c.setf = terminfo::String("setf");
  c.setb = terminfo::String("setb");
  c.blink = terminfo::String("blink");
  c.bold = terminfo::String("bold");
  c.rev = terminfo::String("rev");
  c.smul = terminfo::String("smul");
  c.clear = terminfo::String("clear");
  c.bel = terminfo::String("bel");
  c.rmam = terminfo::String("rmam");
  c.smam = terminfo::String("smam");
  c.u7 = terminfo::String("u7");
  // Stays 0 unless a complete foreground and background pair exists, so SetAttribute can expand
  // setf and setb without testing them again.
  t.colours_ = (c.setaf && c.setab) || (c.setf && c.setb) ? std::max(terminfo::Number("colors"), 0) : 0;
  t.autoMargins_ = terminfo::Flag("am");
  t.lateWrap_ = terminfo::Flag("xenl");
  t.backgroundErase_ = terminfo::Flag("bce");
  t.xtermExtensions_ = terminfo::Flag("XT");

  termios raw = t.saved_;
  // Keys arrive without waiting for Enter and are not echoed. ISIG is left as it was, so an
  // interrupt key that works in the shell still raises its signal.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  const std::string restore = Sent(c.sgr0) + Sent(c.cnorm);
  const std::string hide = Sent(c.civis);
  g_signalRestore.inFd = t.inFd_;
  g_signalRestore.outFd = t.outFd_;
  g_signalRestore.saved = t.saved_;
  g_signalRestore.raw = raw;
  CopyInto(g_signalRestore.restore, sizeof g_signalRestore.restore, g_signalRestore.restoreLength, restore);
  CopyInto(g_signalRestore.ending, sizeof g_signalRestore.ending, g_signalRestore.endingLength, restore);
  CopyInto(g_signalRestore.hide, sizeof g_signalRestore.hide, g_signalRestore.hideLength, hide);
  g_signalRestore.active = 1;
  for (const int s : kEndingSignals) Install(s, OnEndingSignal);
  Install(SIGTSTP, OnStopSignal);
  Install(SIGCONT, OnContinueSignal);

  // The mode changes after the handlers are in place; a signal arriving in between already finds
  // everything needed to restore the terminal.
  tcsetattr(t.inFd_, TCSANOW, &raw);
  t.out_ += hide;
  t.Flush();
  t.ReadSize();
  return terminal;
}

Terminal::~Terminal() {
  out_ += Sent(caps_.sgr0) + Sent(caps_.cnorm);
  Flush();
  if (g_signalRestore.active) {
    g_signalRestore.active = 0;
    // TCSADRAIN lets the reset sequence go out before the saved mode returns.
    tcsetattr(inFd_, TCSADRAIN, &saved_);
  }
  if (ownedFd_ >= 0) ::close(ownedFd_);
}

// Needs rows_ to be current, because the stop sequence holds a fixed position: with 25 rows it
// moves to row 24 before the line end.
void Terminal::ClearWhenInterrupted() {
  const std::string ending = Sent(caps_.sgr0) + Sent(caps_.clear) + Sent(caps_.cnorm);
  // A stop leaves the listing on the screen; the shell's message goes below it.
  const std::string stop =
      terminfo::Expand(*caps_.cup, rows_ - 1, 0) + "\r\n" + Sent(caps_.sgr0) + Sent(caps_.cnorm);
  sigset_t all, previous;
  sigfillset(&all);
  // With all signals blocked, no handler can run between the copying of the bytes and of their
  // length and send a half-replaced sequence.
  sigprocmask(SIG_BLOCK, &all, &previous);
  CopyInto(g_signalRestore.ending, sizeof g_signalRestore.ending, g_signalRestore.endingLength, ending);
  CopyInto(g_signalRestore.restore, sizeof g_signalRestore.restore, g_signalRestore.restoreLength, stop);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void Terminal::Flush() {
  WriteRaw(outFd_, out_.data(), out_.size());
  out_.clear();
}

void Terminal::ReadSize() {
  winsize size{};
  if (ioctl(outFd_, TIOCGWINSZ, &size) == 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = terminfo::Number("lines");
    columns_ = terminfo::Number("cols");
  }
  if (rows_ <= 0) rows_ = 25;  // a size of 0 means the usual 25 rows
  if (columns_ <= 0) columns_ = kColumnsPerRow;
}

int Terminal::LastRow() { return rows_ - 1; }

void Terminal::RequestRows(int rows) {
  ReadSize();
  // Skipping the request when the size already fits also avoids the wait below.
  if (rows_ == rows || !xtermExtensions_) return;
  out_ += "\033[8;" + std::to_string(rows) + ";" + std::to_string(columns_) + "t";
  Flush();
  // The terminal answers by changing the size, if it does at all.
  const long long deadline = NowMs() + kResizeTimeoutMs;
  while (NowMs() < deadline) {
    ReadSize();
    if (rows_ == rows) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ReadSize();
  // A resize may move the cursor, so the next question about it must ask the terminal again.
  cursor_.reset();
}

void Terminal::ExtendedMode() {
  const Adapter adapter = DisplayAdapter();
  if (adapter == Adapter::kEga || adapter == Adapter::kVga) RequestRows(50);
}

void Terminal::NormalMode() {
  if (DisplayAdapter() != Adapter::kMda) RequestRows(25);
}

// Returns a byte from 0 to 255, -1 when the time runs out, or -2 on end of input or an error. A
// negative timeout waits without limit. Bytes in pending_ come first, since they were typed before
// anything still unread.
int Terminal::ReadByte(int timeoutMs) {
  if (!pending_.empty()) {
    const auto byte = static_cast<unsigned char>(pending_.front());
    pending_.erase(0, 1);
    return byte;
  }
  const long long deadline = timeoutMs < 0 ? 0 : NowMs() + timeoutMs;
  while (true) {
    int wait = -1;
    if (timeoutMs >= 0) {
      // Recomputed on each pass, so interruptions do not lengthen the total wait.
      wait = static_cast<int>(std::max<long long>(deadline - NowMs(), 0));
    }
    pollfd poller{inFd_, POLLIN, 0};
    const int ready = poll(&poller, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return -2;
    if (ready == 0) return -1;
    unsigned char byte = 0;
    const ssize_t n = ::read(inFd_, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return -2;
  }
}

void Terminal::QueryCursor() {
  cursor_ = std::make_pair(0, 0);  // also for a terminal that cannot report it
  if (!caps_.u7) return;
  out_ += terminfo::Expand(*caps_.u7);
  Flush();
  // The answer is ESC [ row ; column R; keys typed meanwhile are kept for ReadKey.
  std::string seen;
  const long long deadline = NowMs() + kCursorReportTimeoutMs;
  while (true) {
    const int left = static_cast<int>(std::max<long long>(deadline - NowMs(), 0));
    if (left == 0) break;
    pollfd poller{inFd_, POLLIN, 0};
    const int ready = poll(&poller, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char chunk[64];
    const ssize_t n = ::read(inFd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    seen.append(chunk, static_cast<std::size_t>(n));
    // The whole of `seen` is searched again after each read, because a report can arrive in
    // pieces; an incomplete match just waits for more bytes. If "a", ESC and "[5;10R" have come
    // in, "a" goes to pending_ and the cursor becomes row 4, column 9, counted from 0.
    for (std::size_t start = seen.find('\033'); start != std::string::npos;
         start = seen.find('\033', start + 1)) {
      std::size_t p = start + 1;
      if (p >= seen.size() || seen[p] != '[') continue;
      ++p;
      int row = 0, column = 0;
      bool rowDigits = false, columnDigits = false;
      // The bound keeps the number to six digits at most, so it cannot overflow; a longer one then
      // fails the separator test.
      while (p < seen.size() && std::isdigit(static_cast<unsigned char>(seen[p])) && row < 100000) {
        row = row * 10 + (seen[p++] - '0'), rowDigits = true;
      }
      if (p >= seen.size() || seen[p] != ';') continue;
      ++p;
      while (p < seen.size() && std::isdigit(static_cast<unsigned char>(seen[p])) && column < 100000) {
        column = column * 10 + (seen[p++] - '0'), columnDigits = true;
      }
      if (p >= seen.size() || seen[p] != 'R' || !rowDigits || !columnDigits) continue;
      pending_ += seen.substr(0, start) + seen.substr(p + 1);
      cursor_ = std::make_pair(std::clamp(row - 1, 0, rows_ - 1),
                               std::clamp(column - 1, 0, kColumnsPerRow - 1));
      return;
    }
  }
  // No report came in time, so everything read counts as typed keys, and the position stays at 0,
  // 0.
  pending_ += seen;
}

int Terminal::CursorRow() {
  // The position is asked for once and then remembered until a resize or WriteLine clears it.
  if (!cursor_) QueryCursor();
  return cursor_->first;
}

int Terminal::CursorColumn() {
  if (!cursor_) QueryCursor();
  return cursor_->second;
}

// Expects a PC attribute, or -1 for the terminal's own colours. The last value is remembered, so
// repeated calls with the same one add no output.
void Terminal::SetAttribute(int attribute) {
  if (attribute == attribute_) return;
  attribute_ = attribute;
  // Resetting first drops bold, blink, reverse and underline left from the previous attribute; the
  // branches below only switch things on.
  out_ += Sent(caps_.sgr0);
  if (attribute < 0) return;
  const TerminalColours colours = MapAttribute(attribute);
  const int pcForeground = attribute & 0x0F;
  const int pcBackground = (attribute >> 4) & 0x07;
  if (colours_ >= 16 && caps_.setaf && caps_.setab) {
    out_ += terminfo::Expand(*caps_.setaf, colours.foreground);
    out_ += terminfo::Expand(*caps_.setab, colours.background);
  } else if (colours_ >= 8 && caps_.setaf && caps_.setab) {
    // Eight colours: the bright half is the bold version of the dark one.
    if (colours.foreground >= 8) out_ += Sent(caps_.bold);
    out_ += terminfo::Expand(*caps_.setaf, colours.foreground & 7);
    out_ += terminfo::Expand(*caps_.setab, colours.background);
  } else if (colours_ >= 8) {
    // setf and setb number the colours in the PC's own order.
    if (pcForeground >= 8) out_ += Sent(caps_.bold);
    out_ += terminfo::Expand(*caps_.setf, pcForeground & 7);
    out_ += terminfo::Expand(*caps_.setb, pcBackground);
  } else {
    // A monochrome terminal shows what a monochrome adapter would.
    if (pcBackground != 0) out_ += Sent(caps_.rev);
    if (pcForeground >= 8) out_ += Sent(caps_.bold);
    if (pcBackground == 0 && (pcForeground & 7) == 1) out_ += Sent(caps_.smul);
  }
  if (colours.blink) out_ += Sent(caps_.blink);
}

void Terminal::MoveTo(int row, int column) { out_ += terminfo::Expand(*caps_.cup, row, column); }

void Terminal::AppendCell(char32_t cell) { AppendInLocale(out_, cell); }

// The two modes differ at the edges. With `bios`, a position or attribute out of range drops the
// call and the cursor ends after the text; otherwise the position is clamped and the cursor
// returns to where it was.
void Terminal::WriteText(int row, int column, const std::u32string& cells, int attribute, bool bios) {
  const int lastRow = LastRow();
  if (bios && (row < 0 || row > lastRow || column < 0 || column >= kColumnsPerRow || attribute < 0 ||
               attribute > 255)) {
    return;
  }
  if (!bios && cells.empty()) return;
  row = std::clamp(row, 0, std::max(lastRow, 0));
  column = std::clamp(column, 0, kColumnsPerRow - 1);

  std::optional<std::pair<int, int>> returnTo;
  if (!bios) {
    if (caps_.sc && caps_.rc) {
      out_ += terminfo::Expand(*caps_.sc);
    } else {
      // This must be asked before any cell is written. CursorRow may have to query the terminal,
      // and the answer would otherwise be the position after the text.
      returnTo = std::make_pair(CursorRow(), CursorColumn());
    }
  }
  SetAttribute(attribute);
  // Cells are numbered across rows, so long text runs on into the next row and stops at the end of
  // the screen. With 25 rows the last cell is 1999; text from row 2, column 78 starts at 238 and
  // reaches row 3 with its third character.
  const long lastCell = static_cast<long>(lastRow + 1) * kColumnsPerRow - 1;
  const long start = static_cast<long>(row) * kColumnsPerRow + column;
  // Since start is at least 0, -2 can never look like the preceding cell, and the first cell drawn
  // gets a move.
  long previous = -2;
  long index = start;
  for (const char32_t cell : cells) {
    if (index > lastCell) break;
    const int r = static_cast<int>(index / kColumnsPerRow);
    const int c = static_cast<int>(index % kColumnsPerRow);
    const long here = index++;
    // The index has already advanced, so a cell beyond the right edge is left out but keeps its
    // place, and the next row still starts with the right character.
    if (c >= columns_) continue;
    // Column 0 gets an explicit move because a terminal wider than 80 columns would not wrap there
    // by itself.
    if (here != previous + 1 || c == 0) MoveTo(r, c);
    previous = here;
    const bool bottomRight = r == rows_ - 1 && c == columns_ - 1;
    if (bottomRight && autoMargins_ && !lateWrap_) {
      // Writing the last cell would scroll such a terminal.
      if (!caps_.rmam || !caps_.smam) continue;
      out_ += terminfo::Expand(*caps_.rmam);
      AppendCell(cell);
      out_ += terminfo::Expand(*caps_.smam);
      continue;
    }
    AppendCell(cell);
  }
  if (bios) {
    // Text that fills the screen leaves index one past the last cell, so the cursor is held on the
    // last cell.
    const long end = std::min(index, lastCell);
    const int r = static_cast<int>(end / kColumnsPerRow);
    const int c = std::min(static_cast<int>(end % kColumnsPerRow), columns_ - 1);
    MoveTo(r, c);
    cursor_ = std::make_pair(r, c);
  } else if (returnTo) {
    MoveTo(returnTo->first, returnTo->second);
  } else {
    // The cursor is back where it was, so a remembered cursor_ stays valid.
    out_ += terminfo::Expand(*caps_.rc);
  }
  Flush();
}

void Terminal::Clear(int attribute) {
  SetAttribute(attribute);
  out_ += Sent(caps_.clear);
  if (!backgroundErase_ || !caps_.clear) {
    // The terminal would clear in its own colours: paint the cells instead.
    for (int r = 0; r < rows_; ++r) {
      MoveTo(r, 0);
      const bool last = r == rows_ - 1 && autoMargins_ && !lateWrap_;
      // The bottom row is one blank short where filling the corner would scroll the screen.
      out_.append(static_cast<std::size_t>(columns_ - (last ? 1 : 0)), ' ');
    }
    MoveTo(0, 0);
  }
  cursor_ = std::make_pair(0, 0);
  Flush();
}

void Terminal::ClearNormal() { Clear(-1); }

void Terminal::WriteLine(std::string_view text) {
  SetAttribute(-1);
  for (const char32_t cell : PcCharacters(text)) AppendCell(cell);
  out_ += "\r\n";
  // The line may have wrapped or scrolled the screen, so the position is no longer known.
  cursor_.reset();
  Flush();
}

int Terminal::ReadKey() {
  Flush();
  const int byte = ReadByte(-1);
  if (byte < 0) return kKeyClosed;
  if (byte == kKeyEscape) {
    // A lone Esc is told from a key that sends an escape sequence by the 40 ms of silence after
    // it. Otherwise the bytes that follow closely are swallowed, and the whole sequence counts as
    // one other key.
    if (ReadByte(kEscapeSequenceGapMs) < 0) return kKeyEscape;
    while (ReadByte(kEscapeSequenceGapMs) >= 0) {
    }
    return kKeyOther;
  }
  if (byte >= 0x80) {
    // The rest of a multi-byte character.
    while (true) {
      if (pending_.empty()) {
        pollfd poller{inFd_, POLLIN, 0};
        // Takes only what has already arrived, so a stray high byte does not hold up the caller.
        if (poll(&poller, 1, 0) <= 0) break;
      }
      const int next = ReadByte(0);
      if (next < 0) break;
      if ((next & 0xC0) != 0x80) {
        // This byte starts the next key, so it goes back to the front, ahead of anything else
        // pending.
        pending_.insert(pending_.begin(), static_cast<char>(next));
        break;
      }
    }
    return kKeyOther;
  }
  return byte;
}

void Terminal::PlayTones(const std::vector<Tone>& tones) {
  for (const Tone& tone : tones) {
    // The bell has no pitch, so hertz goes unused here; the pauses alone set the rhythm.
    out_ += Sent(caps_.bel);
    Flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(tone.durationMs));
  }
}

void Terminal::ShowCursor() {
  SetAttribute(-1);
  out_ += Sent(caps_.cnorm);
  Flush();
}

}  // namespace write_tool

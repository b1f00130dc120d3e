// Runs the real `kubrant-write` program on a pseudo-terminal and keeps a libvterm screen of what it
// shows. The screen answers cursor-position reports and resize requests as a terminal window
// would.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace write_test {

inline constexpr int kDefaultColour = -1;

class PtyScreen {
 public:
  PtyScreen(int rows, int columns);
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Bytes shown before the program starts (to place the cursor or fill the screen).
  void Feed(std::string_view bytes);

  struct Options {
    std::vector<std::pair<std::string, std::string>> environment;
    std::string folder;          // working folder of the program; empty: the test's
    std::string stdoutFile;      // standard output redirected to this file; empty: the terminal
  };
  void Start(const std::vector<std::string>& arguments, const Options& options);
  void Start(const std::vector<std::string>& arguments) { Start(arguments, Options{}); }

  void SendKeys(std::string_view keys);
  void Signal(int signalNumber);

  // Pumps output until the condition holds; false on timeout.
  bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
  // Until the row shows exactly this text (trailing blanks aside).
  bool WaitForRow(int row, std::string_view text, int timeoutMs = 5000);
  // Pumps for a while without expecting anything.
  void Settle(int ms);

  // Exit code, or 128 + signal number; -1 on timeout.
  int WaitExit(int timeoutMs = 10000);

  std::string RowText(int row) const;  // UTF-8, trailing blanks removed
  int Foreground(int row, int column) const;  // colour index, or kDefaultColour
  int Background(int row, int column) const;
  bool Blink(int row, int column) const;
  std::pair<int, int> Cursor() const;
  bool CursorVisible() const { return cursorVisible_; }
  int Bells() const { return bells_; }
  int Rows() const;
  int ResizeRequests() const { return resizeRequests_; }
  const std::string& Output() const { return output_; }
  // Local flags of the terminal (ECHO, ICANON, ...) as the program left them.
  unsigned LocalFlags() const;

 private:
  static int OnBell(void* user);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static void OnOutput(const char* bytes, std::size_t length, void* user);
  bool Pump(int timeoutMs);
  void ApplyResizeRequests();

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int master_ = -1;
  pid_t child_ = -1;
  int status_ = -1;
  bool exited_ = false;
  int bells_ = 0;
  bool cursorVisible_ = true;
  int resizeRequests_ = 0;
  std::string output_;
  std::size_t scanned_ = 0;
};

// Runs the program in a session of its own with no terminal at all, standard output to a pipe,
// in a UTF-8 locale unless the environment says otherwise.
struct PlainRun {
  int exitCode = -1;
  std::string output;
};
PlainRun RunWithoutTerminal(
    const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& environment = {});

}  // namespace write_test

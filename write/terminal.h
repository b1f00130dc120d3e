// The terminal as the text screen: rows from its size, columns addressed 80 to a row, PC colour
// attributes mapped onto its colours, everything sent through its terminfo entry. While a
// Terminal exists the cursor is hidden and keys are read without echo; the terminal's own mode,
// colours and cursor come back when it is destroyed, and also when a signal ends or stops the
// program.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "write/arguments.h"
#include "write/error_tones.h"

namespace write_tool {

inline constexpr int kKeyEscape = 0x1B;
inline constexpr int kKeyOther = -1;   // a key that sends a sequence (arrows, function keys, ...)
inline constexpr int kKeyClosed = -2;  // the terminal went away

// The display adapters a batch file may meet; a terminal with colours counts as a VGA, one
// without as a monochrome adapter.
enum class Adapter { kUnknown = -1, kMda = 0, kCga = 1, kEga = 2, kVga = 3, kMcga = 4, kHercules = 5 };

class Terminal final : public ArgumentHost {
 public:
  // The terminal on standard output, its keys read from standard input or, when that is not a
  // terminal, from the controlling terminal; nothing when standard output is not a terminal or
  // its type cannot address the cursor.
  static std::unique_ptr<Terminal> Open();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int LastRow() override;
  int CursorRow() override;
  int CursorColumn() override;
  // Ask for 50 and 25 rows, where the terminal's entry says it takes such a request.
  void ExtendedMode() override;
  void NormalMode() override;

  Adapter DisplayAdapter() const { return colours_ >= 8 ? Adapter::kVga : Adapter::kMda; }

  // Writes cells from (row, column) on, in 80-column addressing: past column 79 the text goes on
  // in the next row, and it stops at the last cell of the screen. A direct write leaves the
  // cursor where it was; a BIOS write leaves it after the text and writes nothing when the
  // place or the attribute is out of range.
  void WriteText(int row, int column, const std::u32string& cells, int attribute, bool bios);

  // Clears the whole screen in an attribute, or in the terminal's own colours.
  void Clear(int attribute);
  void ClearNormal();

  // A line of text at the cursor in the terminal's own colours, then a line end.
  void WriteLine(std::string_view text);

  // One key without echo: its byte, kKeyEscape, kKeyOther or kKeyClosed.
  int ReadKey();

  // The terminal's bell once per tone (when it has one), each followed by the tone's length of
  // silence.
  void PlayTones(const std::vector<Tone>& tones);

  void ShowCursor();
  void Flush();

  // From now on a signal that ends the program also clears the screen, as Esc would, and a
  // stop leaves the cursor below the last row.
  void ClearWhenInterrupted();

 private:
  Terminal() = default;
  void ReadSize();
  void RequestRows(int rows);
  void QueryCursor();
  void SetAttribute(int attribute);
  void MoveTo(int row, int column);
  void AppendCell(char32_t cell);
  // Next input byte within timeoutMs (negative: wait for ever); -1 on timeout, -2 when closed.
  int ReadByte(int timeoutMs);

  int inFd_ = -1;
  int outFd_ = -1;
  int ownedFd_ = -1;
  termios saved_{};
  int rows_ = 25;
  int columns_ = 80;
  int colours_ = 0;
  bool xtermExtensions_ = false;  // may be asked to change its size
  bool autoMargins_ = false;
  bool lateWrap_ = false;
  bool backgroundErase_ = false;
  int attribute_ = -1;  // -1: the terminal's own colours
  std::optional<std::pair<int, int>> cursor_;
  std::string pending_;  // input read ahead while waiting for a cursor report
  std::string out_;

  struct Caps {
    std::optional<std::string> cup, sc, rc, civis, cnorm, sgr0, setaf, setab, setf, setb, blink,
        bold, rev, smul, clear, bel, rmam, smam, u7;
  } caps_;
};

}  // namespace write_tool

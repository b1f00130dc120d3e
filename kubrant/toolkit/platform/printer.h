#pragma once
// The printer device "LPT1:". The bytes written go unchanged to the destination the user set
// in KUBRANT_PRINTER: a file (appended to), or "|command", whose standard input receives them.
// Without a setting each print becomes a new file PRINTnnn.PRN in the current folder, numbered
// on from the highest such file there, so an earlier print is never overwritten.
//
// A printer never holds the program: every write is non-blocking, and while the destination
// takes no bytes the print waits in short slices, keeping the window answering between them.
// A printer that takes no bytes for the answer limit (10 s), or a command that has every byte
// but has not ended that long after, ends the print with the printer error 27; the command is
// left to end on its own and is reaped when it does. A command that ends before it has read
// the whole print, or ends with a failure, is the printer error too: the bytes still in its pipe
// are watched until they are gone.
//
// Any failure to open or write the destination is the printer error 27. A print to a file that
// fails leaves the file as it was: a new file is removed, an appended one cut back.
//
// A print to a file also comes out as pictures of its pages beside it (PRINT001-1.png, ...),
// drawn by the printer emulation from the bytes that reached the file.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kubrant/toolkit/platform/host_settings.h"
#include "kubrant/toolkit/platform/printer_emulation.h"

namespace kubrant::platform {

// How a print waits for a busy printer: what keeps the program answering meanwhile (brings in
// the host's events, shows the screen), and how long the printer may keep it waiting.
struct PrinterWait {
  std::function<void()> keepAlive;
  std::uint64_t limitMs = kPrinterAnswerMs;
};

// One print: open from OpenOutput("LPT1:") to Close.
class PrinterJob {
 public:
  // fd is written non-blocking; childPid is the command reading the other end of a pipe, or -1.
  PrinterJob(int fd, int childPid, int lineWidth, std::string destination, PrinterWait wait);
  ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  // Sends bytes; with a line width below 255 a CR LF is inserted after that many characters
  // without a line end, as the device did.
  void Write(std::string_view bytes);
  // Ends the print: waits (within the limit) until a pipe's reader has taken every byte and a
  // command has ended, and raises 27 when the print failed now or earlier.
  void Close();
  const std::string& Destination() const { return destination_; }
  // Draws every page the job prints as a picture beside the destination file, as the given
  // printer would print it; page pictures already there are numbered on from, never replaced.
  void DrawPages(PrinterModel model);
  // A print to a regular file: what to undo when it fails. created says the print made the
  // file; otherwise it is cut back to lengthBefore.
  void UndoOnFailure(bool created, std::int64_t lengthBefore);

 private:
  void Send(std::string_view bytes);
  // One slice of a wait: false once the limit has passed since sinceMs; otherwise waits at most
  // the slice for events on fd (the whole slice for fd -1), then keeps the program answering.
  bool WaitSlice(std::uint64_t sinceMs, int fd, short events);
  // Waits until the reader of a pipe has taken every byte; false when it went without them.
  bool Drained();
  // Waits for the command to end; false when it failed or is still running at the limit.
  bool CommandEnded();
  void Undo();

  int fd_ = -1;
  int childPid_ = -1;
  int lineWidth_ = 255;
  int column_ = 0;
  bool failed_ = false;
  bool undoable_ = false;
  bool created_ = false;
  std::int64_t lengthBefore_ = 0;
  std::string destination_;
  PrinterWait wait_;
  std::unique_ptr<PrinterEmulation> emulation_;
};

class Printer {
 public:
  explicit Printer(const HostSettings& settings);

  // Line width of the device for the next print: 255 means unlimited (no line end is ever
  // inserted). 1..255, else error 5. The device starts at 80.
  void SetLineWidth(int width);
  int LineWidth() const { return lineWidth_; }
  // The printer the page pictures of a print to a file are drawn as.
  void SetModel(PrinterModel model) { model_ = model; }

  // Opens the destination; currentFolder is where a default numbered file goes; keepAlive runs
  // between the slices of every wait of the print.
  std::unique_ptr<PrinterJob> Open(const std::string& currentFolder,
                                   std::function<void()> keepAlive) const;

 private:
  // A print to the file open on fd, with its page pictures beside it.
  std::unique_ptr<PrinterJob> FileJob(int fd, const std::string& path, bool created,
                                      std::int64_t lengthBefore,
                                      std::function<void()> keepAlive) const;

  std::optional<std::string> destination_;
  int lineWidth_ = 80;
  std::uint64_t answerLimitMs_ = kPrinterAnswerMs;
  PrinterModel model_ = PrinterModel::Ibm;
};

}  // namespace kubrant::platform

#pragma once
// The printer device "LPT1:". The bytes written go unchanged to the destination the user set
// in KUBRANT_PRINTER: a file (appended to), or "|command", whose standard input receives them.
// Without a setting each print becomes a new file PRINTnnn.PRN in the current folder, numbered
// on from the highest such file there, so an earlier print is never overwritten.
//
// Any failure to open or write the destination is the printer error 27.
//
// A print to a file also comes out as pictures of its pages beside it (PRINT001-1.png, ...),
// drawn by the printer emulation from the bytes that reached the file.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kubrant/toolkit/platform/host_settings.h"
#include "kubrant/toolkit/platform/printer_emulation.h"

namespace kubrant::platform {

// One print: open from OpenOutput("LPT1:") to Close.
class PrinterJob {
 public:
  PrinterJob(int fd, int childPid, int lineWidth, std::string destination);
  ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  // Sends bytes; with a line width below 255 a CR LF is inserted after that many characters
  // without a line end, as the device did.
  void Write(std::string_view bytes);
  // Ends the print; for a command, waits for it and raises 27 when it failed.
  void Close();
  const std::string& Destination() const { return destination_; }
  // Draws every page the job prints as a picture beside the destination file, as the given
  // printer would print it; page pictures already there are numbered on from, never replaced.
  void DrawPages(PrinterModel model);

 private:
  void Send(std::string_view bytes);

  int fd_ = -1;
  int childPid_ = -1;
  int lineWidth_ = 255;
  int column_ = 0;
  std::string destination_;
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

  // Opens the destination; currentFolder is where a default numbered file goes.
  std::unique_ptr<PrinterJob> Open(const std::string& currentFolder) const;

 private:
  // A print to the file open on fd, with its page pictures beside it.
  std::unique_ptr<PrinterJob> FileJob(int fd, const std::string& path) const;

  std::optional<std::string> destination_;
  int lineWidth_ = 80;
  PrinterModel model_ = PrinterModel::Ibm;
};

}  // namespace kubrant::platform

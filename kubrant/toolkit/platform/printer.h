#pragma once
// The printer device "LPT1:". The bytes written go unchanged to the destination the user set
// in KUBRANT_PRINTER: a file (appended to), or "|command", whose standard input receives them.
// Without a setting each print becomes a new file PRINTnnn.PRN in the current folder, numbered
// on from the highest such file there, so an earlier print is never overwritten.
//
// Any failure to open or write the destination is the printer error 27.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kubrant/toolkit/platform/host_settings.h"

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

 private:
  void Send(std::string_view bytes);

  int fd_ = -1;
  int childPid_ = -1;
  int lineWidth_ = 255;
  int column_ = 0;
  std::string destination_;
};

class Printer {
 public:
  explicit Printer(const HostSettings& settings);

  // Line width of the device for the next print: 255 means unlimited (no line end is ever
  // inserted). 1..255, else error 5. The device starts at 80.
  void SetLineWidth(int width);
  int LineWidth() const { return lineWidth_; }

  // Opens the destination; currentFolder is where a default numbered file goes.
  std::unique_ptr<PrinterJob> Open(const std::string& currentFolder) const;

 private:
  std::optional<std::string> destination_;
  int lineWidth_ = 80;
};

}  // namespace kubrant::platform

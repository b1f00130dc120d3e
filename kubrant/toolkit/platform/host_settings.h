#pragma once
// The host side of the program, set through environment variables (the command line belongs
// to the program alone).

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kubrant::platform {

// The folder the program was started in (relative drive folders are taken from it); "." when
// the host cannot say.
std::string StartFolder();

// How long a printer may take no bytes, and a printer command may run on once it has them all,
// before the print ends with the printer error.
inline constexpr std::uint64_t kPrinterAnswerMs = 10000;

// A setting the program cannot run with; the text says which and what is wrong with it.
class HostSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HostSettings {
  std::string video = "sdl";             // KUBRANT_VIDEO: sdl or headless
  std::optional<std::string> script;     // KUBRANT_SCRIPT
  std::optional<std::string> snapAtEnd;  // KUBRANT_SNAP_AT_END
  std::optional<std::string> dumpAtEnd;  // KUBRANT_DUMP_AT_END
  std::string dataFolder;                // KUBRANT_DATA, empty = current folder
  std::optional<std::string> soundLog;   // KUBRANT_SOUND_LOG
  std::optional<std::string> printer;    // KUBRANT_PRINTER: path or |command
  std::map<char, std::string> drives;    // KUBRANT_DRIVES, letter (upper case) -> host folder
  std::optional<int> scale;              // KUBRANT_SCALE, 1..16
  bool fullscreen = false;               // KUBRANT_FULLSCREEN: 1, yes, true or on
  // Not a variable of the environment: tests shorten it rather than wait 10 s for a printer.
  std::uint64_t printerAnswerMs = kPrinterAnswerMs;

  // Reads the variables; the start folder is drive C: unless KUBRANT_DRIVES names C. Throws
  // HostSettingsError for a KUBRANT_DRIVES that cannot be read.
  static HostSettings FromEnvironment();

  // "C=/home/me/models;D=/media/usb": letters in any case (a colon after one is taken too),
  // relative folders taken from startFolder, blanks around the parts and empty entries ignored.
  // An entry that is not LETTER=FOLDER, or a letter given twice, throws HostSettingsError.
  static std::map<char, std::string> ParseDrives(std::string_view text,
                                                 const std::string& startFolder);
};

}  // namespace kubrant::platform

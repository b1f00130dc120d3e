/*
 * Builds the host settings from environment variables, once the caller asks for them.
 * FromEnvironment reads each variable in turn and leaves a field's default alone when its variable
 * is unset, except for the data folder and drive C:, which are worked out from the current folder
 * and the program's place. A bad drive list throws HostSettingsError, while an unusable scale is
 * silently ignored.
 */
#include "kubrant/toolkit/platform/host_settings.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "kubrant/toolkit/platform/ascii.h"

namespace kubrant::platform {

namespace {

// The result is a view into the caller's text, so it lives no longer than that text does.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string StartFolder() {
  std::string buffer(PATH_MAX, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return ".";
  // getcwd ends the path with a NUL inside the larger buffer; cutting there keeps the padding out
  // of paths built on it.
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

// With start folder /home/me, "c:=models; D=/data" gives C as /home/me/models and D as /data. The
// folders are not checked for existence.
std::map<char, std::string> HostSettings::ParseDrives(std::string_view text,
                                                      const std::string& startFolder) {
  std::map<char, std::string> drives;
  // Always throws, so the code after each call can rely on the condition it tested.
  auto refuse = [](std::string_view entry, const char* why) {
    throw HostSettingsError("KUBRANT_DRIVES: \"" + std::string(entry) + "\" " + why +
                            " (write LETTER=FOLDER;LETTER=FOLDER, e.g. C=/home/me/models)");
  };
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    const std::string_view entry = Trim(text.substr(0, end));
    // The last entry has no semicolon: end is npos, substr takes the rest, and the whole text is
    // removed, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (entry.empty()) continue;
    // "C=/folder"; a letter with a colon ("C:=...") is taken too.
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) refuse(entry, "has no \"=\"");
    std::string_view letter = Trim(entry.substr(0, equals));
    if (!letter.empty() && letter.back() == ':') letter.remove_suffix(1);
    const std::string_view folder = Trim(entry.substr(equals + 1));
    if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) {
      refuse(entry, "does not start with a drive letter A to Z");
    }
    if (folder.empty()) refuse(entry, "names no folder");
    const char drive = AsciiUpper(letter[0]);
    // Compared after upper-casing, so "c=/a;C=/b" is refused as well.
    if (drives.count(drive) != 0) refuse(entry, "gives a drive a second folder");
    std::string path;
    if (folder.front() != '/') path.append(startFolder).append("/");
    path.append(folder);
    drives[drive] = path;
  }
  return drives;
}

// An installed program started in a folder without the data files reads the ones installed
// beside it (PREFIX/share/kubrant for PREFIX/bin/kubrant), so it runs from any folder while
// models are still saved in the current one. Empty when the current folder has them.
static std::string InstalledDataFolder() {
  namespace fs = std::filesystem;
  std::error_code error;
  // The current folder is scanned name by name because the match ignores case. The error_code
  // overloads keep an unreadable folder from throwing; the loop just ends and the installed folder
  // is tried.
  for (fs::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
    if (EqualIgnoringCase(it->path().filename().string(), "KUBRANT.DT1")) return {};
  }
  error.clear();
  // Linux's link to the running executable; where it can't be read, the result is empty, as when
  // nothing is installed.
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path shared = exe.parent_path().parent_path() / "share" / "kubrant";
  if (fs::exists(shared / "KUBRANT.DT1", error)) return shared.string();
  return {};
}

HostSettings HostSettings::FromEnvironment() {
  HostSettings s;
  if (const char* v = std::getenv("KUBRANT_VIDEO")) s.video = v;
  if (const char* v = std::getenv("KUBRANT_SCRIPT")) s.script = v;
  if (const char* v = std::getenv("KUBRANT_SNAP_AT_END")) s.snapAtEnd = v;
  if (const char* v = std::getenv("KUBRANT_DUMP_AT_END")) s.dumpAtEnd = v;
  // A variable that is set, even to nothing, skips the search for installed data.
  if (const char* v = std::getenv("KUBRANT_DATA")) {
    s.dataFolder = v;
  } else {
    s.dataFolder = InstalledDataFolder();
  }
  if (const char* v = std::getenv("KUBRANT_SOUND_LOG")) s.soundLog = v;
  if (const char* v = std::getenv("KUBRANT_PRINTER")) s.printer = v;

  // Serves both as the base of relative drive folders and as the default for C:. The listed drives
  // must be stored first, since try_emplace leaves an existing C alone.
  const std::string start = StartFolder();
  if (const char* v = std::getenv("KUBRANT_DRIVES")) s.drives = ParseDrives(v, start);
  // Drive C: is where the program starts unless the user puts it elsewhere.
  s.drives.try_emplace('C', start);

  if (const char* v = std::getenv("KUBRANT_SCALE")) {
    char* end = nullptr;
    const long scale = std::strtol(v, &end, 10);
    // "3 " is taken as 3; "3x", an empty value and 17 keep the default. An overflowing number
    // comes back as the limit of long and fails the range check.
    if (end != v && Trim(end).empty() && scale >= 1 && scale <= 16) {
      s.scale = static_cast<int>(scale);
    }
  }
  if (const char* v = std::getenv("KUBRANT_FULLSCREEN")) {
    const std::string_view f = Trim(v);
    // Any other value, such as "0", turns fullscreen off.
    s.fullscreen = f == "1" || EqualIgnoringCase(f, "yes") || EqualIgnoringCase(f, "true") ||
                   EqualIgnoringCase(f, "on");
  }
  return s;
}

}  // namespace kubrant::platform

#include "kubrant/toolkit/platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string_view>

#include "kubrant/toolkit/platform/ascii.h"
#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/printer.h"

namespace kubrant::platform {

namespace {

constexpr std::size_t kBufferBytes = std::size_t{64} * 1024;
constexpr int kErrorRenameAcrossDisks = 74;
constexpr char kEndOfText = 0x1A;  // Ctrl-Z ends a DOS text file

enum Kind { kByte = 0, kInput = 1, kOutput = 2, kDevice = 3, kReplacement = 4 };

[[noreturn]] void RaiseHost(int hostErrno, const char* place) {
  Raise(MapHostError(hostErrno), place);
}

// Whether a path ends in a name at all ("", "C:" and "\MODELS\" do not).
bool EndsInName(std::string_view path) {
  const std::string_view s = TrimBlanks(path);
  return !s.empty() && s.back() != '\\' && s.back() != '/' && s.back() != ':';
}

bool IsDosNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// A name in the 11-character form of the DOS directory search: 8 base characters and 3
// extension characters, blank-padded; with wildcards, "*" becomes "?" up to the field's end.
std::string FieldForm(std::string_view name) {
  std::string out(11, ' ');
  auto fill = [&out](std::string_view field, std::size_t start, std::size_t width) {
    for (std::size_t i = 0; i < field.size() && i < width; ++i) {
      if (field[i] == '*') {
        for (std::size_t k = i; k < width; ++k) out[start + k] = '?';
        return;
      }
      out[start + i] = AsciiUpper(field[i]);
    }
  };
  const std::size_t dot = name.find('.');
  fill(name.substr(0, dot), 0, 8);
  if (dot != std::string_view::npos) {
    std::string_view ext = name.substr(dot + 1);
    ext = ext.substr(0, ext.find('.'));
    fill(ext, 8, 3);
  }
  return out;
}

std::string RealPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string out(resolved);
  std::free(resolved);
  return out;
}

bool Within(const std::string& real, const std::string& realRoot) {
  if (real.empty() || realRoot.empty()) return false;
  if (real == realRoot) return true;
  if (realRoot == "/") return real.front() == '/';
  return real.size() > realRoot.size() && real.compare(0, realRoot.size(), realRoot) == 0 &&
         real[realRoot.size()] == '/';
}

// Whether a host path found in a folder of the drive belongs to it, wherever a link takes it.
bool Reaches(const DosFiles::Drive& drive, const std::string& path) {
  return !drive.confined || Within(RealPath(path), drive.realRoot);
}

std::string Join(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

// A drive on a host folder: a relative one is taken from the start folder, and trailing slashes
// go so that the containment check compares like with like.
DosFiles::Drive DriveOn(const std::string& start, const std::string& folder) {
  std::string root = folder.front() == '/' ? folder : Join(start, folder);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return DosFiles::Drive{root, RealPath(root)};
}

void WriteAll(int fd, std::string_view bytes, std::int64_t offset, const char* place) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseHost(errno, place);
    }
    if (written == 0) RaiseHost(ENOSPC, place);
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
}

// A folder open for reading its names, closed whichever way the reading ends (memory running
// out while a name is kept, say).
using OpenFolder = std::unique_ptr<DIR, int (*)(DIR*)>;
OpenFolder OpenForReading(const std::string& folder) {
  return OpenFolder(::opendir(folder.c_str()), &::closedir);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// kReplacementPrefix and random letters: a name no file of the user's has.
std::string ReplacementName() {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name(kReplacementPrefix);
  for (int i = 0; i < 10; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

// An unnamed file is given its name through /proc; without /proc a replacement needs a name
// from the start.
bool UnnamedFilesCanBeLinked() {
  static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
  return linkable;
}

// Removes what saves cut off by a crash left in folder: files of the replacement pattern whose
// lock nobody holds any more. A save under way holds the lock on its file from the start.
void RemoveLeftovers(const std::string& folder) {
  const OpenFolder d = OpenForReading(folder);
  if (!d) return;
  while (const dirent* entry = ::readdir(d.get())) {
    const std::string_view name(entry->d_name);
    if (!name.starts_with(kReplacementPrefix)) continue;
    const std::string full = Join(folder, name);
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(full.c_str());
    }
    ::close(fd);
  }
}

// The folder's entries on the disk too, where the disk allows it.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int MapHostError(int hostErrno) {
  switch (hostErrno) {
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:
    case EBUSY:
      return kErrorWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrorDiskFull;
    case EIO:
      return kErrorMediaError;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT:
      return kErrorNotReady;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyFiles;
    case ENOMEM:
      return kErrorOutOfMemory;
    case ENAMETOOLONG:
      return kErrorBadFileName;
    case EXDEV:
      return kErrorRenameAcrossDisks;
    default:
      return kErrorMediaError;
  }
}

bool IsDosName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > 8) return false;
  if (!std::all_of(base.begin(), base.end(), IsDosNameChar)) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view ext = name.substr(dot + 1);
  if (ext.empty() || ext.size() > 3) return false;
  return std::all_of(ext.begin(), ext.end(), IsDosNameChar);
}

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  const std::string n = FieldForm(name);
  const std::string p = FieldForm(pattern);
  for (std::size_t i = 0; i < 11; ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

bool IsPrinterDevice(std::string_view name) {
  std::string_view s = TrimBlanks(name);
  if (!s.empty() && s.back() == ':') s.remove_suffix(1);
  return EqualIgnoringCase(s, "LPT1") || EqualIgnoringCase(s, "PRN");
}

// One open file. Reads are served from a buffer that holds bytes from readStart on; writes of
// an output file collect in pending and go out in large pieces.
struct DosFiles::OpenFile {
  int kind = kByte;
  int fd = -1;
  bool writable = false;
  std::int64_t position = 0;
  std::string readBuffer;
  std::int64_t readStart = 0;
  std::string pending;  // output files: bytes ending at position, not yet written
  std::unique_ptr<PrinterJob> job;
  std::string hostPath;
  // A replacement: the file it takes the place of, the name it has meanwhile (none while the
  // disk keeps it without one), and the permission bits it is to get.
  std::string replaces;
  std::string temporaryName;
  mode_t mode = 0;

  ~OpenFile() {
    if (fd >= 0) ::close(fd);
    if (!temporaryName.empty()) ::unlink(temporaryName.c_str());
  }

  // Makes the byte at position available; false at the end of the file.
  bool Fill(const char* place) {
    if (position >= readStart &&
        position < readStart + static_cast<std::int64_t>(readBuffer.size())) {
      return true;
    }
    readBuffer.resize(kBufferBytes);
    ssize_t got = 0;
    do {
      got = ::pread(fd, readBuffer.data(), readBuffer.size(), position);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      const int e = errno;
      readBuffer.clear();
      RaiseHost(e, place);
    }
    readBuffer.resize(static_cast<std::size_t>(got));
    readStart = position;
    return got > 0;
  }

  // The next byte (0..255), or -1 at the end; Ctrl-Z ends a text file opened for input.
  int Peek(const char* place) {
    if (!Fill(place)) return -1;
    const char c = readBuffer[static_cast<std::size_t>(position - readStart)];
    if (kind == kInput && c == kEndOfText) return -1;
    return static_cast<unsigned char>(c);
  }

  int Get(const char* place) {
    const int c = Peek(place);
    if (c >= 0) ++position;
    return c;
  }

  void FlushPending(const char* place) {
    if (pending.empty()) return;
    const std::int64_t start = position - static_cast<std::int64_t>(pending.size());
    std::string bytes;
    bytes.swap(pending);
    WriteAll(fd, bytes, start, place);
  }

  std::int64_t Length(const char* place) const {
    struct stat st {};
    if (::fstat(fd, &st) != 0) RaiseHost(errno, place);
    return std::max<std::int64_t>(st.st_size, position);
  }
};

DosFiles::DosFiles(const HostSettings& settings) {
  const std::string start = StartFolder();
  for (const auto& [letter, folder] : settings.drives) {
    const char l = AsciiUpper(letter);
    if (l < 'A' || l > 'Z' || folder.empty()) continue;
    drives_[l] = DriveOn(start, folder);
  }
  if (drives_.empty()) drives_['C'] = Drive{start, RealPath(start)};
  for (const auto& entry : drives_) currentDirs_[entry.first] = {};

  // Start on the drive whose folder holds the start folder most closely, in the directory
  // that leads there, as DOS started in the directory the program was run from.
  currentDrive_ = drives_.count('C') != 0 ? 'C' : drives_.begin()->first;
  const std::string realStart = RealPath(start);
  std::size_t bestLength = 0;
  for (const auto& [letter, drive] : drives_) {
    if (!Within(realStart, drive.realRoot) || drive.realRoot.size() < bestLength) continue;
    std::vector<std::string> parts;
    bool fits = true;
    std::string_view rest = std::string_view(realStart).substr(drive.realRoot.size());
    while (!rest.empty()) {
      while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
      const std::string_view part = rest.substr(0, rest.find('/'));
      rest.remove_prefix(part.size());
      if (part.empty()) continue;
      if (!IsDosName(part)) fits = false;
      parts.push_back(AsciiUpperCase(part));
    }
    if (!fits) continue;
    bestLength = drive.realRoot.size();
    currentDrive_ = letter;
    currentDirs_[letter] = parts;
  }
  // The data folder is a drive of its own under a letter no one can type, so the data files
  // are read through the same code as every other file and the program's drives stay as set.
  if (!settings.dataFolder.empty()) {
    drives_[kDataDrive] = DriveOn(start, settings.dataFolder);
    drives_[kDataDrive].confined = false;
    dataFollowsCurrent_ = false;
    currentDirs_[kDataDrive] = {};
  }
}

std::string DosFiles::DataFileName(std::string_view name) {
  if (dataFollowsCurrent_) {
    // Without a data folder of its own the data files are those of the current directory,
    // reached as the data drive all the same, so their links may lead anywhere.
    std::string folder;
    try {
      folder = CurrentHostFolder();
    } catch (const PlatformError&) {
      return std::string(name);  // the drive is not ready: the search will say so
    }
    drives_[kDataDrive] = Drive{folder, RealPath(folder), false};
    currentDirs_[kDataDrive] = {};
  }
  return std::string{kDataDrive} + ":\\" + std::string(name);
}

DosFiles::~DosFiles() {
  // Pending output reaches the disk even when the program did not close its files.
  for (auto& entry : files_) {
    try {
      if (entry.second->kind == kOutput) entry.second->FlushPending("Close");
      if (entry.second->job) entry.second->job->Close();
    } catch (const PlatformError&) {
    }
  }
}

const DosFiles::Drive& DosFiles::DriveOf(char letter, const char* place) const {
  const auto it = drives_.find(AsciiUpper(letter));
  if (it == drives_.end()) Raise(kErrorInvalidArgument, place);
  return it->second;
}

DosFiles::DosPath DosFiles::Parse(std::string_view text, const char* place) const {
  std::string_view s = TrimBlanks(text);
  DosPath path;
  path.drive = currentDrive_;
  if (s.size() >= 2 && s[1] == ':') {
    path.drive = AsciiUpper(s[0]);
    s.remove_prefix(2);
  }
  DriveOf(path.drive, place);
  const bool absolute = !s.empty() && (s.front() == '\\' || s.front() == '/');
  if (!absolute) path.parts = currentDirs_.at(path.drive);
  while (!s.empty()) {
    const std::size_t end = s.find_first_of("\\/");
    const std::string_view part = s.substr(0, end);
    s.remove_prefix(end == std::string_view::npos ? s.size() : end + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (path.parts.empty()) Raise(kErrorPathNotFound, place);
      path.parts.pop_back();
      continue;
    }
    path.parts.push_back(AsciiUpperCase(part));
  }
  return path;
}

std::optional<std::string> DosFiles::FindEntry(const std::string& hostDir,
                                               std::string_view dosName) const {
  const OpenFolder dir = OpenForReading(hostDir);
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (!IsDosName(name) || !EqualIgnoringCase(name, dosName)) continue;
    if (name == dosName) {
      best = std::string(name);
      break;
    }
    // Two host names differing only in case: take the same one every time.
    if (!best || name < *best) best = std::string(name);
  }
  return best;
}

std::string DosFiles::HostDirectory(const DosPath& path, std::size_t count,
                                    const char* place) const {
  const Drive& drive = DriveOf(path.drive, place);
  struct stat st {};
  if (::stat(drive.root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    // The drive's folder itself is missing: like a drive without its disk.
    Raise(kErrorNotReady, place);
  }
  std::string dir = drive.root;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& part = path.parts[i];
    if (!IsDosName(part)) Raise(kErrorPathNotFound, place);
    const std::optional<std::string> entry = FindEntry(dir, part);
    if (!entry) Raise(kErrorPathNotFound, place);
    const std::string candidate = Join(dir, *entry);
    struct stat lst {};
    if (::lstat(candidate.c_str(), &lst) != 0) Raise(kErrorPathNotFound, place);
    if (S_ISLNK(lst.st_mode) && !Reaches(drive, candidate)) {
      Raise(kErrorPathNotFound, place);
    }
    if (::stat(candidate.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      Raise(kErrorPathNotFound, place);
    }
    dir = candidate;
  }
  return dir;
}

std::string DosFiles::HostFile(const DosPath& path, Want want, const char* place) const {
  if (path.parts.empty())
    Raise(want == Want::Create ? kErrorBadFileName : kErrorFileNotFound, place);
  const std::string dir = HostDirectory(path, path.parts.size() - 1, place);
  const std::string& name = path.parts.back();
  if (!IsDosName(name)) Raise(want == Want::Create ? kErrorBadFileName : kErrorFileNotFound, place);
  const Drive& drive = DriveOf(path.drive, place);
  if (const std::optional<std::string> entry = FindEntry(dir, name)) {
    std::string host = Join(dir, *entry);
    struct stat lst {};
    if (::lstat(host.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) && !Reaches(drive, host)) {
      // A link out of the drive's folder is not a file of this drive.
      Raise(want == Want::Create ? kErrorWriteProtected : kErrorFileNotFound, place);
    }
    return host;
  }
  if (want == Want::Existing) Raise(kErrorFileNotFound, place);
  return Join(dir, name);  // already upper case
}

std::string DosFiles::HostPathOf(std::string_view name) {
  return HostFile(Parse(name, "HostPathOf"), Want::Existing, "HostPathOf");
}

void DosFiles::FailOperation(int n, int errorNumber) {
  failAt_ = n > 0 ? operations_ + n : 0;
  failError_ = errorNumber;
}

void DosFiles::CountOperation(const char* place) {
  ++operations_;
  if (failAt_ != 0 && operations_ == failAt_) {
    failAt_ = 0;
    Raise(failError_, place);
  }
}

void DosFiles::CheckFreeNumber(int n, const char* place) const {
  if (n < 1 || n > kMaxFileNumber) Raise(kErrorBadFileNumber, place);
  if (files_.count(n) != 0) Raise(kErrorFileAlreadyOpen, place);
}

DosFiles::OpenFile& DosFiles::File(int n, const char* place) {
  const auto it = files_.find(n);
  if (it == files_.end()) Raise(kErrorBadFileNumber, place);
  return *it->second;
}

DosFiles::OpenFile& DosFiles::ReadableFile(int n, const char* place) {
  CountOperation(place);
  OpenFile& f = File(n, place);
  if (f.kind == kOutput || f.kind == kDevice || f.kind == kReplacement) {
    Raise(kErrorBadFileMode, place);
  }
  return f;
}

void DosFiles::Open(std::string_view name, int n, int kind, const char* place) {
  CountOperation(place);
  CheckFreeNumber(n, place);
  if (!EndsInName(name)) Raise(kErrorBadFileName, place);
  const DosPath path = Parse(name, place);
  const std::string host = HostFile(path, kind == kInput ? Want::Existing : Want::Create, place);

  // O_NONBLOCK keeps a stray FIFO from hanging the open; only regular files are accepted.
  const int common = O_CLOEXEC | O_NONBLOCK;
  int fd = -1;
  bool writable = false;
  if (kind == kInput) {
    fd = ::open(host.c_str(), O_RDONLY | common);
  } else if (kind == kOutput) {
    fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | common, 0666);
    writable = true;
  } else {
    fd = ::open(host.c_str(), O_RDWR | O_CREAT | common, 0666);
    writable = true;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      const int writeError = errno;
      fd = ::open(host.c_str(), O_RDONLY | common);
      writable = false;
      // A new file on a disk that refuses writing: the refusal is the error, not the absence.
      if (fd < 0 && errno == ENOENT) errno = writeError;
    }
  }
  if (fd < 0) RaiseHost(errno, place);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    ::close(fd);
    RaiseHost(e, place);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  auto file = std::make_unique<OpenFile>();
  file->kind = kind;
  file->fd = fd;
  file->writable = writable;
  file->hostPath = host;
  files_[n] = std::move(file);
}

void DosFiles::OpenByteFile(std::string_view name, int n) { Open(name, n, kByte, "OpenByteFile"); }
void DosFiles::OpenInput(std::string_view name, int n) { Open(name, n, kInput, "OpenInput"); }
void DosFiles::OpenOutput(std::string_view name, int n) { Open(name, n, kOutput, "OpenOutput"); }

void DosFiles::OpenDevice(std::unique_ptr<PrinterJob> job, int n, const char* place) {
  CountOperation(place);
  CheckFreeNumber(n, place);
  auto file = std::make_unique<OpenFile>();
  file->kind = kDevice;
  file->writable = true;
  file->job = std::move(job);
  files_[n] = std::move(file);
}

std::string DosFiles::ReadBytes(int n, std::int64_t count) {
  const char* const place = "ReadBytes";
  OpenFile& f = ReadableFile(n, place);
  if (count < 0) Raise(kErrorInvalidArgument, place);
  if (count > f.Length(place) - f.position) Raise(kErrorInputPastEnd, place);
  std::string out;
  out.reserve(static_cast<std::size_t>(count));
  while (static_cast<std::int64_t>(out.size()) < count) {
    if (!f.Fill(place)) Raise(kErrorInputPastEnd, place);
    const std::size_t offset = static_cast<std::size_t>(f.position - f.readStart);
    const std::size_t take = std::min<std::size_t>(f.readBuffer.size() - offset,
                                                   static_cast<std::size_t>(count) - out.size());
    out.append(f.readBuffer, offset, take);
    f.position += static_cast<std::int64_t>(take);
  }
  return out;
}

namespace {
bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
}  // namespace

// Both field reads skip leading blanks and line ends, and a field must follow.
int DosFiles::SkipToField(OpenFile& f, const char* place) {
  int c = f.Peek(place);
  while (IsBlank(c) || IsLineEnd(c)) {
    ++f.position;
    c = f.Peek(place);
  }
  if (c < 0) Raise(kErrorInputPastEnd, place);
  return c;
}

// CR LF, LF or a lone CR: one line end, when c (the byte at the position) starts one.
void DosFiles::SkipLineEnd(OpenFile& f, int c, const char* place) {
  if (c == '\n') {
    ++f.position;
  } else if (c == '\r') {
    ++f.position;
    if (f.Peek(place) == '\n') ++f.position;
  }
}

// The separator goes with the field: one comma or one line end.
void DosFiles::ConsumeSeparator(OpenFile& f, int c, const char* place) {
  if (c == ',') {
    ++f.position;
  } else {
    SkipLineEnd(f, c, place);
  }
}

double DosFiles::ReadNumberField(int n) {
  const char* const place = "ReadNumberField";
  OpenFile& f = ReadableFile(n, place);
  int c = SkipToField(f, place);
  std::string token;
  while (c >= 0 && c != ',' && !IsBlank(c) && !IsLineEnd(c)) {
    token += static_cast<char>(c);
    ++f.position;
    c = f.Peek(place);
  }
  // Trailing blanks belong to the separator.
  while (IsBlank(c)) {
    ++f.position;
    c = f.Peek(place);
  }
  ConsumeSeparator(f, c, place);
  if (token.empty()) return 0.0;  // an empty field between two commas reads as 0

  double value = 0.0;
  if (token.size() > 2 && token[0] == '&' && AsciiUpper(token[1]) == 'H') {
    const std::string digits = token.substr(2);
    if (digits.size() > 8 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      Raise(kErrorTypeMismatch, place);
    }
    value = static_cast<double>(std::strtoll(digits.c_str(), nullptr, 16));
  } else {
    // Decimal with an optional exponent written with E or D; nothing else.
    if (token.find_first_not_of("0123456789+-.eEdD") != std::string::npos) {
      Raise(kErrorTypeMismatch, place);
    }
    for (char& ch : token) {
      if (ch == 'd' || ch == 'D') ch = 'E';
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0' || !std::isfinite(value)) {
      Raise(kErrorTypeMismatch, place);
    }
  }
  return value;
}

std::string DosFiles::ReadStringField(int n) {
  const char* const place = "ReadStringField";
  OpenFile& f = ReadableFile(n, place);
  int c = SkipToField(f, place);
  std::string field;
  if (c == '"') {
    ++f.position;
    while ((c = f.Get(place)) >= 0 && c != '"') field += static_cast<char>(c);
    // Blanks after the closing quote separate it from the next field as a comma would (they
    // may also stand before one); other text between the quote and the separator belongs to
    // no field.
    c = f.Peek(place);
    bool blank = false;
    while (IsBlank(c)) {
      blank = true;
      ++f.position;
      c = f.Peek(place);
    }
    if (blank && c >= 0 && c != ',' && !IsLineEnd(c)) return field;
    while (c >= 0 && c != ',' && !IsLineEnd(c)) {
      ++f.position;
      c = f.Peek(place);
    }
  } else {
    while (c >= 0 && c != ',' && !IsLineEnd(c)) {
      field += static_cast<char>(c);
      ++f.position;
      c = f.Peek(place);
    }
    while (!field.empty() && IsBlank(field.back())) field.pop_back();
  }
  ConsumeSeparator(f, c, place);
  return field;
}

std::string DosFiles::ReadLine(int n) {
  const char* const place = "ReadLine";
  OpenFile& f = ReadableFile(n, place);
  if (f.Peek(place) < 0) Raise(kErrorInputPastEnd, place);
  std::string line;
  while (f.Fill(place)) {
    const std::size_t offset = static_cast<std::size_t>(f.position - f.readStart);
    const char* begin = f.readBuffer.data() + offset;
    const std::size_t available = f.readBuffer.size() - offset;
    std::size_t i = 0;
    while (i < available && begin[i] != '\r' && begin[i] != '\n' &&
           !(f.kind == kInput && begin[i] == kEndOfText)) {
      ++i;
    }
    line.append(begin, i);
    f.position += static_cast<std::int64_t>(i);
    if (i < available) break;
  }
  SkipLineEnd(f, f.Peek(place), place);
  return line;
}

bool DosFiles::AtEnd(int n) {
  const char* const place = "AtEnd";
  OpenFile& f = ReadableFile(n, place);
  return f.Peek(place) < 0;
}

void DosFiles::WriteBytes(int n, std::string_view bytes, const char* place) {
  CountOperation(place);
  OpenFile& f = File(n, place);
  if (f.kind == kInput) Raise(kErrorBadFileMode, place);
  if (f.kind == kDevice) {
    f.job->Write(bytes);
    return;
  }
  if (!f.writable) Raise(kErrorWriteProtected, place);
  if (f.kind == kOutput) {
    f.pending.append(bytes);
    f.position += static_cast<std::int64_t>(bytes.size());
    if (f.pending.size() >= kBufferBytes) f.FlushPending(place);
    return;
  }
  WriteAll(f.fd, bytes, f.position, place);
  f.position += static_cast<std::int64_t>(bytes.size());
  f.readBuffer.clear();
}

std::int64_t DosFiles::FileLength(int n) {
  const char* const place = "FileLength";
  CountOperation(place);
  OpenFile& f = File(n, place);
  if (f.kind == kDevice) Raise(kErrorBadFileMode, place);
  if (f.kind == kOutput) f.FlushPending(place);
  return f.Length(place);
}

void DosFiles::Seek(int n, std::int64_t position) {
  const char* const place = "Seek";
  CountOperation(place);
  OpenFile& f = File(n, place);
  if (f.kind == kDevice) Raise(kErrorBadFileMode, place);
  if (position < 0) Raise(kErrorInvalidArgument, place);
  if (f.kind == kOutput) f.FlushPending(place);
  f.position = position;
}

void DosFiles::Flush(int n) {
  const char* const place = "Flush";
  CountOperation(place);
  OpenFile& f = File(n, place);
  if (f.kind == kOutput) f.FlushPending(place);
  // To the disk itself: a save renames its file over the old one only once this has returned.
  if (f.fd >= 0 && f.writable && ::fsync(f.fd) != 0 && errno != EINVAL) RaiseHost(errno, place);
}

void DosFiles::Close(int n) {
  const char* const place = "Close";
  const auto it = files_.find(n);
  if (it == files_.end()) Raise(kErrorBadFileNumber, place);
  // The number is free again whatever happens below: a failed save must not leave it open.
  std::unique_ptr<OpenFile> f = std::move(it->second);
  files_.erase(it);
  std::optional<PlatformError> failure;
  try {
    CountOperation(place);
  } catch (const PlatformError& e) {
    failure = e;
  }
  try {
    if (f->kind == kOutput) f->FlushPending(place);
    if (f->job) f->job->Close();
  } catch (const PlatformError& e) {
    failure = e;
  }
  if (f->fd >= 0) {
    const int result = ::close(f->fd);
    f->fd = -1;
    if (result != 0 && errno != EINTR && !failure)
      failure = PlatformError(MapHostError(errno), place);
  }
  if (failure) throw *failure;
}

void DosFiles::CloseAll() {
  std::optional<PlatformError> failure;
  while (!files_.empty()) {
    try {
      Close(files_.begin()->first);
    } catch (const PlatformError& e) {
      if (!failure) failure = e;
    }
  }
  if (failure) throw *failure;
}

int DosFiles::FreeFileNumber() const {
  for (int n = 1; n <= kMaxFileNumber; ++n) {
    if (files_.count(n) == 0) return n;
  }
  Raise(kErrorTooManyFiles, "FreeFileNumber");
}

bool DosFiles::IsOpen(int n) const { return files_.count(n) != 0; }

void DosFiles::DeleteFile(std::string_view name) {
  const char* const place = "DeleteFile";
  CountOperation(place);
  if (!EndsInName(name)) Raise(kErrorBadFileName, place);
  const std::string host = HostFile(Parse(name, place), Want::Existing, place);
  for (const auto& entry : files_) {
    if (entry.second->hostPath == host) Raise(kErrorFileAlreadyOpen, place);
  }
  if (::unlink(host.c_str()) != 0) RaiseHost(errno, place);
}

void DosFiles::RenameFile(std::string_view from, std::string_view to) {
  const char* const place = "RenameFile";
  CountOperation(place);
  if (!EndsInName(from) || !EndsInName(to)) Raise(kErrorBadFileName, place);
  const DosPath source = Parse(from, place);
  const DosPath target = Parse(to, place);
  if (source.drive != target.drive) Raise(kErrorRenameAcrossDisks, place);
  const std::string hostFrom = HostFile(source, Want::Existing, place);
  const std::string hostTo = HostFile(target, Want::Create, place);
  // rename() replaces the target in one step, so a reader sees the old file or the new one.
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) RaiseHost(errno, place);
}

void DosFiles::OpenReplacement(std::string_view name, int n) {
  const char* const place = "OpenReplacement";
  CountOperation(place);
  CheckFreeNumber(n, place);
  if (!EndsInName(name)) Raise(kErrorBadFileName, place);
  const std::string host = HostFile(Parse(name, place), Want::Create, place);
  auto file = std::make_unique<OpenFile>();
  file->kind = kReplacement;
  file->writable = true;
  file->replaces = host;
  struct stat st {};
  if (::lstat(host.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // The link stays; the file it leads to is replaced, in its own folder. HostFile has made
      // sure that file is on the drive.
      file->replaces = RealPath(host);
      if (file->replaces.empty() || ::stat(file->replaces.c_str(), &st) != 0) {
        RaiseHost(EACCES, place);
      }
    }
    // Only a regular file is a model file to replace; a FIFO, a device or a folder is not.
    if (!S_ISREG(st.st_mode)) RaiseHost(EACCES, place);
    // A read-only file stays, as deleting it would have been refused; a file nobody may write
    // is read-only for the superuser too.
    if ((st.st_mode & 0222) == 0) RaiseHost(EACCES, place);
    if (::faccessat(AT_FDCWD, file->replaces.c_str(), W_OK, AT_EACCESS) != 0) {
      RaiseHost(errno, place);
    }
    file->mode = st.st_mode & 07777;
  } else if (errno == ENOENT) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    file->mode = 0666 & ~mask;
  } else {
    RaiseHost(errno, place);
  }

  const std::string folder = FolderOf(file->replaces);
  RemoveLeftovers(folder);
  if (!namedTemporaries_ && UnnamedFilesCanBeLinked()) {
    file->fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // Only a disk without unnamed files goes on to a named one.
    if (file->fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      RaiseHost(errno, place);
    }
  }
  while (file->fd < 0) {
    const std::string temporary = Join(folder, ReplacementName());
    file->fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file->fd >= 0) {
      file->temporaryName = temporary;
    } else if (errno != EEXIST) {
      RaiseHost(errno, place);
    }
  }
  // Held until the file is in place or gone, so no other save takes it for a leftover.
  ::flock(file->fd, LOCK_EX | LOCK_NB);
  files_[n] = std::move(file);
}

void DosFiles::CommitFile(int n) {
  const char* const place = "CommitFile";
  const auto it = files_.find(n);
  if (it == files_.end()) Raise(kErrorBadFileNumber, place);
  if (it->second->kind != kReplacement) Raise(kErrorBadFileMode, place);
  // The number is free again whatever happens below; a new file that has not taken its place
  // goes with the record.
  std::unique_ptr<OpenFile> f = std::move(it->second);
  files_.erase(it);
  CountOperation(place);
  if (::fsync(f->fd) != 0) RaiseHost(errno, place);
  // The owner where that is allowed, else the group; the bits after, since a change of owner
  // clears the set-id bits.
  struct stat st {};
  if (::stat(f->replaces.c_str(), &st) == 0 && ::fchown(f->fd, st.st_uid, st.st_gid) != 0) {
    // Without the right to give the file away, at least its group where we belong to it.
    [[maybe_unused]] const int kept = ::fchown(f->fd, static_cast<uid_t>(-1), st.st_gid);
  }
  if (::fchmod(f->fd, f->mode) != 0) RaiseHost(errno, place);
  const std::string folder = FolderOf(f->replaces);
  if (f->temporaryName.empty()) {
    // An unnamed file cannot replace another directly: it gets a name of the replacement
    // pattern for the moment between the link and the rename.
    const std::string self = "/proc/self/fd/" + std::to_string(f->fd);
    for (;;) {
      std::string temporary = Join(folder, ReplacementName());
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        f->temporaryName = std::move(temporary);
        break;
      }
      if (errno != EEXIST) RaiseHost(errno, place);
    }
  }
  // rename() replaces the old file in one step: a reader sees the old file or the new one.
  if (::rename(f->temporaryName.c_str(), f->replaces.c_str()) != 0) RaiseHost(errno, place);
  f->temporaryName.clear();
  SyncFolder(folder);
}

std::string DosFiles::FindFirst(std::string_view pattern) {
  const char* const place = "FindFirst";
  CountOperation(place);
  found_.clear();
  foundNext_ = 0;
  if (!EndsInName(pattern)) return {};
  const DosPath path = Parse(pattern, place);
  if (path.parts.empty()) return {};
  const std::string& name = path.parts.back();
  const std::string dir = HostDirectory(path, path.parts.size() - 1, place);
  const Drive& drive = DriveOf(path.drive, place);
  const OpenFolder d = OpenForReading(dir);
  if (!d) RaiseHost(errno, place);
  while (const dirent* entry = ::readdir(d.get())) {
    const std::string_view host(entry->d_name);
    if (!IsDosName(host) || !MatchesDosPattern(host, name)) continue;
    const std::string full = Join(dir, host);
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      if (!Reaches(drive, full) || ::stat(full.c_str(), &st) != 0) continue;
    }
    if (!S_ISREG(st.st_mode)) continue;  // attribute 0: normal files only
    found_.push_back(AsciiUpperCase(host));
  }
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
  return FindNext();
}

std::string DosFiles::FindNext() {
  CountOperation("FindNext");
  if (foundNext_ >= found_.size()) return {};
  return found_[foundNext_++];
}

std::string DosFiles::CurrentDirectory() const {
  std::string out;
  out += currentDrive_;
  out += ":\\";
  const std::vector<std::string>& parts = currentDirs_.at(currentDrive_);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += parts[i];
  }
  return out;
}

void DosFiles::ChangeDrive(std::string_view drive) {
  const char* const place = "ChangeDrive";
  CountOperation(place);
  const std::string_view d = TrimBlanks(drive);
  if (d.empty()) Raise(kErrorInvalidArgument, place);
  const Drive& target = DriveOf(d.front(), place);
  struct stat st {};
  if (::stat(target.root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) Raise(kErrorNotReady, place);
  currentDrive_ = AsciiUpper(d.front());
}

void DosFiles::ChangeDirectory(std::string_view path) {
  const char* const place = "ChangeDirectory";
  CountOperation(place);
  if (TrimBlanks(path).empty()) Raise(kErrorPathNotFound, place);
  const DosPath target = Parse(path, place);
  HostDirectory(target, target.parts.size(), place);
  currentDirs_[target.drive] = target.parts;
}

std::string DosFiles::CurrentHostFolder() const {
  DosPath path;
  path.drive = currentDrive_;
  path.parts = currentDirs_.at(currentDrive_);
  return HostDirectory(path, path.parts.size(), "CurrentHostFolder");
}

}  // namespace kubrant::platform

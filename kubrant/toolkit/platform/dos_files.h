#pragma once
// DOS files and drives on host folders.
//
// Each DOS drive letter is a host folder. The program sees DOS paths (C:\MODELS\ROBOT.KBR):
// upper case, backslashes, 8.3 names. A path is resolved one component at a time against
// the host directory listing, ignoring case, and may never leave its drive's folder. Host
// names that do not fit 8.3 are invisible to the program. Every host error becomes one of the
// platform's error numbers in one place (MapHostError).
//
// Open files are kept under small file numbers. Reads go through a buffer, so reading a file
// field by field or line by line costs one host read per 64 KB.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kubrant/toolkit/platform/host_settings.h"

namespace kubrant::platform {

class PrinterJob;

// Error numbers beyond the platform's table, the ones a DOS program of the time would see.
inline constexpr int kErrorTypeMismatch = 13;   // a number field that is not a number
inline constexpr int kErrorBadFileNumber = 52;  // file number out of range or not open
inline constexpr int kErrorBadFileMode = 54;    // e.g. reading a file opened for output
inline constexpr int kErrorFileAlreadyOpen = 55;
inline constexpr int kErrorInputPastEnd = 62;
inline constexpr int kErrorBadFileName = 64;
inline constexpr int kErrorTooManyFiles = 67;

inline constexpr int kMaxFileNumber = 255;
// Host names of the files a replacement is written to where the disk cannot keep a file without
// a name; never an 8.3 name, so the program never lists or opens one.
inline constexpr std::string_view kReplacementPrefix = ".kubrant-save-";
// The drive the data folder is reached under; not a letter, so no name the user types reaches it.
inline constexpr char kDataDrive = '\x01';

// The platform's error number for a host errno value. The one place where host errors are
// translated.
int MapHostError(int hostErrno);

// Whether a DOS name (upper or lower case) fits 8.3 and uses only characters DOS allows.
bool IsDosName(std::string_view name);

// DOS wildcard match of an 8.3 name against a pattern ("*.KBR", "A?C.*"), the way the DOS
// directory search does it: "*" fills the rest of its field, "?" also matches nothing at the
// end of a field, case is ignored.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// "LPT1:", "LPT1", "PRN" and "PRN:" in any case.
bool IsPrinterDevice(std::string_view name);

class DosFiles {
 public:
  explicit DosFiles(const HostSettings& settings);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  void OpenByteFile(std::string_view name, int n);
  void OpenInput(std::string_view name, int n);
  void OpenOutput(std::string_view name, int n);
  // A device stream under file number n (the printer).
  void OpenDevice(std::unique_ptr<PrinterJob> job, int n, const char* place);

  std::string ReadBytes(int n, std::int64_t count);
  double ReadNumberField(int n);
  std::string ReadStringField(int n);
  std::string ReadLine(int n);
  bool AtEnd(int n);
  void WriteBytes(int n, std::string_view bytes, const char* place = "WriteBytes");
  std::int64_t FileLength(int n);
  void Seek(int n, std::int64_t position);
  void Flush(int n);
  void Close(int n);
  void CloseAll();
  int FreeFileNumber() const;
  bool IsOpen(int n) const;
  // Raises 52 for a number out of range and 55 for one in use, as an open would.
  void CheckFreeNumber(int n, const char* place) const;

  // Fault injection for tests, off unless set: the n-th file operation from now (1 = the next)
  // fails with errorNumber before it does anything, as a disk failing at that moment would; a
  // failing Close still frees its number. n = 0 turns it off. Operations are the opens, reads,
  // writes, length, seek, flush, close, delete, rename, directory search and change of drive or
  // directory; OperationCount says how many there have been.
  void FailOperation(int n, int errorNumber);
  int OperationCount() const { return operations_; }

  void DeleteFile(std::string_view name);
  void RenameFile(std::string_view from, std::string_view to);

  // A file written whole before it takes the place of name. OpenReplacement opens file n on a
  // new file no one sees yet, in the folder of the file name finally refers to (a link is
  // followed, and stays a link); CommitFile puts the new file on the disk with the old file's
  // permission bits and puts it in that file's place in one step, and closes n whatever
  // happens. Close without CommitFile throws the new file away. A name that is not a regular
  // file (a FIFO, a device, a folder) or is read-only is refused with 70 before anything is
  // written. A save cut off by a crash leaves nothing behind: the new file has no name until
  // it is complete (or, on a disk without such files, one of kReplacementPrefix, which the next
  // replacement in that folder removes once its owner is gone).
  void OpenReplacement(std::string_view name, int n);
  void CommitFile(int n);
  // Tests: replacements as named files, the way a disk without unnamed files makes them.
  void UseNamedTemporaries(bool on) { namedTemporaries_ = on; }
  std::string FindFirst(std::string_view pattern);
  std::string FindNext();

  std::string CurrentDirectory() const;
  void ChangeDrive(std::string_view drive);
  void ChangeDirectory(std::string_view path);

  // The name to open or search for a data file by: a path into the data folder, which the host
  // settings name (KUBRANT_DATA) or else is the current directory at start.
  std::string DataFileName(std::string_view name);

  // The host folder of the current drive and directory (where default prints go).
  std::string CurrentHostFolder() const;
  // The host path a DOS name refers to now (tests, diagnostics); raises like an open would.
  std::string HostPathOf(std::string_view name);

  struct Drive {
    std::string root;      // host folder as configured
    std::string realRoot;  // its resolved form, for the containment check
    // A drive's paths never leave its folder, links included; the data folder is no drive,
    // and its files may be links to anywhere (an install that links them, say).
    bool confined = true;
  };

 private:
  struct OpenFile;
  struct DosPath {
    char drive = 'C';
    std::vector<std::string> parts;  // upper case, from the drive's root
  };
  enum class Want { Existing, Create };

  OpenFile& File(int n, const char* place);
  // Counts the operation and finds file n, which must be open for reading.
  OpenFile& ReadableFile(int n, const char* place);
  static int SkipToField(OpenFile& f, const char* place);
  static void SkipLineEnd(OpenFile& f, int c, const char* place);
  static void ConsumeSeparator(OpenFile& f, int c, const char* place);
  DosPath Parse(std::string_view text, const char* place) const;
  const Drive& DriveOf(char letter, const char* place) const;
  // Host folder of the directory named by parts[0..count).
  std::string HostDirectory(const DosPath& path, std::size_t count, const char* place) const;
  // Host path of the file named by path: its folder must exist; the final name is looked up
  // ignoring case. With Want::Create a missing file gets its upper-case name.
  std::string HostFile(const DosPath& path, Want want, const char* place) const;
  std::optional<std::string> FindEntry(const std::string& hostDir, std::string_view dosName) const;
  void Open(std::string_view name, int n, int kind, const char* place);
  void CountOperation(const char* place);

  std::map<char, Drive> drives_;
  std::map<char, std::vector<std::string>> currentDirs_;
  char currentDrive_ = 'C';
  std::map<int, std::unique_ptr<OpenFile>> files_;
  std::vector<std::string> found_;
  std::size_t foundNext_ = 0;
  int operations_ = 0;
  int failAt_ = 0;
  int failError_ = 0;
  bool namedTemporaries_ = false;
  bool dataFollowsCurrent_ = true;  // no data folder: the data files are the current directory's
};

}  // namespace kubrant::platform

// DOS files on real host folders made by each test.
#include "kubrant/toolkit/platform/dos_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/errors.h"
#include "tests/support/host_files.h"
#include "tests/support/tmpfs_mount.h"

namespace kubrant::platform {
namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the trailing X characters in place, so the pattern has to be a writable string.
// ASSERT macros cannot be used in a function that returns a value, so a failure is recorded
// without stopping and the unreplaced pattern is still returned. The caller owns the folder and
// has to remove it.
fs::path MakeTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "kubrant-files-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
  return pattern;
}

using support::ReadHostFile;
using support::WriteHostFile;
using support::ErrorOf;
using support::TmpfsMount;

// Runs one search to its end. FindNext takes no pattern, so the search position lives inside
// files, and an empty name marks the end. A pattern without matches gives an empty list, while an
// error from FindFirst passes through to the caller.
std::vector<std::string> ListAll(DosFiles& files, const std::string& pattern) {
  std::vector<std::string> names;
  for (std::string name = files.FindFirst(pattern); !name.empty(); name = files.FindNext()) {
    names.push_back(name);
  }
  return names;
}

// Makes a new host folder the C: drive of each test. The DosFiles object is built at the first
// Files() call, so a test can first lay out host files and add drives to settings_.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempFolder();
    settings_.drives['C'] = root_.string();
  }
  void TearDown() override {
    // The DosFiles object goes first, so that it does not outlive the folder it works on.
    files_.reset();
    // With an error_code, remove_all reports a failure instead of throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // Later calls return the same object, so open files, current directories and a running search
  // carry over from step to step. Drives have to be in settings_ before the first call.
  DosFiles& Files() {
    if (!files_) files_ = std::make_unique<DosFiles>(settings_);
    return *files_;
  }

  fs::path root_;
  HostSettings settings_;
  std::unique_ptr<DosFiles> files_;
};

TEST_F(DosFilesTest, NamesResolveIgnoringCaseAndNewFilesAreUpperCase) {
  WriteHostFile(root_ / "Models" / "Robot.kbr", "robot");
  WriteHostFile(root_ / "old.txt", "old");
  DosFiles& files = Files();

  files.OpenInput("C:\\MODELS\\ROBOT.KBR", 1);
  EXPECT_EQ(files.ReadLine(1), "robot");
  files.Close(1);

  // A relative change in a different case from the host's "Models". The steps below that give a
  // bare name work in this folder.
  files.ChangeDirectory("models");
  EXPECT_EQ(files.CurrentDirectory(), "C:\\MODELS");
  EXPECT_EQ(files.FindFirst("robot.KBR"), "ROBOT.KBR");

  files.OpenOutput("new.txt", 1);
  files.WriteBytes(1, "n");
  files.Close(1);
  // The new name is stored in upper case, while the existing folder keeps its host spelling.
  EXPECT_EQ(ReadHostFile(root_ / "Models" / "NEW.TXT"), "n");

  // An existing file is written where it is, under its host name; no twin appears.
  files.OpenOutput("\\OLD.TXT", 2);
  files.WriteBytes(2, "new");
  files.Close(2);
  EXPECT_EQ(ReadHostFile(root_ / "old.txt"), "new");
  EXPECT_FALSE(fs::exists(root_ / "OLD.TXT"));
}

// The files are made unsorted and in mixed case, so the order and case expected below come from
// the search. Three names do not fit 8.3 and must not show up: "longfilename" is over eight
// characters, "two.dots.kbr" has two dots, and "kbrx" is a four-character extension.
TEST_F(DosFilesTest, DirectorySearchListsNormal83FilesSortedAndUpperCase) {
  for (const char* name : {"b.kbr", "A.KBR", "c.dat", "longfilename.kbr", "AB.KBR", "NOEXT",
                           "two.dots.kbr", "x.kbrx"}) {
    WriteHostFile(root_ / name, "x");
  }
  fs::create_directories(root_ / "SUB.KBR");  // a folder is not a normal file
  fs::create_directories(root_ / "SUB2");
  WriteHostFile(root_ / "SUB2" / "IN.KBR", "x");
  DosFiles& files = Files();

  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // Results are bare names even when the pattern has a drive or folder: "SUB2\*.KBR" gives
  // "IN.KBR".
  const std::vector<Case> cases = {
      {"*.KBR", {"A.KBR", "AB.KBR", "B.KBR"}},
      {"*.kbr", {"A.KBR", "AB.KBR", "B.KBR"}},
      {"A?.KBR", {"A.KBR", "AB.KBR"}},  // "?" also matches nothing at a field's end
      {"?.KBR", {"A.KBR", "B.KBR"}},
      {"*", {"NOEXT"}},  // no extension given: only names without one
      {"*.*", {"A.KBR", "AB.KBR", "B.KBR", "C.DAT", "NOEXT"}},
      {"C.DAT", {"C.DAT"}},
      {"*.D*", {"C.DAT"}},
      {"A*X.KBR", {"A.KBR", "AB.KBR"}},  // characters after "*" in a field do not count
      {"Z*.*", {}},
      {"SUB2\\*.KBR", {"IN.KBR"}},
      {"C:\\SUB2\\IN.KBR", {"IN.KBR"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListAll(files, c.pattern), c.names) << c.pattern;
  }
  // The last search in the loop has already run out; asking again gives the empty name once more.
  EXPECT_EQ(files.FindNext(), "");
  // A missing folder is an error, unlike a pattern such as "Z*.*" that merely matches nothing.
  EXPECT_EQ(ErrorOf([&] { files.FindFirst("NODIR\\*.KBR"); }), kErrorPathNotFound);
}

// Tries two ways out of the drive's folder: climbing with ".." and following symbolic links on the
// host.
TEST_F(DosFilesTest, PathsNeverLeaveTheDrivesFolder) {
  fs::create_directories(root_ / "SUB");
  const fs::path outside = MakeTempFolder();
  WriteHostFile(outside / "SECRET.TXT", "secret");
  fs::create_directory_symlink(outside, root_ / "OUT");
  fs::create_symlink(outside / "SECRET.TXT", root_ / "LINK.TXT");
  DosFiles& files = Files();

  EXPECT_EQ(ErrorOf([&] { files.OpenInput("..\\X.TXT", 1); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files.ChangeDirectory("\\.."); }), kErrorPathNotFound);
  // SUB goes down one level, the first ".." returns to the root, and the second would pass it.
  EXPECT_EQ(ErrorOf([&] { files.ChangeDirectory("SUB\\..\\.."); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files.OpenOutput("C:\\SUB\\..\\..\\EVIL.TXT", 1); }), kErrorPathNotFound);
  // Links count as absent: one to a folder gives the missing path error, one to a file the missing
  // file error.
  EXPECT_EQ(ErrorOf([&] { files.ChangeDirectory("OUT"); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files.OpenInput("LINK.TXT", 1); }), kErrorFileNotFound);
  EXPECT_EQ(ErrorOf([&] { files.OpenOutput("a/../../EVIL.TXT", 1); }), kErrorPathNotFound);
  // The search hides LINK.TXT as well.
  EXPECT_TRUE(ListAll(files, "*.TXT").empty());
  // "C:\SUB\..\..\EVIL.TXT", followed literally from root_, would end up here.
  EXPECT_FALSE(fs::exists(root_.parent_path() / "EVIL.TXT"));
  // The refused directory changes above left the current directory alone.
  EXPECT_EQ(files.CurrentDirectory(), "C:\\");

  // Going up inside the drive is fine.
  files.ChangeDirectory("SUB\\..\\SUB");
  EXPECT_EQ(files.CurrentDirectory(), "C:\\SUB");
  files.ChangeDirectory("..");
  EXPECT_EQ(files.CurrentDirectory(), "C:\\");
  // This folder is not under root_, so TearDown would leave it behind.
  fs::remove_all(outside);
}

TEST_F(DosFilesTest, MissingThingsGiveTheirErrors) {
  // D: is configured but its folder does not exist, which gives "not ready". Q: is not configured,
  // which gives "invalid argument".
  settings_.drives['D'] = (root_ / "not-mounted").string();
  fs::create_directories(root_ / "SUB");
  DosFiles& files = Files();
  EXPECT_EQ(ErrorOf([&] { files.OpenInput("NOPE.TXT", 1); }), kErrorFileNotFound);
  // OpenByteFile creates a missing file, so the error here comes from the missing folder.
  EXPECT_EQ(ErrorOf([&] { files.OpenByteFile("NODIR\\X.TXT", 1); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files.ChangeDirectory("NODIR"); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files.ChangeDirectory(""); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files.ChangeDrive("Q:"); }), kErrorInvalidArgument);
  EXPECT_EQ(ErrorOf([&] { files.OpenInput("Q:\\X.TXT", 1); }), kErrorInvalidArgument);
  EXPECT_EQ(ErrorOf([&] { files.ChangeDrive("D:"); }), kErrorNotReady);
  EXPECT_EQ(ErrorOf([&] { files.DeleteFile("NOPE.TXT"); }), kErrorFileNotFound);
  EXPECT_EQ(ErrorOf([&] { files.OpenOutput("TOOLONGNAME.TXT", 1); }), kErrorBadFileName);
  EXPECT_EQ(ErrorOf([&] { files.OpenOutput("BAD*.TXT", 1); }), kErrorBadFileName);
  EXPECT_EQ(ErrorOf([&] { files.OpenInput("SUB", 1); }), kErrorWriteProtected);
  EXPECT_EQ(ErrorOf([&] { files.OpenByteFile("", 1); }), kErrorBadFileName);
  // Nothing follows the last backslash, so there is no file name to create.
  EXPECT_EQ(ErrorOf([&] { files.OpenOutput("SUB\\", 1); }), kErrorBadFileName);
  // Patterns without a name part find nothing instead of raising an error.
  EXPECT_EQ(files.FindFirst(""), "");
  EXPECT_EQ(files.FindFirst("C:\\"), "");
  EXPECT_EQ(files.CurrentDirectory(), "C:\\");
  // Number 1 was used for the failed opens above; a failed open must leave its number free.
  EXPECT_FALSE(files.IsOpen(1));
}

TEST_F(DosFilesTest, EachDriveKeepsItsOwnDirectory) {
  const fs::path second = MakeTempFolder();
  fs::create_directories(second / "Work");
  fs::create_directories(root_ / "MODELS");
  settings_.drives['D'] = second.string();
  DosFiles& files = Files();
  files.ChangeDirectory("\\MODELS");
  files.ChangeDirectory("D:\\WORK");  // another drive's directory; the drive stays C:
  EXPECT_EQ(files.CurrentDirectory(), "C:\\MODELS");
  // The drive letter is accepted in lower case and without its colon.
  files.ChangeDrive("d");
  EXPECT_EQ(files.CurrentDirectory(), "D:\\WORK");
  files.ChangeDrive("C:");
  EXPECT_EQ(files.CurrentDirectory(), "C:\\MODELS");
  fs::remove_all(second);
}

TEST_F(DosFilesTest, StartsInTheDirectoryTheProgramWasStartedFrom) {
  fs::create_directories(root_ / "Models" / "Cars");
  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process, and DosFiles has to pick it up while being
  // constructed. It is restored right after that, because TearDown deletes this folder and later
  // tests would otherwise run in a directory that is gone.
  fs::current_path(root_ / "Models" / "Cars");
  DosFiles files(settings_);
  fs::current_path(before);
  EXPECT_EQ(files.CurrentDirectory(), "C:\\MODELS\\CARS");
}

// A blank ends a number field but not a string field: "5 6" is two numbers, while "BR2 E3" is one
// string. -2.5E1 reads as -25, and &H1F is hexadecimal, 1 * 16 + 15 = 31.
TEST_F(DosFilesTest, FieldReadsSplitAtCommasBlanksAndLineEnds) {
  WriteHostFile(root_ / "DATA.TXT",
                "  1,2, 3\r\n\"U4,R4\",5 6\r\nBR2 E3  ,7\r\n-2.5E1\n,\r\n\"\"  ,&H1F\r\n");
  DosFiles& files = Files();
  files.OpenInput("DATA.TXT", 1);
  EXPECT_EQ(files.ReadNumberField(1), 1);
  EXPECT_EQ(files.ReadNumberField(1), 2);
  EXPECT_EQ(files.ReadNumberField(1), 3);
  EXPECT_EQ(files.ReadStringField(1), "U4,R4");  // a quoted field may hold commas
  EXPECT_EQ(files.ReadNumberField(1), 5);
  EXPECT_EQ(files.ReadNumberField(1), 6);
  EXPECT_EQ(files.ReadStringField(1), "BR2 E3");  // blanks inside kept, trailing ones not
  EXPECT_EQ(files.ReadNumberField(1), 7);
  EXPECT_EQ(files.ReadNumberField(1), -25);
  EXPECT_EQ(files.ReadNumberField(1), 0);  // nothing before the comma
  // The blanks and the comma after the closing quote belong to this field, so the next read starts
  // at &H1F.
  EXPECT_EQ(files.ReadStringField(1), "");
  EXPECT_EQ(files.ReadNumberField(1), 31);
  // Reading the last field also takes its line end, so no empty field is left over.
  EXPECT_TRUE(files.AtEnd(1));
  EXPECT_EQ(ErrorOf([&] { files.ReadNumberField(1); }), kErrorInputPastEnd);
  EXPECT_EQ(ErrorOf([&] { files.ReadStringField(1); }), kErrorInputPastEnd);
  files.Close(1);

  WriteHostFile(root_ / "BAD.TXT", "12,abc,3");
  files.OpenInput("BAD.TXT", 2);
  EXPECT_EQ(files.ReadNumberField(2), 12);
  EXPECT_EQ(ErrorOf([&] { files.ReadNumberField(2); }), kErrorTypeMismatch);
  files.Close(2);
}

TEST_F(DosFilesTest, LinesEndAtCrLfLfOrCrAndTextEndsAtCtrlZ) {
  WriteHostFile(root_ / "DOC.TXT", "one\r\ntwo\nthree\rA\tB\r\n\r\nlast");
  WriteHostFile(root_ / "DOSEND.TXT", std::string("a\r\n\x1A junk", 10));
  DosFiles& files = Files();
  files.OpenInput("DOC.TXT", 1);
  std::vector<std::string> lines;
  while (!files.AtEnd(1)) lines.push_back(files.ReadLine(1));
  // A lone CR ends "three", CR LF twice in a row gives one empty line, and "last" counts although
  // no line end follows it.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "A\tB", "", "last"}));
  EXPECT_EQ(ErrorOf([&] { files.ReadLine(1); }), kErrorInputPastEnd);
  files.Close(1);

  files.OpenInput("DOSEND.TXT", 1);
  EXPECT_EQ(files.ReadLine(1), "a");
  // Ctrl-Z ends the text, although bytes still follow it in the file.
  EXPECT_TRUE(files.AtEnd(1));
  files.Close(1);
}

TEST_F(DosFilesTest, LongFilesReadWholeAcrossBufferBoundaries) {
  std::string text;
  // 228,890 bytes in all, with lines of varying length so that line ends fall at shifting offsets.
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\r\n";
  std::string bytes(200000, '\0');
  // i * 7 alone would repeat after 256 bytes. Adding i / 251 changes the value by 1 or 2 over that
  // distance, so a block that is repeated or misplaced shows up. Byte 150 is 1050 mod 256 = 26,
  // which is Ctrl-Z: byte reads must not stop there as text reads do.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  WriteHostFile(root_ / "LONG.DOC", text);
  WriteHostFile(root_ / "LONG.DT1", bytes);
  DosFiles& files = Files();

  files.OpenInput("LONG.DOC", 1);
  int count = 0;
  while (!files.AtEnd(1)) {
    // ASSERT stops at the first wrong line instead of reporting thousands that follow from it.
    ASSERT_EQ(files.ReadLine(1), "line " + std::to_string(count));
    ++count;
  }
  EXPECT_EQ(count, 20000);
  files.Close(1);

  files.OpenByteFile("LONG.DT1", 1);
  std::string back = files.ReadBytes(1, 32004);
  back += files.ReadBytes(1, 4356);
  while (back.size() < bytes.size()) {
    // After the two large reads 163,640 bytes remain: 54,546 reads of three and a last one of two.
    // The minimum is needed because a read beyond the end is an error, not a short result.
    back += files.ReadBytes(
        1, static_cast<std::int64_t>(std::min<std::size_t>(3, bytes.size() - back.size())));
  }
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(ErrorOf([&] { files.ReadBytes(1, 1); }), kErrorInputPastEnd);
  files.Close(1);
}

TEST_F(DosFilesTest, ByteFilesReadWriteSeekAndCreate) {
  DosFiles& files = Files();
  files.OpenByteFile("MODEL.KBR", 1);  // created when missing
  EXPECT_TRUE(fs::exists(root_ / "MODEL.KBR"));
  EXPECT_EQ(files.FileLength(1), 0);
  EXPECT_TRUE(files.AtEnd(1));
  // The length is given because the literal holds zero bytes, which would otherwise end the string
  // early.
  files.WriteBytes(1, std::string("\x02\x00\x00\x03", 4));
  files.WriteBytes(1, std::string(4, '\0'));
  EXPECT_EQ(files.FileLength(1), 8);
  // Offsets count from 0, so the bytes read are the third and fourth written, 00 and 03.
  files.Seek(1, 2);
  EXPECT_EQ(files.ReadBytes(1, 2), std::string("\x00\x03", 2));
  files.Seek(1, 0);
  // Overwrites the first byte in place; the file still has 8 bytes after closing.
  files.WriteBytes(1, "\x01");
  files.Seek(1, 0);
  EXPECT_EQ(files.ReadBytes(1, 1), "\x01");  // the read sees the write before it
  // Seven bytes are left, and asking for 100 fails instead of returning those seven.
  EXPECT_EQ(ErrorOf([&] { files.ReadBytes(1, 100); }), kErrorInputPastEnd);
  EXPECT_EQ(ErrorOf([&] { files.Seek(1, -1); }), kErrorInvalidArgument);
  files.Close(1);
  EXPECT_EQ(fs::file_size(root_ / "MODEL.KBR"), 8u);

  files.DeleteFile("model.kbr");
  EXPECT_FALSE(fs::exists(root_ / "MODEL.KBR"));
}

// Numbers start at 1. A number in use cannot be opened again, and a file that is open cannot be
// deleted.
TEST_F(DosFilesTest, FileNumbers) {
  WriteHostFile(root_ / "A.TXT", "a");
  DosFiles& files = Files();
  EXPECT_EQ(files.FreeFileNumber(), 1);
  files.OpenInput("A.TXT", 1);
  EXPECT_EQ(files.FreeFileNumber(), 2);
  EXPECT_EQ(ErrorOf([&] { files.OpenInput("A.TXT", 1); }), kErrorFileAlreadyOpen);
  EXPECT_EQ(ErrorOf([&] { files.OpenInput("A.TXT", 0); }), kErrorBadFileNumber);
  EXPECT_EQ(ErrorOf([&] { files.ReadLine(3); }), kErrorBadFileNumber);
  EXPECT_EQ(ErrorOf([&] { files.WriteBytes(1, "x"); }), kErrorBadFileMode);
  EXPECT_EQ(ErrorOf([&] { files.DeleteFile("A.TXT"); }), kErrorFileAlreadyOpen);
  files.OpenOutput("B.TXT", 2);
  EXPECT_EQ(ErrorOf([&] { files.ReadLine(2); }), kErrorBadFileMode);
  files.CloseAll();
  EXPECT_FALSE(files.IsOpen(1));
  EXPECT_FALSE(files.IsOpen(2));
  // Closing a number that is not open is an error, even right after CloseAll.
  EXPECT_EQ(ErrorOf([&] { files.Close(1); }), kErrorBadFileNumber);
}

TEST_F(DosFilesTest, RenameReplacesTheTargetInOneStep) {
  WriteHostFile(root_ / "ROBOT.KBR", "old model");
  DosFiles& files = Files();
  files.OpenOutput("ROBOT.$$$", 1);
  files.WriteBytes(1, "new model");
  files.Close(1);
  // The lower-case target has to find the existing ROBOT.KBR and replace it, not create a second
  // file beside it.
  files.RenameFile("ROBOT.$$$", "robot.kbr");
  EXPECT_EQ(ReadHostFile(root_ / "ROBOT.KBR"), "new model");
  EXPECT_FALSE(fs::exists(root_ / "ROBOT.$$$"));
  EXPECT_EQ(ErrorOf([&] { files.RenameFile("NONE.$$$", "ROBOT.KBR"); }), kErrorFileNotFound);
  // A rename whose source is missing must leave the target untouched.
  EXPECT_EQ(ReadHostFile(root_ / "ROBOT.KBR"), "new model");
}

TEST_F(DosFilesTest, ReadOnlyFilesystemGivesWriteProtected) {
  const fs::path disk = root_ / "DISK";
  TmpfsMount mount(disk, "size=1m");
  // Written before the disk becomes read-only, since afterwards it could not be created.
  WriteHostFile(disk / "MODEL.KBR", std::string("\x02\x00\x00\x03\x00\x00\x00\x00", 8));
  if (mount.Mounted()) {
    ASSERT_TRUE(mount.MakeReadOnly()) << std::strerror(errno);
  } else if (::geteuid() != 0) {
    // Without mounting, file modes do it, for a user they bind.
    fs::permissions(disk / "MODEL.KBR", fs::perms::owner_read);
    // Without write permission on the folder, creating, deleting and renaming fail; the execute
    // permission is kept so that the files in it can still be reached.
    fs::permissions(disk, fs::perms::owner_read | fs::perms::owner_exec);
  } else {
    GTEST_SKIP() << "cannot mount a tmpfs here (" << mount.Why()
                 << ") and file modes do not bind root";
  }
  DosFiles& files = Files();
  files.ChangeDirectory("\\DISK");

  // An existing file opens for reading only; writing to it is refused.
  files.OpenByteFile("MODEL.KBR", 1);
  EXPECT_EQ(files.FileLength(1), 8);
  EXPECT_EQ(files.ReadBytes(1, 1), "\x02");
  EXPECT_EQ(ErrorOf([&] { files.WriteBytes(1, "x"); }), kErrorWriteProtected);
  files.Close(1);

  EXPECT_EQ(ErrorOf([&] { files.OpenByteFile("NEW.KBR", 1); }), kErrorWriteProtected);
  EXPECT_EQ(ErrorOf([&] { files.OpenOutput("MODEL.KBR", 1); }), kErrorWriteProtected);
  EXPECT_EQ(ErrorOf([&] { files.DeleteFile("MODEL.KBR"); }), kErrorWriteProtected);
  EXPECT_EQ(ErrorOf([&] { files.RenameFile("MODEL.KBR", "OTHER.KBR"); }), kErrorWriteProtected);
  EXPECT_FALSE(files.IsOpen(1));
  // TearDown needs write permission on the folder to delete what is in it.
  if (!mount.Mounted()) fs::permissions(disk, fs::perms::owner_all);
}

TEST_F(DosFilesTest, FullFilesystemGivesDiskFull) {
  const fs::path disk = root_ / "DISK";
  // 100 chunks of 1000 bytes are 100,000 bytes, far more than the 16,384 the disk can hold.
  TmpfsMount mount(disk, "size=16k");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << mount.Why() << ")";
  DosFiles& files = Files();
  files.ChangeDirectory("\\DISK");
  const std::string chunk(1000, 'x');

  // Output is buffered: the full disk shows at the latest when the file is closed.
  files.OpenOutput("BIG.TXT", 1);
  // The writes and the close share one lambda because the error may come from either.
  const int error = ErrorOf([&] {
    for (int i = 0; i < 100; ++i) files.WriteBytes(1, chunk);
    files.Close(1);
  });
  EXPECT_EQ(error, kErrorDiskFull);
  EXPECT_EQ(ErrorOf([&] { files.CloseAll(); }), 0);  // nothing stays open after the failure
  EXPECT_FALSE(files.IsOpen(1));
  // Frees the space for the second half of the test; it also needs the file to be closed by now,
  // as an open one cannot be deleted.
  files.DeleteFile("BIG.TXT");

  files.OpenByteFile("BIG.KBR", 2);
  // Unlike the buffered output above, a byte file has to report the full disk from WriteBytes
  // itself, so Close stays outside. The failed write leaves number 2 open, and it is closed
  // normally.
  EXPECT_EQ(ErrorOf([&] {
              for (int i = 0; i < 100; ++i) files.WriteBytes(2, chunk);
            }),
            kErrorDiskFull);
  files.Close(2);
}

// A name is one to eight characters, optionally followed by a dot and one to three more. "A."
// fails because a dot needs an extension after it.
TEST(DosNames, EightThreeAndPatterns) {
  EXPECT_TRUE(IsDosName("KUBRANT.DT1"));
  EXPECT_TRUE(IsDosName("robot.kbr"));
  EXPECT_TRUE(IsDosName("A"));
  EXPECT_TRUE(IsDosName("$$~1.$$$"));
  EXPECT_FALSE(IsDosName("NINECHARS.TXT"));
  EXPECT_FALSE(IsDosName("A.TEXT"));
  EXPECT_FALSE(IsDosName(".HIDDEN"));
  EXPECT_FALSE(IsDosName("A.B.C"));
  EXPECT_FALSE(IsDosName("A."));
  EXPECT_FALSE(IsDosName("WITH SP.TXT"));
  EXPECT_FALSE(IsDosName("A+B.TXT"));
  EXPECT_FALSE(IsDosName(""));
  EXPECT_TRUE(MatchesDosPattern("ROBOT.KBR", "*.KBR"));
  EXPECT_FALSE(MatchesDosPattern("ROBOT.KBR", "*"));
  EXPECT_TRUE(MatchesDosPattern("ROBOT", "*"));
  EXPECT_TRUE(MatchesDosPattern("ROBOT.KBR", "R?B?T.K?R"));
  // "R?B" covers three characters and cannot match the five of "ROBOT"; a "*" would be needed to
  // take the rest.
  EXPECT_FALSE(MatchesDosPattern("ROBOT.KBR", "R?B.KBR"));
  EXPECT_TRUE(IsPrinterDevice("LPT1:"));
  EXPECT_TRUE(IsPrinterDevice("prn"));
  // The colon and the case of a device name do not matter, but an extension makes it an ordinary
  // file name.
  EXPECT_FALSE(IsPrinterDevice("LPT1.TXT"));
}

// Different host causes can share one number: a denied permission and a read-only file system both
// count as write protected, and a used-up quota counts as a full disk.
TEST(HostErrors, MapToThePlatformsNumbers) {
  EXPECT_EQ(MapHostError(ENOENT), kErrorFileNotFound);
  EXPECT_EQ(MapHostError(ENOTDIR), kErrorPathNotFound);
  EXPECT_EQ(MapHostError(EACCES), kErrorWriteProtected);
  EXPECT_EQ(MapHostError(EROFS), kErrorWriteProtected);
  EXPECT_EQ(MapHostError(ENOSPC), kErrorDiskFull);
  EXPECT_EQ(MapHostError(EDQUOT), kErrorDiskFull);
  EXPECT_EQ(MapHostError(EIO), kErrorMediaError);
  EXPECT_EQ(MapHostError(ENXIO), kErrorNotReady);
}

}  // namespace
}  // namespace kubrant::platform

// The "LPT1:" device: exact bytes to a numbered file, a named file or a command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "kubrant/toolkit/platform/dos_files.h"
#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"
#include "tests/support/host_files.h"

namespace kubrant::platform {
namespace {

namespace fs = std::filesystem;

using support::QuietFrontend;

using support::ReadHostFile;
using support::ErrorOf;

// Every byte value, as graphics data carries them.
std::string AllBytes() {
  // All 256 values come first, among them NUL, line ends and 0x1A, which a text path might change
  // or stop at. The tail is an escape sequence whose \xc0\x03 is 960, low byte first, matching the
  // 960 bytes of 0xff after it.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes +
         "\x1b"
         "L\xc0\x03" +
         std::string(960, '\xff');
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so it needs a writable string, and root_
    // is set only after the call. Each test thus has its own drive C:.
    std::string pattern = (fs::temp_directory_path() / "kubrant-print-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    root_ = pattern;
    settings_.drives['C'] = root_.string();
  }
  void TearDown() override {
    // The Platform goes first, so that it is finished with the folder before the folder is
    // removed. The error code overload keeps a failed cleanup from throwing.
    platform_.reset();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // The settings are handed over here, so a test changes settings_ before it calls Make. A second
  // call replaces the Platform, and references from the first call are then dangling.
  Platform& Make() {
    platform_ = std::make_unique<Platform>(frontend_, settings_);
    return *platform_;
  }
  void Print(Platform& p, const std::string& bytes) {
    // At 255 no line ends are inserted; with a smaller width the long run of 0xff in AllBytes
    // would be broken up and the comparison with the file would fail.
    p.SetPrinterLineWidth(255);
    p.OpenOutput("LPT1:", 1);
    p.WriteText(1, bytes);
    p.Close(1);
  }

  fs::path root_;
  HostSettings settings_;
  QuietFrontend frontend_;
  // Declared after frontend_ so that it is destroyed before the frontend it was built on.
  std::unique_ptr<Platform> platform_;
};

TEST_F(PrinterTest, EachPrintIsANewNumberedFileInTheCurrentFolder) {
  fs::create_directories(root_ / "MODELS");
  // The existing name is in small letters, so the search for the highest number must ignore case
  // to go on with 008. The temporary stream is closed at the end of this statement, before
  // anything is printed.
  std::ofstream(root_ / "MODELS" / "print007.prn") << "earlier";
  Platform& p = Make();
  p.ChangeDirectory("\\MODELS");
  Print(p, AllBytes());
  Print(p, "second");
  EXPECT_EQ(ReadHostFile(root_ / "MODELS" / "PRINT008.PRN"), AllBytes());
  EXPECT_EQ(ReadHostFile(root_ / "MODELS" / "PRINT009.PRN"), "second");
  EXPECT_EQ(ReadHostFile(root_ / "MODELS" / "print007.prn"), "earlier");
}

TEST_F(PrinterTest, LineWidthBelow255InsertsLineEnds) {
  Platform& p = Make();
  p.OpenOutput("LPT1:", 1);  // the device starts at 80 columns
  p.WriteText(1, std::string(85, 'x'));
  p.Close(1);
  EXPECT_EQ(ReadHostFile(root_ / "PRINT001.PRN"), std::string(80, 'x') + "\r\n" + "xxxxx");

  p.SetPrinterLineWidth(10);
  p.OpenOutput("LPT1:", 1);
  p.WriteText(1, "ABCDEFGHIJKLMNO\r\nXY");
  // The column carries over between writes: XY has used two of the ten places, so eight characters
  // fit before the break and 89A follows it. The line end inside the first text had set the column
  // back to zero.
  p.WriteText(1, "0123456789A");
  p.Close(1);
  EXPECT_EQ(ReadHostFile(root_ / "PRINT002.PRN"), "ABCDEFGHIJ\r\nKLMNO\r\nXY01234567\r\n89A");
  EXPECT_EQ(ErrorOf([&] { p.SetPrinterLineWidth(0); }), kErrorInvalidArgument);
  EXPECT_EQ(ErrorOf([&] { p.SetPrinterLineWidth(256); }), kErrorInvalidArgument);
}

TEST_F(PrinterTest, ANamedFileCollectsPrintsOneAfterAnother) {
  settings_.printer = (root_ / "printer.out").string();
  Platform& p = Make();
  Print(p, "one");
  Print(p, AllBytes());
  EXPECT_EQ(ReadHostFile(root_ / "printer.out"), "one" + AllBytes());
}

TEST_F(PrinterTest, ACommandGetsTheBytesOnItsInputAndNothingElse) {
  // The printed bytes hold shell syntax; they must reach the command as data only.
  const std::string bytes = AllBytes() + "'; touch INJECTED; $(touch INJECTED2) `touch X`\n";
  // The leading bar marks a command, and the rest is shell text; the quotes keep the path one
  // word.
  settings_.printer = "|cat > '" + (root_ / "piped.out").string() + "'";
  Platform& p = Make();
  Print(p, bytes);
  EXPECT_EQ(ReadHostFile(root_ / "piped.out"), bytes);
  EXPECT_FALSE(fs::exists(root_ / "INJECTED"));
  // A relative name is looked up in the test's own working folder, where a command started from
  // here would most likely have left its file.
  EXPECT_FALSE(fs::exists("INJECTED"));
  EXPECT_FALSE(fs::exists("INJECTED2"));
}

TEST_F(PrinterTest, ADestinationThatFailsIsPrinterError) {
  settings_.printer = "|exit 3";
  {
    Platform& p = Make();
    p.OpenOutput("LPT1:", 1);
    // A command's exit status is known only once it has ended, so the error comes from Close and
    // not from OpenOutput. The file number is given up all the same.
    EXPECT_EQ(ErrorOf([&] { p.Close(1); }), kErrorPrinter);  // the command failed
    EXPECT_FALSE(p.Files().IsOpen(1));
  }
  settings_.printer = "|true";  // ends without reading: writing must fail, not kill us
  {
    Platform& p = Make();
    p.OpenOutput("LPT1:", 1);
    const int error = ErrorOf([&] {
      // This is 4 MiB, more than a pipe normally buffers, so the writes cannot all succeed without
      // a reader. Which write notices, or whether Close does, depends on timing, so all of them
      // stand inside one ErrorOf.
      for (int i = 0; i < 64; ++i) p.WriteText(1, std::string(64 * 1024, 'x'));
      p.Close(1);
    });
    EXPECT_EQ(error, kErrorPrinter);
    // If a write failed, Close was never reached and the file may still be open. Whatever this
    // second attempt reports is ignored.
    ErrorOf([&] { p.CloseAll(); });
  }
  settings_.printer = (root_ / "no" / "such" / "folder" / "printer.out").string();
  {
    Platform& p = Make();
    EXPECT_EQ(ErrorOf([&] { p.OpenOutput("LPT1:", 1); }), kErrorPrinter);
    EXPECT_FALSE(p.Files().IsOpen(1));
    // A failed open must not use up the number.
    EXPECT_EQ(p.FreeFileNumber(), 1);
  }
}

}  // namespace
}  // namespace kubrant::platform

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/scratch_folder.h"
#include "write/attribute.h"
#include "write/error_tones.h"
#include "write/listing.h"
#include "write/printer.h"

namespace write_tool {
namespace {

TEST(MapAttribute, PcColoursBecomeTerminalColours) {
  struct Case {
    int attribute;
    TerminalColours expected;
  };
  const std::vector<Case> cases = {
      {0x07, {7, 0, false}},   // light grey on black
      {0x1E, {11, 4, false}},  // yellow on blue
      {0x70, {0, 7, false}},   // black on light grey
      {0x0F, {15, 0, false}},
      {0x41, {4, 1, false}},   // blue on red: the two swap places
      {0x36, {3, 6, false}},   // brown on cyan
      {0x5D, {13, 5, false}},  // light magenta on magenta keep theirs
      {0x2C, {9, 2, false}},   // light red on green
      {0xC9, {12, 1, true}},   // blink, light blue on red
      {0xFF, {15, 7, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(MapAttribute(c.attribute), c.expected) << c.attribute;
}

std::vector<ListingLine> ReadAll(const std::string& contents) {
  std::istringstream in(contents);
  LineReader reader(&in);
  std::vector<ListingLine> lines;
  while (auto line = reader.Next()) lines.push_back(*line);
  return lines;
}

TEST(LineReader, LinesCarriageReturnsAndCtrlZ) {
  const std::vector<ListingLine> lines = ReadAll("one\r\ntwo\n\nthr\ree\x1Anot read\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].raw, "one\n");
  EXPECT_EQ(lines[0].cells, U"one");
  EXPECT_EQ(lines[1].raw, "two\n");
  EXPECT_EQ(lines[2].raw, "\n");
  EXPECT_EQ(lines[2].cells, U"");
  EXPECT_EQ(lines[3].raw, "three");
  EXPECT_EQ(lines[3].cells, U"three");
}

TEST(LineReader, LongLinesGoOnInTheNextLine) {
  const std::string x79(79, 'x');
  std::vector<ListingLine> lines = ReadAll(x79 + "yz\n" + x79 + "\r\n" + x79);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].raw, x79);  // continued: no line end of its own
  EXPECT_EQ(lines[1].raw, "yz\n");
  // A line of exactly 79 characters keeps its line end and adds no empty line.
  EXPECT_EQ(lines[2].raw, x79 + "\n");
  EXPECT_EQ(lines[3].raw, x79);

  // A byte is a character: what would be UTF-8 is three cells, not one.
  std::string blocks;
  for (int i = 0; i < 27; ++i) blocks += "\xE2\x96\x88";
  lines = ReadAll(blocks);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].cells.size(), 79u);
  EXPECT_EQ(lines[0].cells.substr(0, 3), U"\u0393\u00FB\u00EA");
  EXPECT_EQ(lines[1].raw, "\x96\x88");
}

TEST(LineReader, TabsAndOtherControlBytesAreOneGlyphCellEach) {
  // The screen shows a tab as the PC's circle glyph, one cell, as a direct write did.
  const std::vector<ListingLine> lines = ReadAll("a\tb\n\t\x01" "c\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].cells, U"a\u25CBb");
  EXPECT_EQ(lines[0].raw, "a\tb\n");
  EXPECT_EQ(lines[1].cells, U"\u25CB\u263Ac");
  // A tab counts as one of the 79 characters.
  const std::vector<ListingLine> wide = ReadAll(std::string(78, 'w') + "\tz");
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0].cells.size(), 79u);
  EXPECT_EQ(wide[0].cells.back(), U'\u25CB');
  EXPECT_EQ(wide[1].cells, U"z");
}

TEST(LineReader, EmptyAndMissingFiles) {
  EXPECT_TRUE(ReadAll("").empty());
  EXPECT_TRUE(ReadAll("\x1A").empty());
  EXPECT_TRUE(ReadAll("\r\r").empty());
  LineReader missing(nullptr);
  EXPECT_FALSE(missing.Next().has_value());
}

TEST(LineReader, ReadsAcrossItsBuffer) {
  // Many lines, a line end and a carriage return landing on a buffer boundary somewhere.
  std::string contents;
  for (int i = 0; i < 40000; ++i) contents += "\xC3\xA9" + std::to_string(i) + "\r\n";
  const std::vector<ListingLine> lines = ReadAll(contents);
  ASSERT_EQ(lines.size(), 40000u);
  for (int i = 0; i < 40000; i += 997) EXPECT_EQ(lines[static_cast<std::size_t>(i)].raw, "\xC3\xA9" + std::to_string(i) + "\n");
}

TEST(ErrorTones, OneToThreeTonesOfTwelveTicksInAll) {
  ErrorTones tones(12345);
  std::set<std::size_t> counts;
  for (int i = 0; i < 300; ++i) {
    const std::vector<Tone> next = tones.Next();
    ASSERT_GE(next.size(), 1u);
    ASSERT_LE(next.size(), 3u);
    counts.insert(next.size());
    const int ticks = 12 / static_cast<int>(next.size());
    for (const Tone& tone : next) {
      EXPECT_EQ(tone.hertz % 110, 0);
      EXPECT_GE(tone.hertz, 110);
      EXPECT_LE(tone.hertz, 1100);
      EXPECT_EQ(tone.durationMs, static_cast<int>(ticks * kTickMs + 0.5));
    }
  }
  EXPECT_EQ(counts.size(), 3u);
}

using kubrant::support::ReadHostFile;

class PrinterTest : public ::testing::Test {
 protected:
  const kubrant::support::ScratchFolder scratch_{"write_printer"};
  const std::filesystem::path folder_ = scratch_.Path();
};

TEST_F(PrinterTest, FileDestinationCollectsEveryPage) {
  const std::string path = (folder_ / "lpt.out").string();
  ASSERT_TRUE(PrintLines({"a\n", "b"}, path, folder_));
  ASSERT_TRUE(PrintLines({"c\n"}, path, folder_));
  EXPECT_EQ(ReadHostFile(path), "a\nbc\n");
  EXPECT_FALSE(PrintLines({"x"}, (folder_ / "no" / "such" / "dir").string(), folder_));
}

TEST_F(PrinterTest, DefaultMakesANewNumberedFileAndNeverOverwrites) {
  std::ofstream(folder_ / "PRINT001.PRN") << "old";
  ASSERT_TRUE(PrintLines({"page one\n"}, std::nullopt, folder_));
  ASSERT_TRUE(PrintLines({"page two\n"}, std::nullopt, folder_));
  EXPECT_EQ(ReadHostFile(folder_ / "PRINT001.PRN"), "old");
  EXPECT_EQ(ReadHostFile(folder_ / "PRINT002.PRN"), "page one\n");
  EXPECT_EQ(ReadHostFile(folder_ / "PRINT003.PRN"), "page two\n");
}

TEST_F(PrinterTest, PipeDestinationAndItsFailures) {
  const std::string out = (folder_ / "piped.out").string();
  ASSERT_TRUE(PrintLines({"x\n", "y\n"}, "|cat > '" + out + "'", folder_));
  EXPECT_EQ(ReadHostFile(out), "x\ny\n");
  EXPECT_FALSE(PrintLines({"x\n"}, std::string("|exit 3"), folder_));
  // A command that reads nothing fails the print; it does not end the program.
  std::vector<std::string> big(20000, std::string(100, 'z') + "\n");
  EXPECT_FALSE(PrintLines(big, std::string("|true"), folder_));
}

}  // namespace
}  // namespace write_tool

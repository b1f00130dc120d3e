// The user's manual: the generator's limits (line count, width with tabs, code page) on small
// folders made by the test, and the shipped manual's form and contents.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tools/datagen/text/manual_file.h"
#include "tools/datagen/text/source_text.h"

namespace kubrant::datagen {
namespace {

const std::filesystem::path kManualSources =
    std::filesystem::path(KUBRANT_SOURCE_DIR) / "data" / "src" / "manual";

// A folder of manual sources that lives as long as the test.
using ManualFolder = support::ScratchFolder;

// The file and line a refusal names, as "name:line".
std::string Refusal(const ManualFolder& folder) {
  try {
    BuildManualLines(folder.Path());
  } catch (const SourceError& error) {
    return std::filesystem::path(error.file()).filename().string() + ":" +
           std::to_string(error.line());
  }
  return "accepted";
}

TEST(ManualGeneratorTest, JoinsTheSourcesInNameOrderWithCrLf) {
  ManualFolder folder;
  folder.Write("02-second.txt", "two\n");
  folder.Write("01-first.txt", "one\r\n\nend of one\n");
  folder.Write("notes.md", "not part of the manual\n");
  EXPECT_EQ(GenerateManualFile(folder.Path()), "one\r\n\r\nend of one\r\ntwo\r\n");
}

TEST(ManualGeneratorTest, ATabCountsFourColumns) {
  ManualFolder folder;
  folder.Write("a.txt", std::string(71, 'x') + "\t\n");  // 75 columns when shown
  EXPECT_EQ(Refusal(folder), "accepted");
  EXPECT_EQ(BuildManualLines(folder.Path())[0].back(), '\t');  // kept for the viewer to expand
  folder.Write("b.txt", "fine\n" + std::string(72, 'x') + "\t\n");  // 76
  EXPECT_EQ(Refusal(folder), "b.txt:2");
  EXPECT_EQ(ExpandManualTabs("a\tb"), "a    b");
}

TEST(ManualGeneratorTest, HoldsAtMostTheLinesTheViewerReads) {
  ManualFolder folder;
  std::string lines;
  for (std::size_t i = 0; i < kManualMaxLines - 1; ++i) lines += "line\n";
  folder.Write("a.txt", lines);
  folder.Write("b.txt", "last\n");
  EXPECT_EQ(Refusal(folder), "accepted");
  folder.Write("b.txt", "last\none too many\n");
  EXPECT_EQ(Refusal(folder), "b.txt:2");
}

TEST(ManualGeneratorTest, RefusesCharactersOutsideTheCodePage) {
  ManualFolder folder;
  folder.Write("a.txt", "box ═══ and 180°\nsmile \xE2\x98\xBA\n");  // the face is a control code
  EXPECT_EQ(Refusal(folder), "a.txt:2");
  folder.Write("a.txt", "box ═══\nthe \xE2\x80\x9Cquotes\xE2\x80\x9D\n");
  EXPECT_EQ(Refusal(folder), "a.txt:2");
}

TEST(ManualGeneratorTest, AFolderWithoutSourcesIsAnError) {
  ManualFolder folder;
  EXPECT_EQ(Refusal(folder), folder.Path().filename().string() + ":0");
}

class ShippedManualTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = GenerateManualFile(kManualSources);
    lines_ = BuildManualLines(kManualSources);
    for (const std::string& line : lines_) text_ += ExpandManualTabs(line) + "\n";
  }
  std::string image_;
  std::vector<std::string> lines_;
  std::string text_;
};

TEST_F(ShippedManualTest, FitsTheViewer) {
  EXPECT_GE(lines_.size(), 300u);
  EXPECT_LE(lines_.size(), kManualMaxLines);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    EXPECT_LE(ExpandManualTabs(lines_[i]).size(), kManualColumns) << "line " << i + 1;
  }
  // Every line ends in CR LF, and no other control byte but the tab occurs.
  std::size_t lineEnds = 0;
  for (std::size_t i = 0; i < image_.size(); ++i) {
    const auto byte = static_cast<unsigned char>(image_[i]);
    if (byte == '\r') {
      ASSERT_LT(i + 1, image_.size());
      EXPECT_EQ(image_[i + 1], '\n');
      ++lineEnds;
      ++i;
    } else {
      EXPECT_TRUE(byte >= 0x20 || byte == '\t') << "control byte at " << i;
      EXPECT_NE(byte, 0x7F);
    }
  }
  EXPECT_EQ(lineEnds, lines_.size());
}

TEST_F(ShippedManualTest, CoversWhatTheProgramPromises) {
  const std::vector<const char*> words = {
      // The missing-file stop sends users to the installation section, in these words.
      "INSTALLATION", "A DATA FILE USED BY KUBRANT IS NOT PRESENT IN",
      "THE DEFAULT DIRECTORY. PLEASE REFER TO THE PROGRAM",
      "INSTALLATION SECTION OF THE KUBRANT USERS GUIDE.", "KUBRANT.DT1", "KUBRANT.DT2",
      "KUBRANT.HLP", "KUBRANT.DOC",
      // The host settings.
      "KUBRANT_VIDEO", "KUBRANT_SCRIPT", "KUBRANT_SNAP_AT_END", "KUBRANT_DUMP_AT_END",
      "KUBRANT_DATA", "KUBRANT_SOUND_LOG", "KUBRANT_PRINTER", "KUBRANT_DRIVES", "KUBRANT_SCALE",
      "KUBRANT_FULLSCREEN", "WRITE_PRINTER", "PRINTnnn.PRN",
      // The command line and the title screen.
      "M=n", "F=name.KBR", "P=EPSON", "P=NONE", "F1=Help  ESC=Menu",
      // Menus and dialogs, with their labels.
      "ROTATION MENU", "ROTATE LEFT", "FLIP TOP-BOTTOM", "RANGE  MENU", "COPY RANGE",
      "MOVE RANGE", "BLOCK FILL", "ERASE RANGE", "ROTATE RANGE", "FLIP RANGE", "EXTRUDE RANGE",
      "RECOLOR RANGE", "FILE  MENU", "LOAD MODEL", "SAVE MODEL", "CHANGE PATH", "KUBRANT FILES",
      "<ESCAPE>", "NO KUBRANT FILES IN THIS DIRECTORY", "PRINT MENU", "PRINTER=", "BOTTOM=",
      "SIZE=", "COLORS=", "**BEGIN PRINTING**", "RECOLOR BLOCK AT 3D CURSOR",
      "RECOLOR CURRENT BLOCK", "RECOLOR MARKED RANGE", "Saving File", "Loading File",
      // Messages.
      "INVALID DRIVE.", "FILE NOT FOUND.", "DISK FULL.", "DISK WRITE PROTECTED.",
      "DISK NOT READY.", "DISK MEDIA ERROR.", "PATH NOT FOUND.", "PRINTER ERROR.",
      "INVALID .KBR FILE",
      // Keys.
      "Shift-F2", "Shift-F3", "Shift-F5", "Shift-F6", "Shift-F7", "Alt-F5", "Alt-F6", "Ctrl-F5",
      // The file format and the text tool.
      "21,392", "high byte first", "WRITE \"Text\"|@filename [ccc] [/C] [/Rnn] [/Lnn] [/S]",
      "Press N for next screen, P to print this screen, or ESC to exit.",
      "P to print this screen, or ESC to exit.", "254", "Appendix 3", "APPENDIX 3"};
  for (const char* word : words) {
    EXPECT_NE(text_.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace kubrant::datagen

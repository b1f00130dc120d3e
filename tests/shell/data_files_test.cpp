/*
 * Checks what loading the four KUBRANT data files leaves in the program state and on the screen,
 * for good, missing, short and malformed files. A test usually starts from a complete set of files
 * in a scratch folder, damages or replaces one, loads, and then inspects the state. Loading can
 * end in three ways, which the tests tell apart: it returns, it stops the program with an exit
 * status, or it raises a PlatformError. The last tests cover the mouse set-up, the whole start
 * through Run, and which folder the files are looked for in.
 */
#include "kubrant/shell/data_files.h"

#include <gtest/gtest.h>

#include "kubrant/model/block_codes.h"
#include "kubrant/shell/run.h"
#include "kubrant/shell/startup.h"
#include "kubrant/toolkit/platform/dos_files.h"
#include "shell_fixture.h"

namespace kubrant::shell {
namespace {

using testing::ExitStatusOf;
using testing::ScratchFolder;
using testing::SettingsFor;
using testing::TestFrontend;
using testing::TextRow;

// Gives each test its own folder, platform and empty program state. The constructor body runs
// after the members are built, so the platform exists before the data files do; a test can still
// change the files up to the moment it calls a load.
class DataFiles : public ::testing::Test {
 protected:
  DataFiles() { testing::WriteDataFiles(folder); }

  // Runs the loading; returns the exit status when it stopped the program, -1 otherwise.
  int Load() {
    // Loads into the current state object, so a second call in one test writes over what the first
    // one left there.
    return ExitStatusOf([&] { LoadDataFiles(*state, platform); });
  }
  // Runs the loading and returns the error it raised (number 0 when none).
  platform::PlatformError LoadError() {
    // Catches PlatformError alone, so a load that stops the program is not reported as an error
    // number here.
    try {
      LoadDataFiles(*state, platform);
    } catch (const platform::PlatformError& e) {
      return e;
    }
    return platform::PlatformError(0, "");
  }
  // Performs the load itself: the caller removes the file first and can look at the state
  // afterwards. Row 4 must be empty, which pins the message to three lines.
  void ExpectMissingFileStop() {
    EXPECT_EQ(Load(), kExitMissingFile);
    const platform::Screen& screen = platform.GetScreen();
    EXPECT_EQ(screen.mode, platform::VideoMode::Text);
    EXPECT_EQ(TextRow(screen, 1), "A DATA FILE USED BY KUBRANT IS NOT PRESENT IN");
    EXPECT_EQ(TextRow(screen, 2), "THE DEFAULT DIRECTORY. PLEASE REFER TO THE PROGRAM");
    EXPECT_EQ(TextRow(screen, 3), "INSTALLATION SECTION OF THE KUBRANT USERS GUIDE.");
    EXPECT_EQ(TextRow(screen, 4), "");
  }

  // The order of these members matters: the platform is made from the folder and the frontend, so
  // both have to be built before it and destroyed after it.
  ScratchFolder folder;
  TestFrontend frontend;
  platform::Platform platform{frontend, SettingsFor(folder), ""};
  // Held by pointer so that a test can swap in a fresh state between loads, and no check passes on
  // values left from the load before.
  std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
};

TEST_F(DataFiles, LoadingShowsTheTitlePictureWithPaletteSet) {
  ASSERT_EQ(Load(), -1);
  const platform::Screen& screen = platform.GetScreen();
  EXPECT_EQ(screen.mode, platform::VideoMode::Graphics);
  EXPECT_EQ(screen.palette[11], 0);  // colour 11 shows black
  EXPECT_EQ(screen.palette[0], 3);   // the background colour, cyan
  // Samples 29 rows by 107 columns, and ASSERT ends the test at the first wrong pixel instead of
  // reporting thousands.
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 320; x += 3)
      ASSERT_EQ(screen.Pixel(x, y), testing::TitleColour(x, y)) << x << "," << y;
  // Every data file is closed again.
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(platform.Files().IsOpen(n)) << n;
}

TEST_F(DataFiles, HighlightBarIsMadeOnceAsAWhiteBar) {
  ASSERT_EQ(Load(), -1);
  EXPECT_TRUE(state->highlightBarMade);
  EXPECT_EQ(state->highlightBar.Width(), 320);
  EXPECT_EQ(state->highlightBar.Height(), 8);
  const auto bytes = state->highlightBar.Bytes();
  // The pixels follow a 4-byte header. Each of the 8 rows has 4 planes of 40 bytes (320 pixels /
  // 8), so 1280 bytes at indices 4 to 1283 must be 0xFF; all plane bits set is colour 15, white.
  for (std::size_t i = 4; i < 4 + 8 * 4 * 40; ++i) ASSERT_EQ(bytes[i], 0xFF) << i;
}

TEST_F(DataFiles, PicturesAndGlyphsComeFromTheirOffsets) {
  ASSERT_EQ(Load(), -1);
  // Starts at 2 because the size checked below, 8 x 1, is that of the small pictures and not of
  // the full-screen title.
  for (int n = 2; n <= model::kPictureCount; ++n) {
    const platform::ImageBuffer& b = state->pictures.buffer[n];
    SCOPED_TRACE(n);
    EXPECT_EQ(b.Width(), 8);
    EXPECT_EQ(b.Height(), 1);
    EXPECT_EQ(b.Bytes().back(), n);  // the block's own last byte
  }
  // Glyphs count from 0, unlike the pictures. Byte 0 and byte 34 both carry the glyph's number, so
  // a read from a wrong offset shows up as another number.
  for (int g = 0; g < model::kGlyphPictures; ++g) {
    EXPECT_EQ(state->glyphs.picture[g].Bytes()[0], g);
    EXPECT_EQ(state->glyphs.picture[g].Bytes()[34], g);
  }
  EXPECT_TRUE(state->glyphs.loaded);
}

TEST_F(DataFiles, ColourTablesAreBuilt) {
  ASSERT_EQ(Load(), -1);
  EXPECT_EQ(state->colours.ColourDigits[11], "11");
  // The colours are held as two-character text with a leading zero, so 1 is "01" and not "1".
  EXPECT_EQ(state->colours.ColourRecord[37].faceText,
            (std::array<std::string, 3>{"01", "03", "09"}));
  EXPECT_EQ(state->colours.ColourRecord[0].faceText,
            (std::array<std::string, 3>{"00", "00", "00"}));
}

TEST_F(DataFiles, GroupsAndShapesAreReadInOrder) {
  ASSERT_EQ(Load(), -1);
  const model::ShapeTables& t = state->shapes;
  EXPECT_EQ(t.GroupIcon[1], 1);
  EXPECT_EQ(t.GroupSpare[1], 8);  // 7.6 taken to the nearest integer
  EXPECT_EQ(t.GroupShapes[1][1], 201);
  // Group 5 has 12 shapes; group 6 starts right after them.
  EXPECT_EQ(t.GroupSize[5], 12);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(t.GroupShapes[5][i], 100 + i);
  EXPECT_EQ(t.GroupIcon[6], 6);
  EXPECT_EQ(t.GroupSize[6], 1);
  EXPECT_EQ(t.GroupShapes[6][1], 206);
  // The fields are read one after another with no markers between groups, so a miscount in an
  // earlier group would shift everything here; right values in group 40 vouch for the groups
  // before it.
  EXPECT_EQ(t.GroupIcon[40], 40);
  EXPECT_EQ(t.GroupShapes[40][1], 240);

  // Shapes are numbered from 1, and entry 0 stays empty.
  EXPECT_EQ(t.ShapeDrawing[0], "");
  EXPECT_EQ(t.ShapeDrawing[1], "BM+1,1 CX1 R12 S1");  // the comma inside the quotes is kept
  EXPECT_EQ(t.ShapeDrawing[332], "BM+1,1 CX1 R12 S332");
  EXPECT_EQ(t.AlternateShape[1], 2);
  EXPECT_EQ(t.AlternateShape[332], 0);
  EXPECT_EQ(t.ShapeTransform[7][9], 7);
}

// Blanks separate fields as commas do, also right after a quoted drawing string: the same
// tables come out whichever separator the file uses.
TEST_F(DataFiles, BlanksSeparateTheFieldsOfTheShapeFile) {
  ASSERT_EQ(Load(), -1);
  const model::ShapeTables withCommas = state->shapes;
  std::string shapes = testing::ShapeFile();
  // Puts two blanks where the comma after a closing quote was, so a run of blanks must count as a
  // single separator. The commas inside the drawings are not preceded by a quote and stay.
  for (std::size_t at = 0; (at = shapes.find("\",", at)) != std::string::npos; at += 2)
    shapes.replace(at, 2, "\"  ");
  // The search need not move on after a replacement, since the blank put in contains no comma to
  // match again. "BM+1,1" has no blank after its comma, so the drawings are left alone.
  for (std::size_t at = 0; (at = shapes.find(", ", at)) != std::string::npos;)
    shapes.replace(at, 2, " ");
  folder.Write("KUBRANT.DT2", shapes);
  // With a new state the comparison below cannot succeed on tables kept from the first load.
  state = std::make_unique<ProgramState>();
  ASSERT_EQ(LoadError().Number(), 0);
  const model::ShapeTables& t = state->shapes;
  EXPECT_EQ(t.ShapeDrawing, withCommas.ShapeDrawing);
  EXPECT_EQ(t.ShapeTransform, withCommas.ShapeTransform);
  EXPECT_EQ(t.AlternateShape, withCommas.AlternateShape);
  EXPECT_EQ(t.GroupShapes, withCommas.GroupShapes);
  // Compared with literal text as well, since two loads that both garbled the drawing would still
  // equal each other.
  EXPECT_EQ(t.ShapeDrawing[7], "BM+1,1 CX1 R12 S7");
}

TEST_F(DataFiles, PeriodFourCycleOfColumnOneGivesColumnTwo) {
  ASSERT_EQ(Load(), -1);
  const model::ShapeTables& t = state->shapes;
  // 2 -> 3 -> 4 -> 5 -> 2: three steps forward are one step back.
  EXPECT_EQ(t.ShapeTransform[2][2], 5);
  EXPECT_EQ(t.ShapeTransform[3][2], 2);
  EXPECT_EQ(t.ShapeTransform[4][2], 3);
  EXPECT_EQ(t.ShapeTransform[5][2], 4);
  // Shape 6 is outside the cycle and maps to itself in columns 2, 4 and 6.
  EXPECT_EQ(t.ShapeTransform[6][2], 6);
  EXPECT_EQ(t.ShapeTransform[6][4], 6);
  EXPECT_EQ(t.ShapeTransform[6][6], 6);
  // The thousands of a code are the shape and the rest is carried over: 2151 is shape 2 with 151,
  // column 2 turns shape 2 into 5, and the result is 5151.
  EXPECT_EQ(model::TransformCode(t, 2151, 2), 5151);
}

TEST_F(DataFiles, HelpPagesUseBigEndianLengths) {
  ASSERT_EQ(Load(), -1);
  for (int p = 1; p <= kHelpPages; ++p) EXPECT_EQ(state->helpPages[p], testing::HelpPage(p)) << p;
}

TEST_F(DataFiles, ManualLinesAcceptBothLineEndsAndWidenTabs) {
  ASSERT_EQ(Load(), -1);
  // Lines are stored from entry 1, so entry 0 is empty whatever the manual holds.
  EXPECT_EQ(state->manualLines[0], "");
  EXPECT_EQ(state->manualLines[1], "KUBRANT");
  EXPECT_EQ(state->manualLines[2], "A    B");
  EXPECT_EQ(state->manualLines[3], "");
  EXPECT_EQ(state->manualLines[4], "last line");
  for (int n = 5; n < kManualEntries; ++n) ASSERT_EQ(state->manualLines[n], "") << n;
  EXPECT_EQ(state->manualTopLine, 0);
}

TEST_F(DataFiles, ManualOfTwoThousandLinesKeepsTheFirst1599) {
  std::string manual;
  for (int n = 1; n <= 2000; ++n) manual += "line " + std::to_string(n) + "\n";
  folder.Write("KUBRANT.DOC", manual);
  ASSERT_EQ(Load(), -1);
  EXPECT_EQ(state->manualLines[1], "line 1");
  EXPECT_EQ(state->manualLines[1599], "line 1599");
  EXPECT_EQ(state->manualLines[1600], "");
}

TEST_F(DataFiles, ManualMayBeEmptyOrEndWithoutALineEnd) {
  folder.Write("KUBRANT.DOC", "");
  ASSERT_EQ(Load(), -1);
  for (const std::string& line : state->manualLines) ASSERT_EQ(line, "");

  // Loaded into the same state as the empty manual. The tab becomes four blanks, the CR LF pair
  // ends one line rather than two, and the unfinished "two" still counts as a line.
  folder.Write("KUBRANT.DOC", "\tone\r\ntwo");
  ASSERT_EQ(Load(), -1);
  EXPECT_EQ(state->manualLines[1], "    one");
  EXPECT_EQ(state->manualLines[2], "two");
  EXPECT_EQ(state->manualLines[3], "");
}

TEST_F(DataFiles, PictureFileLongerThanItsBlocksIsReadToItsLastBlockOnly) {
  folder.Write("KUBRANT.DT1", testing::PictureFile() + std::string(5000, '\x7F'));
  ASSERT_EQ(Load(), -1);
  // The last byte is the picture's own 24; 0x7F here would mean that the surplus bytes had been
  // read into it.
  EXPECT_EQ(state->pictures[model::Picture::Floor].Bytes().back(), 24);
}

TEST_F(DataFiles, EachMissingFileGivesTheThreeLineStop) {
  for (const char* name : {"KUBRANT.DT1", "KUBRANT.DT2", "KUBRANT.HLP", "KUBRANT.DOC"}) {
    SCOPED_TRACE(name);
    // Restores the whole set, because the previous round removed a different file and only one may
    // be missing at a time.
    testing::WriteDataFiles(folder);
    std::filesystem::remove(folder.Path() / name);
    state = std::make_unique<ProgramState>();
    ExpectMissingFileStop();
  }
}

TEST_F(DataFiles, MissingShapeFileStopsAfterTheTitlePicture) {
  std::filesystem::remove(folder.Path() / "KUBRANT.DT2");
  // This also requires text mode, so the stop has to leave the graphics mode that the title
  // picture was shown in.
  ExpectMissingFileStop();
  // The pictures had been read, and their file closed, when the stop came.
  EXPECT_EQ(state->pictures[model::Picture::Floor].Bytes().back(), 24);
  EXPECT_FALSE(platform.Files().IsOpen(1));
}

TEST_F(DataFiles, DataFileInAnotherDirectoryDoesNotCount) {
  std::filesystem::remove(folder.Path() / "KUBRANT.HLP");
  folder.Write("SUB/KUBRANT.HLP", testing::HelpFile());
  ExpectMissingFileStop();
}

// A file that exists but ends early raises an error, unlike a missing one, which stops the
// program. The title block takes 32004 bytes (4 of header and 200 rows of 160), so a cut at 32004
// + 1000 falls beyond it. One byte of the help file is just half of the first page's length.
TEST_F(DataFiles, TruncatedFilesRaiseAnErrorAndAreClosed) {
  struct Case {
    const char* name;
    std::size_t keep;  // bytes of the good file kept
  };
  for (const Case& c : std::initializer_list<Case>{{"KUBRANT.DT1", 100},
                                                   {"KUBRANT.DT1", 32004 + 1000},  // in the glyphs
                                                   {"KUBRANT.DT1", 125951},        // one byte short
                                                   {"KUBRANT.DT2", 300},
                                                   {"KUBRANT.HLP", 1},
                                                   {"KUBRANT.HLP", 100}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.keep));
    testing::WriteDataFiles(folder);
    std::string good;
    if (std::string(c.name) == "KUBRANT.DT1") good = testing::PictureFile();
    if (std::string(c.name) == "KUBRANT.DT2") good = testing::ShapeFile();
    if (std::string(c.name) == "KUBRANT.HLP") good = testing::HelpFile();
    folder.Write(c.name, good.substr(0, c.keep));
    state = std::make_unique<ProgramState>();
    // Any error number will do; the test does not fix which one a short file gives.
    EXPECT_NE(LoadError().Number(), 0);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(platform.Files().IsOpen(n)) << n;
  }
}

TEST_F(DataFiles, MalformedContentsRaiseErrorsInsteadOfFillingTables) {
  struct Case {
    const char* file;
    std::string contents;
    int error;
  };
  std::string bigHelp = testing::HelpFile();
  // Lengths are stored high byte first, so 0x80 in front gives 0x8000 = 32768, one more than a
  // signed 16-bit number can hold.
  bigHelp[0] = '\x80';  // page 1 claims 32768 bytes
  std::string bigTitle = testing::PictureFile();
  // Byte 2 is the low byte of the height, after the two bytes of the width. One row more than 200
  // adds 160 bytes to the 32004 of a full screen.
  bigTitle[2] = static_cast<char>(201);  // 320 x 201 does not fit the screen buffer
  std::string bigDot = testing::PictureFile();
  // 24 pixels take 3 bytes in each of 4 planes; with the 4-byte header that makes 16 bytes, or 8
  // words.
  bigDot[model::PictureOffset(6)] = 24;  // 24 x 1 needs 8 words, the buffer has 6
  const std::string shapes = testing::ShapeFile();
  // The shape file cases alter the opening fields of group 1. Sizes 13 and 0 are refused, while
  // group 5 loads with 12. Icons 333 and -1 are out of range; 40000 is past 32767 and so fails as
  // an overflow before any range matters, and ABC is not a number at all. substr(1) drops the
  // original one-digit icon so that the new text takes its place.
  for (const Case& c : std::initializer_list<Case>{
           {"KUBRANT.DT2", "1, 13, 0" + shapes.substr(shapes.find(',', 4)),
            platform::kErrorSubscriptOutOfRange},
           {"KUBRANT.DT2", "1, 0, 0" + shapes.substr(shapes.find(',', 4)),
            platform::kErrorSubscriptOutOfRange},
           {"KUBRANT.DT2", "333" + shapes.substr(1), platform::kErrorSubscriptOutOfRange},
           {"KUBRANT.DT2", "-1" + shapes.substr(1), platform::kErrorSubscriptOutOfRange},
           {"KUBRANT.DT2", "40000" + shapes.substr(1), platform::kErrorOverflow},
           {"KUBRANT.DT2", "ABC" + shapes.substr(1), platform::kErrorTypeMismatch},
           {"KUBRANT.HLP", bigHelp, platform::kErrorOverflow},
           {"KUBRANT.DT1", bigTitle, platform::kErrorSubscriptOutOfRange},
           {"KUBRANT.DT1", bigDot, platform::kErrorSubscriptOutOfRange},
       }) {
    SCOPED_TRACE(c.contents.substr(0, 12));
    testing::WriteDataFiles(folder);
    folder.Write(c.file, c.contents);
    state = std::make_unique<ProgramState>();
    EXPECT_EQ(LoadError().Number(), c.error);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(platform.Files().IsOpen(n)) << n;
  }
}

TEST_F(DataFiles, TransformOutsideTheShapeTableIsRefused) {
  std::string shapes = testing::ShapeFile();
  const std::size_t at = shapes.find("\"BM+1,1 CX1 R12 S7\",7");
  // Guards the replacement: if the fixture's text changed, replacing at npos would throw instead
  // of failing with a clear message.
  ASSERT_NE(at, std::string::npos);
  // The 21 characters are the quoted drawing, the comma and the 7, so only shape 7's first
  // transform changes, to a shape number far above 332.
  shapes.replace(at, 21, "\"BM+1,1 CX1 R12 S7\",999");
  folder.Write("KUBRANT.DT2", shapes);
  EXPECT_EQ(LoadError().Number(), platform::kErrorSubscriptOutOfRange);
}

TEST(MouseSetUp, ThresholdZeroMeansNoMouseEvenWithADriver) {
  struct Case {
    int threshold;
    bool driver;
    int present;
  };
  // The four rows are all the combinations: the mouse is present only with a driver and a
  // threshold other than zero.
  for (const Case& c :
       std::initializer_list<Case>{{0, true, 0}, {0, false, 0}, {10, true, 1}, {10, false, 0}}) {
    ScratchFolder folder;
    TestFrontend frontend(c.driver);
    platform::Platform platform(frontend, SettingsFor(folder), "");
    auto state = std::make_unique<ProgramState>();
    state->settings.mouseThreshold = static_cast<std::int16_t>(c.threshold);
    SetUpMouse(*state, platform);
    EXPECT_EQ(state->settings.mousePresent, c.present) << c.threshold << " " << c.driver;
  }
}

// The whole start through Run: the title picture, waiting for a key (keys typed ahead are
// dropped, so the run ends there when no more input comes).
TEST(Run, StartsShowsTheTitlePictureAndWaitsForAKey) {
  ScratchFolder folder;
  testing::WriteDataFiles(folder);
  TestFrontend frontend;
  platform::Platform platform(frontend, SettingsFor(folder), "M=0");
  // This Escape is typed before the start and must not count as the awaited key.
  platform.GetKeyboard().Push("\x1b");
  const int status = ExitStatusOf([&] { shell::Run(platform); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Graphics);
  // The bottom right pixel, so the picture has been drawn to its very end.
  EXPECT_EQ(platform.GetScreen().Pixel(319, 199), testing::TitleColour(319, 199));
}

// Here the load error does not reach the caller: Run turns it into a text screen and exit status
// 1. The second row must name the file, so the user can tell which one is bad.
TEST(Run, UnreadableDataFileEndsWithAMessageAndStatusOne) {
  ScratchFolder folder;
  testing::WriteDataFiles(folder);
  folder.Write("KUBRANT.DT1", "short");
  TestFrontend frontend;
  platform::Platform platform(frontend, SettingsFor(folder), "");
  const int status = ExitStatusOf([&] { shell::Run(platform); });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Text);
  EXPECT_EQ(TextRow(platform.GetScreen(), 1), "A DATA FILE USED BY KUBRANT COULD NOT BE READ.");
  EXPECT_NE(TextRow(platform.GetScreen(), 2).find("KUBRANT.DT1"), std::string::npos);
}

}  // namespace
}  // namespace kubrant::shell

namespace kubrant::shell {
namespace {

TEST(DataFolder, DataFilesAreReadFromTheDataFolderWhenOneIsSet) {
  ScratchFolder folder;
  ScratchFolder::Nested data(folder, "SHARE");
  // The files go into SHARE alone, not into the program's own folder, so the load can succeed only
  // by way of the dataFolder setting.
  testing::WriteDataFiles(data);
  platform::HostSettings settings = SettingsFor(folder);
  settings.dataFolder = data.Path().string();
  TestFrontend frontend;
  platform::Platform platform(frontend, settings, "");
  auto state = std::make_unique<ProgramState>();
  EXPECT_NO_THROW(LoadDataFiles(*state, platform));
  EXPECT_EQ(state->helpPages[24], testing::HelpPage(24));
  // The program's own drive and directory are untouched.
  EXPECT_EQ(platform.CurrentDirectory(), "C:\\");
}

TEST(DataFolder, WithoutADataFolderTheCurrentDirectoryIsSearched) {
  ScratchFolder folder;
  testing::WriteDataFiles(folder);
  // Written so that the MODELS directory exists to change into; the contents do not matter.
  folder.Write("MODELS/README", "x");
  TestFrontend frontend;
  platform::Platform platform(frontend, SettingsFor(folder), "");
  platform.ChangeDirectory("\\MODELS");  // the files are one directory up: not found
  auto state = std::make_unique<ProgramState>();
  const int status = ExitStatusOf([&] { LoadDataFiles(*state, platform); });
  EXPECT_EQ(status, kExitMissingFile);
}

}  // namespace
}  // namespace kubrant::shell

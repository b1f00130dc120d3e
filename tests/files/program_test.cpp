// The file menu, the picker, the error trap and the two questions in the running editor: the
// kubrant program under the headless frontend, driven by a script, with dumps of the screen at
// chosen waits and the model files it leaves on its drive.

#include <gtest/gtest.h>

#include <string>

#include "files_fixture.h"
#include "kubrant/files/file_menu.h"
#include "kubrant/files/model_file.h"
#include "tests/support/program_session.h"

namespace kubrant::files {
namespace {

using testing::Bytes;
using testing::ReadHostFile;
using testing::ScratchFolder;
using testing::TextAt;
namespace fs = std::filesystem;

// The synthetic pictures of the data files are 8 x 1 pixels of colour n mod 16.
constexpr int kErrorBoxPictureColour = 20 % 16;
// Picture n has colour n mod 16, so a single pixel tells which box is up: 17 gives 1 for the quit
// question, 16 gives 0 for the clear question, and 20 gives 4 for the error box. The overwrite
// question's picture 21 gives 5.
constexpr int kQuitPictureColour = 17 % 16;
constexpr int kClearPictureColour = 16 % 16;

// Past the two title screens, onto the empty editing screen.
const std::string kPastTitle = "key Enter\nkey Enter\n";
// The field opens with the current model name in it, so a typed name needs the old one removed
// first. Eight presses empty the longest name the tests deal with; extra ones on a shorter name do
// no harm.
const std::string kClearName = "key Del Del Del Del Del Del Del Del\n";
// One Del for each of the path field's 34 characters, all on one script line. The stored path is
// offered there, and anything left of it would mix with the path typed next.
const std::string kClearPath = [] {
  std::string s = "key";
  for (int i = 0; i < 34; ++i) s += " Del";
  return s + "\n";
}();

// Each test gets a fresh scratch folder with three parts: the program's drive C:, its data files,
// and a work folder for the script, the log and the dumps. Keeping the work folder off the drive
// lets tests list or compare the drive's content without meeting their own helper files.
class Program : public ::testing::Test {
 protected:
  // The nested folders are made inside folder_, so folder_ must stay declared before them: members
  // are initialised in order of declaration, not in the order written here.
  Program() : drive_(folder_, "C"), data_(folder_, "DATA"), work_(folder_, "WORK") {
    WriteDataFiles(data_);
  }

  // Small data files of known contents (the start-up tests' own): pictures 2..24 each 8 x 1
  // pixels of colour n mod 16, here with every glyph a blank 8 x 8 picture.
  static void WriteDataFiles(const ScratchFolder& data) {
    std::string pictures = shell::testing::PictureFile();
    // The glyph table is stored word by word, not glyph by glyph: word 0 of all 121 glyphs, then
    // word 1 of all, up to word 17. Glyph 3's word 1 is at 2 * (3 + 121) = 248 bytes past the
    // block's start. The table covers 121 * 18 * 2 = 4356 bytes, which the picture file must
    // already contain, as the loop overwrites and does not extend.
    for (int g = 0; g < 121; ++g) {
      for (int word = 0; word < 18; ++word) {
        const std::size_t at =
            model::kGlyphBlockOffset + 2u * static_cast<std::size_t>(g + 121 * word);
        // Words are stored low byte first. The first two are the size, 8 and 8, and the remaining
        // sixteen are the picture, left at zero so that glyphs draw blank.
        pictures[at] = static_cast<char>(word < 2 ? 8 : 0);
        pictures[at + 1] = 0;
      }
    }
    data.Write("KUBRANT.DT1", pictures);
    data.Write("KUBRANT.DT2", shell::testing::ShapeFile());
    data.Write("KUBRANT.HLP", shell::testing::HelpFile());
    data.Write("KUBRANT.DOC", shell::testing::ManualFile());
  }

  // Runs the kubrant program with the script, started in drive C: (`moreDrives` adds
  // ";D=folder" and the like) with `arguments` on its command line; returns its exit status.
  int Run(const std::string& script, const fs::path& drive, const std::string& moreDrives = "",
          const std::string& arguments = "") {
    // The same script file is written again by each run. A test that runs the program twice
    // therefore has to use the results of the first run before starting the second.
    const fs::path scriptFile = work_.Path() / "script.txt";
    support::WriteHostFile(scriptFile, script);
    return support::RunHeadless(KUBRANT_PROGRAM, {.folder = drive,
                                                  .script = scriptFile,
                                                  .drives = "C=" + drive.string() + moreDrives,
                                                  .data = data_.Path(),
                                                  .arguments = arguments,
                                                  .output = work_.Path() / "log.txt"});
  }
  // The usual form: the test's own drive as C:, with no other drives and no arguments.
  int Run(const std::string& script) { return Run(script, drive_.Path()); }

  // The script line that dumps the screen at the next wait, and the screen read back.
  std::string DumpLine(const std::string& name) const {
    // Put this after the key whose effect is to be seen: the dump is taken at the next wait, when
    // the program has dealt with that key and redrawn.
    return "dump " + (work_.Path() / name).string() + "\n";
  }
  platform::Screen Dumped(const std::string& name) const {
    const std::string bytes = ReadHostFile(work_.Path() / name);
    // One mode byte, 320 * 200 = 64000 pixels of a byte each, and 16 palette entries. EXPECT is
    // used because ASSERT cannot return from a function with a result; a bad dump fails the test
    // here and then yields a default screen.
    EXPECT_EQ(bytes.size(), 1u + 64000u + 16u) << name;
    return support::GraphicsDump(bytes).value_or(platform::Screen{});
  }
  // Row `row` (from 1) of a text-mode dump; empty for a graphics dump.
  std::string DumpedTextRow(const std::string& name, int row) const {
    const std::string bytes = ReadHostFile(work_.Path() / name);
    // A text dump is 'T', then 80 * 25 cells of two bytes, then two more bytes. Size and mode are
    // both checked, so a graphics dump cannot be read as text by mistake.
    if (bytes.size() != 1u + 4000u + 2u || bytes[0] != 'T') return {};
    std::string text;
    // Only the first byte of each cell is taken, the character. Row 24, column 30 is read from 1 +
    // 2 * (23 * 80 + 29) = 3739.
    for (int c = 0; c < 80; ++c)
      text += bytes[1 + 2 * static_cast<std::size_t>((row - 1) * 80 + c)];
    return text;
  }
  std::string Log() const { return ReadHostFile(work_.Path() / "log.txt"); }

  ScratchFolder folder_;
  ScratchFolder::Nested drive_;
  ScratchFolder::Nested data_;
  ScratchFolder::Nested work_;
};

// F9, SAVE MODEL, the name typed over the field, Enter.
std::string SaveAs(const std::string& name) {
  // Counts on the highlight starting at the menu's first entry, so that one Down reaches SAVE
  // MODEL. The menu stays open after the save, which is why callers add an Esc to leave it. If the
  // file exists, the overwrite question comes next and the caller must supply the answer.
  return "key F9\nkey Down\nkey Enter\n" + kClearName + "type " + name + "\nkey Enter\n";
}

TEST_F(Program, SaveClearLoadFromThePickerAndSaveAgainGivesTheSameModel) {
  // The model is cleared between saving and loading, so the blocks in COPY can only have come from
  // the file. Loading closes the menu, and the second save therefore starts with F9 again.
  const std::string script =
      kPastTitle + "key Enter\nkey Right\nkey Enter\nkey PgUp\nkey Enter\n" +  // 3 blocks
      SaveAs("ROBOT") + "key Esc\n" + "key F3\nkey y\n" +                      // clear
      "key F9\nkey Enter\n" + DumpLine("picker") + "key Enter\n" +             // entry 0, ROBOT
      "key F9\nkey Down\nkey Enter\n" + DumpLine("offered") + kClearName +
      "type COPY\nkey Enter\nkey Esc\n";
  ASSERT_EQ(Run(script), 0) << Log();

  const std::string robot = ReadHostFile(drive_.Path() / "ROBOT.KBR");
  EXPECT_EQ(robot.size(), 8u + 3u * 6u);
  // Comparing the two files byte for byte covers positions, codes, colours and background at once.
  EXPECT_EQ(ReadHostFile(drive_.Path() / "COPY.KBR"), robot);
  const auto contents = DecodeModelFile(robot);
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->records.size(), 3u);

  const platform::Screen picker = Dumped("picker");
  EXPECT_EQ(TextAt(picker, 2, 14, 13, 4, 7), "KUBRANT FILES");
  // The location is centred on column 20: "C:\" has three characters and starts at 20 - 3 / 2 =
  // 19, with the division rounding down.
  EXPECT_EQ(TextAt(picker, 3, 19, 3, 4, 7), "C:\\");
  EXPECT_EQ(TextAt(picker, 5, 3, 5, 1, 7), "ROBOT");
  // Entries stand nine columns apart from column 3, and "<ESCAPE>" follows directly after the last
  // name. With one file it is entry 1, at column 12.
  EXPECT_EQ(TextAt(picker, 5, 12, 8, 1, 7), "<ESCAPE>");
  EXPECT_EQ(TextAt(picker, 22, 10, 22, 4, 7), "SELECT FILE TO LOAD OR");
  EXPECT_TRUE(testing::Highlighted(picker, 5, 3));
  // The loaded model's name is offered for the next save.
  EXPECT_EQ(TextAt(Dumped("offered"), 13, 16, 5, 15, 0), "ROBOT");
}

TEST_F(Program, OverwriteQuestionNoKeepsTheFileYesReplacesIt) {
  const std::string old = Bytes({2, 0, 0, 7, 0, 0, 0, 0});
  drive_.Write("ROBOT.KBR", old);
  // A block is placed first so that the new file has 14 bytes and cannot be taken for the old
  // 8-byte one. After "n" the highlight is still on SAVE MODEL, so a bare Enter opens the name
  // field again. The second question gets F1 and "q" before "Y", neither of which may answer it.
  const std::string script = kPastTitle + "key Enter\n" + SaveAs("ROBOT") + DumpLine("question") +
                             "key n\n" + DumpLine("after-no") + "key Enter\n" + kClearName +
                             "type ROBOT\nkey Enter\nkey F1\nkey q\nkey Y\nkey Esc\n";
  ASSERT_EQ(Run(script + DumpLine("never")), 0) << Log();
  const std::string now = ReadHostFile(drive_.Path() / "ROBOT.KBR");
  EXPECT_NE(now, old);
  EXPECT_EQ(now.size(), 14u);
  // The overwrite question is drawn lower than the quit and clear questions, which the tests probe
  // at (104, 88).
  EXPECT_EQ(Dumped("question").Pixel(104, 118), 21 % 16);
  // "n" goes back to the menu, highlight still on SAVE MODEL.
  const platform::Screen afterNo = Dumped("after-no");
  EXPECT_EQ(TextAt(afterNo, 2, 5, 10, 4, 7), "FILE  MENU");
  EXPECT_TRUE(testing::Highlighted(afterNo, 5, 3));
}

TEST_F(Program, ChangePathToAMissingFolderReportsItAndKeepsTheStoredPath) {
  fs::create_directories(drive_.Path() / "MODELS" / "OLD");
  const std::string changePath = "key F9\nkey Down\nkey Down\nkey Enter\n" + kClearPath;
  // The highlight stays on CHANGE PATH after the error and after each change, so another change
  // needs only Enter, and the picker needs two Ups. "MODELS" and "OLD" are typed without a drive
  // or a leading backslash: each must be resolved against the path stored before it, giving
  // C:\MODELS and then C:\MODELS\OLD.
  const std::string script =
      kPastTitle + changePath + "type C:\\NOWHERE\nkey Enter\n" + DumpLine("error") +
      "key Enter\n" + DumpLine("still") + "key Esc\n" + DumpLine("menu") +
      // the picker shows the place unchanged
      "key Up\nkey Up\nkey Enter\n" + DumpLine("picker") + "key Esc\n" +
      // a relative change is stored in full
      "key Down\nkey Down\nkey Enter\n" + kClearPath + "type MODELS\nkey Enter\n" + "key Enter\n" +
      kClearPath + "type OLD\nkey Enter\n" + "key Up\nkey Up\nkey Enter\n" + DumpLine("picker2") +
      "key Esc\nkey Esc\n";
  ASSERT_EQ(Run(script), 0) << Log();
  const platform::Screen error = Dumped("error");
  EXPECT_EQ(TextAt(error, 13, 10, 21, 4, 7), "   PATH NOT FOUND.   ");
  EXPECT_EQ(error.Pixel(64, 88), kErrorBoxPictureColour);
  // Enter does not end the box; Esc does, back in the menu with the highlight on CHANGE PATH.
  EXPECT_EQ(TextAt(Dumped("still"), 13, 10, 21, 4, 7), "   PATH NOT FOUND.   ");
  const platform::Screen menu = Dumped("menu");
  EXPECT_EQ(TextAt(menu, 2, 5, 10, 4, 7), "FILE  MENU");
  EXPECT_TRUE(testing::Highlighted(menu, 6, 3));
  EXPECT_EQ(TextAt(Dumped("picker"), 3, 19, 3, 4, 7), "C:\\");
  // C:\MODELS\OLD has 13 characters: it starts at column 20 - 6.
  EXPECT_EQ(TextAt(Dumped("picker2"), 3, 14, 13, 4, 7), "C:\\MODELS\\OLD");
}

TEST_F(Program, WithTheMouseOnlyTheMiddleButtonEndsTheBoxAndOneClickClosesOneThing) {
  // Button 1 is the left one and 4 the middle one. The middle button is held for a while before
  // its release: a menu that took the same press again after the box had closed would close as
  // well, and the later dumps would show the editing screen.
  const std::string script = kPastTitle + "key F9\nkey Down\nkey Down\nkey Enter\n" + kClearPath +
                             "type C:\\NOWHERE\nkey Enter\nbuttons 1\nbuttons 0\n" +
                             DumpLine("left") + "buttons 4\nwait 200\nbuttons 0\n" +
                             DumpLine("menu") + "key Up\nkey Up\nkey Enter\nbuttons 4\nwait 200\n" +
                             "buttons 0\n" + DumpLine("menu-again") + "key Esc\n";
  ASSERT_EQ(Run(script), 0) << Log();
  EXPECT_EQ(TextAt(Dumped("left"), 13, 10, 21, 4, 7), "   PATH NOT FOUND.   ");
  EXPECT_EQ(TextAt(Dumped("menu"), 2, 5, 10, 4, 7), "FILE  MENU");
  EXPECT_TRUE(testing::Highlighted(Dumped("menu"), 6, 3));
  // The picker closed by the middle button leaves the menu open.
  EXPECT_EQ(TextAt(Dumped("menu-again"), 2, 5, 10, 4, 7), "FILE  MENU");
  // Row 4 is LOAD, the entry the picker was opened from, so the highlight too is where it was.
  EXPECT_TRUE(testing::Highlighted(Dumped("menu-again"), 4, 3));
}

TEST_F(Program, SaveOntoAFullDiskShowsDiskFullResumesInTheMenuAndKeepsTheEarlierFile) {
  const fs::path disk = work_.Path() / "DISK";
  testing::TmpfsMount mount(disk, "size=16k");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << mount.Why() << ")";
  const std::string earlier = Bytes({2, 0, 0, 7, 0, 0, 0, 0, 1, 2, 3, 0, 9, 40});
  // The file goes in before the filler takes the rest of the space. It has background 7 and a
  // block at (1, 2, 3), unlike the model being saved, so a partial overwrite would be noticed.
  support::WriteHostFile(disk / "MODEL.KBR", earlier);
  mount.Fill("FILLER");
  // MODEL.KBR exists, so the overwrite question comes first and needs the "y" before the write is
  // tried. The "start" dump records the editing screen before the menu opens, as the reference for
  // the pixel compared below.
  const std::string script = kPastTitle + "key Enter\n" + DumpLine("start") + SaveAs("MODEL") +
                             "key y\n" + DumpLine("full") + "key Esc\n" + DumpLine("menu") +
                             "key Esc\n";
  // The small mount itself serves as drive C:, while script, log and dumps go to the work folder
  // outside it and are not affected by the full disk.
  ASSERT_EQ(Run(script, disk), 0) << Log();
  EXPECT_EQ(TextAt(Dumped("full"), 13, 10, 21, 4, 7), "     DISK FULL.      ");
  const platform::Screen menu = Dumped("menu");
  EXPECT_EQ(TextAt(menu, 2, 5, 10, 4, 7), "FILE  MENU");
  EXPECT_EQ(TextAt(menu, 5, 5, 10, 1, 7), "SAVE MODEL");
  EXPECT_TRUE(testing::Highlighted(menu, 5, 3));
  // The "Saving File" box has gone with the error box.
  EXPECT_EQ(menu.Pixel(100, 90), Dumped("start").Pixel(100, 90));
  EXPECT_EQ(ReadHostFile(disk / "MODEL.KBR"), earlier);
  // Nothing of the save's own is left: only the model and the filler.
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 2);
}

TEST_F(Program, SaveToAReadOnlyFolderShowsWriteProtected) {
  const fs::path disk = work_.Path() / "DISK";
  testing::TmpfsMount mount(disk, "size=64k");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << mount.Why() << ")";
  ASSERT_TRUE(mount.MakeReadOnly());
  // The folder is empty, so no overwrite question comes up and the write is tried straight after
  // the name.
  const std::string script = kPastTitle + "key Enter\n" + SaveAs("MODEL") + DumpLine("box") +
                             "key Esc\n" + DumpLine("menu") + "key Esc\n";
  ASSERT_EQ(Run(script, disk), 0) << Log();
  EXPECT_EQ(TextAt(Dumped("box"), 13, 10, 21, 4, 7), "DISK WRITE PROTECTED.");
  EXPECT_EQ(TextAt(Dumped("menu"), 2, 5, 10, 4, 7), "FILE  MENU");
  // An empty folder also shows that no temporary file was created on the way.
  EXPECT_TRUE(fs::is_empty(disk));
}

TEST_F(Program, ModelNamedAtStartIsLoaded) {
  drive_.Write("ROBOT.KBR", Bytes({2, 0, 0, 7, 0, 0, 0, 0, 4, 0, 4, 0, 9, 40}));
  // One script for both runs: it only saves what the program started with, under another name. The
  // size or content of COPY.KBR then tells whether a model was loaded at the start.
  const std::string script = kPastTitle + SaveAs("COPY") + "key Esc\n";
  ASSERT_EQ(Run(script + "", drive_.Path()), 0) << Log();
  // Started without F=: COPY holds the empty model.
  EXPECT_EQ(ReadHostFile(drive_.Path() / "COPY.KBR").size(), 8u);

  // Started with F=ROBOT.KBR: the file's model. (COPY.KBR is gone first, or the save would ask.)
  fs::remove(drive_.Path() / "COPY.KBR");
  ASSERT_EQ(Run(script, drive_.Path(), "", "F=ROBOT.KBR"), 0);
  // The copy equals the source in every byte, background 7 included, because the source already
  // has version 2 and zeros in the bytes a save does not take from the model.
  EXPECT_EQ(ReadHostFile(drive_.Path() / "COPY.KBR"),
            Bytes({2, 0, 0, 7, 0, 0, 0, 0, 4, 0, 4, 0, 9, 40}));
}

TEST_F(Program, PickerListsSortedNamesAndMovesByTheRules) {
  // Created in reverse order, so that a picker listing files in order of creation would fail.
  for (const char* name : {"E", "D", "C", "B", "A"}) {
    drive_.Write(std::string(name) + ".KBR", Bytes({2, 0, 0, 7, 0, 0, 0, 0}));
  }
  drive_.Write("NOTES.TXT", "not a model");
  // There are four entries to a row, so Down adds 4 to the index. With five names the last entry
  // is "<ESCAPE>", index 5. Two Rights lead to entry 2, from where Down would give 6 and is
  // refused; one Left gives 1, and Down then reaches 5.
  const std::string script = kPastTitle + "key F9\n" + DumpLine("menu") + "key Enter\n" +
                             DumpLine("picker") + "key Right\nkey Right\nkey Down\n" +
                             DumpLine("refused") + "key Left\nkey Down\n" + DumpLine("escape") +
                             "key Enter\n" + DumpLine("back") + "key Enter\nkey Esc\n" +
                             DumpLine("back-esc") + "key Esc\n";
  ASSERT_EQ(Run(script), 0) << Log();
  const platform::Screen picker = Dumped("picker");
  const char* const expected[] = {"A", "B", "C", "D", "E"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(TextAt(picker, PickerRow(i), PickerColumn(i), 1, 1, 7), expected[i]) << i;
  }
  EXPECT_EQ(TextAt(picker, 6, 12, 8, 1, 7), "<ESCAPE>");
  // The frame: black edge, raised bevel light at the top and right, dark at the left and bottom.
  EXPECT_EQ(picker.Pixel(0, 0), 11);
  EXPECT_EQ(picker.Pixel(319, 199), 11);
  EXPECT_EQ(picker.Pixel(3, 3), 15);
  EXPECT_EQ(picker.Pixel(318, 198), 15);
  EXPECT_EQ(picker.Pixel(1, 198), 8);
  EXPECT_EQ(picker.Pixel(3, 196), 8);
  EXPECT_EQ(picker.Pixel(4, 100), 7);
  EXPECT_TRUE(testing::Highlighted(picker, 5, 3));
  EXPECT_TRUE(testing::Highlighted(Dumped("refused"), 5, 21));  // 2 + 4 > 5: stays on entry 2
  EXPECT_FALSE(testing::Highlighted(Dumped("refused"), 6, 3));
  EXPECT_TRUE(testing::Highlighted(Dumped("escape"), 6, 12));  // 1 + 4 = 5, "<ESCAPE>"
  // Enter on "<ESCAPE>" and Esc both give the menu back as it was.
  EXPECT_EQ(Dumped("back").pixels, Dumped("menu").pixels);
  EXPECT_EQ(Dumped("back-esc").pixels, Dumped("menu").pixels);
}

TEST_F(Program, PickerShowsTheFirst64NamesOrSaysThereAreNone) {
  ScratchFolder::Nested many(drive_, "MANY");
  // The names run from M100 to M169, so name order and number order agree. The files are empty and
  // would be refused on loading, but the picker lists them all the same.
  for (int i = 0; i < 70; ++i) many.Write("M" + std::to_string(100 + i) + ".KBR", "");
  fs::create_directories(drive_.Path() / "NONE");
  const std::string pathTo = "key F9\nkey Down\nkey Down\nkey Enter\n" + kClearPath + "type ";
  const std::string script = kPastTitle + pathTo +
                             "\\MANY\nkey Enter\nkey Up\nkey Up\nkey Enter\n" + DumpLine("many") +
                             "key Esc\n" + "key Down\nkey Down\nkey Enter\n" + kClearPath +
                             "type \\NONE\nkey Enter\nkey Up\nkey Up\nkey Enter\n" +
                             DumpLine("none") + "key Esc\nkey Esc\n";
  ASSERT_EQ(Run(script), 0) << Log();
  const platform::Screen many64 = Dumped("many");
  EXPECT_EQ(TextAt(many64, 5, 3, 4, 1, 7), "M100");
  // Entry 63, the last of the first 64, is M163: row 5 + 63 / 4 = 20 and the fourth column, 30.
  // "<ESCAPE>" is entry 64 and opens row 21.
  EXPECT_EQ(TextAt(many64, 20, 30, 4, 1, 7), "M163");
  EXPECT_EQ(TextAt(many64, 21, 3, 8, 1, 7), "<ESCAPE>");
  const platform::Screen none = Dumped("none");
  EXPECT_EQ(TextAt(none, 5, 3, 8, 1, 7), "<ESCAPE>");
  // With no names the prompt line changes, but "<ESCAPE>" is still listed as the first entry, so
  // there is something to highlight.
  EXPECT_EQ(TextAt(none, 22, 4, 34, 4, 7), "NO KUBRANT FILES IN THIS DIRECTORY");
  EXPECT_EQ(TextAt(none, 3, 17, 7, 4, 7), "C:\\NONE");  // 7 characters start at column 17
}

TEST_F(Program, CancelledOrBlankNameSavesNothingAndKeepsTheMenu) {
  // A block is placed so that there would be something to save. The first attempt is ended with
  // Esc in the name field; the second empties the field and presses Enter. Both must return to the
  // menu with the highlight on SAVE MODEL, which the single Enter between them depends on.
  const std::string script = kPastTitle + "key Enter\nkey F9\nkey Down\nkey Enter\nkey Esc\n" +
                             DumpLine("cancelled") + "key Enter\n" + kClearName + "key Enter\n" +
                             DumpLine("blank") + "key Esc\n";
  ASSERT_EQ(Run(script), 0) << Log();
  for (const char* dump : {"cancelled", "blank"}) {
    const platform::Screen menu = Dumped(dump);
    EXPECT_EQ(TextAt(menu, 2, 5, 10, 4, 7), "FILE  MENU") << dump;
    EXPECT_TRUE(testing::Highlighted(menu, 5, 3)) << dump;
  }
  // Checks for any file at all, so a file made from a blank name would be found too.
  EXPECT_TRUE(fs::is_empty(drive_.Path()));
}

TEST_F(Program, InvalidFileFromThePickerShowsTheBoxAndClosesTheMenu) {
  // The version byte 3 is the only thing wrong with this file.
  drive_.Write("BAD.KBR", Bytes({3, 0, 0, 7, 0, 0, 0, 0}));
  // Two Enters: one opens the picker, the other picks its first entry, BAD. After the box the menu
  // is closed, so the name field has to be reached from the editing screen with F9 again.
  const std::string script = kPastTitle + "key F9\nkey Enter\nkey Enter\n" + DumpLine("box") +
                             "key Esc\n" + DumpLine("after") + "key F9\nkey Down\nkey Enter\n" +
                             DumpLine("offered") + "key Esc\nkey Esc\n";
  ASSERT_EQ(Run(script), 0) << Log();
  const platform::Screen box = Dumped("box");
  EXPECT_EQ(box.Pixel(64, 88), kErrorBoxPictureColour);
  EXPECT_EQ(TextAt(box, 13, 10, 21, 0, 15), "  INVALID .KBR FILE  ");  // under the highlight
  // The comparison is for the menu's title in its own colours, so any other screen content in that
  // place passes.
  EXPECT_NE(TextAt(Dumped("after"), 2, 5, 10, 4, 7), "FILE  MENU");
  // The refused file's name is the model's name now.
  EXPECT_EQ(TextAt(Dumped("offered"), 13, 16, 3, 15, 0), "BAD");
  EXPECT_EQ(ReadHostFile(drive_.Path() / "BAD.KBR"), Bytes({3, 0, 0, 7, 0, 0, 0, 0}));
}

TEST_F(Program, ChangeOfPathToADriveAloneKeepsThatDrivesDirectory) {
  ScratchFolder::Nested d(folder_, "D");
  fs::create_directories(d.Path() / "SUB");
  fs::create_directories(drive_.Path() / "MODELS");
  const std::string pathTo = "key F9\nkey Down\nkey Down\nkey Enter\n" + kClearPath + "type ";
  const std::string picker = "key Up\nkey Up\nkey Enter\n";
  // Both drives are given a directory in turn, then "D:" alone is entered while C: is current. It
  // must lead back to D:\SUB, the directory last set on that drive, and not to its root. A lone
  // backslash then means the root of the drive now in use, which is D:. After Esc from the picker
  // the highlight is on LOAD, hence the two Downs before each later change.
  const std::string script =
      kPastTitle + pathTo + "D:\\SUB\nkey Enter\n" + "key Enter\n" + kClearPath +
      "type C:\\MODELS\nkey Enter\n" + picker + DumpLine("c-models") + "key Esc\n" +
      "key Down\nkey Down\nkey Enter\n" + kClearPath + "type D:\nkey Enter\n" + picker +
      DumpLine("d-alone") + "key Esc\n" + "key Down\nkey Down\nkey Enter\n" + kClearPath +
      "type \\\nkey Enter\n" + picker + DumpLine("d-root") + "key Esc\nkey Esc\n";
  // The drives are passed as one list, so the addition starts with a semicolon after the C: entry.
  ASSERT_EQ(Run(script, drive_.Path(), ";D=" + d.Path().string()), 0) << Log();
  EXPECT_EQ(TextAt(Dumped("c-models"), 3, 16, 9, 4, 7), "C:\\MODELS");
  EXPECT_EQ(TextAt(Dumped("d-alone"), 3, 17, 6, 4, 7), "D:\\SUB");
  EXPECT_EQ(TextAt(Dumped("d-root"), 3, 19, 3, 4, 7), "D:\\");
}

TEST_F(Program, HelpKeysOfTheMenuThePickerAndTheQuestions) {
  drive_.Write("A.KBR", Bytes({2, 0, 0, 7, 0, 0, 0, 0}));
  // The help key differs between the questions: F10 for overwrite and clear, F1 for quit, which is
  // itself opened with F10. Each question first gets the key that is not its own, then the right
  // one. Esc leaves the help page and returns to the question, so "n" is still needed to end it.
  const std::string script =
      kPastTitle + "key F9\nkey F1\n" + DumpLine("menu-help") + "key Esc\n" +
      "key Enter\nkey F1\n" + DumpLine("picker-help") + "key Esc\nkey Esc\n" + SaveAs("A") +
      "key F1\n" + DumpLine("overwrite-f1") + "key F10\n" + DumpLine("overwrite-help") +
      "key Esc\n" + DumpLine("overwrite-back") + "key n\nkey Esc\n" + "key F3\nkey F1\n" +
      DumpLine("clear-f1") + "key F10\n" + DumpLine("clear-help") + "key Esc\nkey n\n" +
      "key F10\nkey F10\n" + DumpLine("quit-f10") + "key F1\n" + DumpLine("quit-help") +
      "key Esc\nkey n\n";
  ASSERT_EQ(Run(script), 0) << Log();
  // Help is shown in text mode, where row 24 has the page's title from column 30 on, 19 characters
  // long. Given a graphics dump the row is empty and substr throws, which fails the test instead
  // of comparing nothing.
  const auto page = [&](const std::string& dump) { return DumpedTextRow(dump, 24).substr(29, 19); };
  EXPECT_EQ(page("menu-help"), "KUBRANT Help Page N");
  EXPECT_EQ(page("picker-help"), "KUBRANT Help Page N");
  EXPECT_EQ(page("overwrite-help"), "KUBRANT Help Page N");
  EXPECT_EQ(page("clear-help"), "KUBRANT Help Page L");
  EXPECT_EQ(page("quit-help"), "KUBRANT Help Page L");
  // The other question's help key does nothing; the question stays.
  EXPECT_EQ(Dumped("overwrite-f1").Pixel(104, 118), 21 % 16);
  EXPECT_EQ(Dumped("overwrite-back").Pixel(104, 118), 21 % 16);
  EXPECT_EQ(Dumped("clear-f1").Pixel(104, 88), kClearPictureColour);
  EXPECT_EQ(Dumped("quit-f10").Pixel(104, 88), kQuitPictureColour);
}

// The questions, run in this process so the current directory at the end can be read.
using Ended = shell::testing::Outcome;

// Runs the editor inside the test process and hands back its end state: exit status, last screen
// and current directory. The script and its dumps work as in Run, but no log.txt is written, so
// Log() has nothing to show for these runs.
Ended RunHere(const ScratchFolder& drive, const ScratchFolder& data, const std::string& script) {
  platform::HostSettings settings = shell::testing::SettingsFor(drive);
  settings.dataFolder = data.Path().string();
  return shell::testing::RunHeadless(settings, "", script);
}

TEST_F(Program, QuitNoAndEscPutTheScreenBackOtherKeysAndTheMouseAreIgnored) {
  // The "before" dump is taken after a block has been placed, so the screen to be restored is not
  // an empty one. Enter and a second F10 must not answer the quit question, nor may the left
  // button. The clear question is then declined with a capital "N".
  const std::string script =
      kPastTitle + "key Enter\n" + DumpLine("before") + "key F10\n" + DumpLine("asked") +
      "key q\nkey Enter\nkey F10\nbuttons 1\nbuttons 0\n" + DumpLine("still") + "key n\n" +
      DumpLine("after-n") + "key F10\nkey Esc\n" + DumpLine("after-esc") + "key F3\nkey F1\n" +
      DumpLine("clear-asked") + "key N\n" + DumpLine("after-clear-no");
  const Ended end = RunHere(drive_, data_, script);
  EXPECT_EQ(end.status, 0);
  const platform::Screen before = Dumped("before");
  EXPECT_EQ(Dumped("asked").Pixel(104, 88), kQuitPictureColour);
  EXPECT_EQ(Dumped("still").Pixel(104, 88), kQuitPictureColour);
  // All pixels are compared, so the question's box and anything it covered must be back exactly.
  EXPECT_EQ(Dumped("after-n").pixels, before.pixels);
  EXPECT_EQ(Dumped("after-esc").pixels, before.pixels);
  EXPECT_EQ(Dumped("clear-asked").Pixel(104, 88), kClearPictureColour);
  EXPECT_EQ(Dumped("after-clear-no").pixels, before.pixels);
  // The script runs out with no question answered by yes, so the program stops while still in
  // graphics mode. A confirmed quit switches to text mode.
  EXPECT_EQ(end.screen.mode, platform::VideoMode::Graphics);
}

TEST_F(Program, ClearYesEmptiesTheModelAndKeepsTheCursor) {
  // Two blocks are placed, the second after a step to the right. That step gives the cursor an x
  // other than 0, without which a reset to the origin could not be told from a kept cursor.
  const std::string script = kPastTitle + "key Enter\nkey Right\nkey Enter\nkey F3\nkey Y\n" +
                             SaveAs("EMPTY") + "key Esc\n" + DumpLine("end");
  const Ended end = RunHere(drive_, data_, script);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(ReadHostFile(drive_.Path() / "EMPTY.KBR").size(), 8u);
  // The coordinate read-out still shows x 1.
  EXPECT_EQ(TextAt(Dumped("end"), 23, 35, 2, 1, 7).back(), '1');
}

TEST_F(Program, QuitYesEndsInTheTextModeInTheStartDirectory) {
  fs::create_directories(drive_.Path() / "MODELS");
  // The path is moved to \MODELS before quitting, so the program really has another directory to
  // come back from when it ends in C:\.
  const std::string script = kPastTitle + "key F9\nkey Down\nkey Down\nkey Enter\n" + kClearPath +
                             "type \\MODELS\nkey Enter\nkey Esc\nkey F10\nkey y\n";
  const Ended end = RunHere(drive_, data_, script);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.screen.mode, platform::VideoMode::Text);
  EXPECT_EQ(end.screen.textRow, 25);
  EXPECT_EQ(end.screen.textColumn, 1);
  EXPECT_EQ(end.directory, "C:\\");
}

}  // namespace
}  // namespace kubrant::files

// Alt+E in the running editor: the kubrant program under the headless frontend with the shipped
// data files, driven by a script, with dumps of the screen and the files it leaves on its drive.

#include "kubrant/exchange/export_command.h"

#include <gtest/gtest.h>

#include "kubrant/exchange/vox.h"
#include "kubrant/files/model_file.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/support/program_session.h"
#include "tests/support/screen_text.h"
#include "tests/support/tmpfs_mount.h"

namespace kubrant::exchange {
namespace {

namespace fs = std::filesystem;
using support::ReadHostFile;

const std::string kPastTitle = "key Enter\nkey Enter\n";

class ExportKey : public ::testing::Test {
 protected:
  ExportKey() {
    model::Model m;
    testing::PutCubes(m, 2, 0, 2, 4, 1, 3);
    testing::PutBlock(m, 0, 0, 0, testing::kCube * 1000 + 'K' + 118, model::FirstColour(17));
    house_ = files::EncodeModelFile(m, 0, 7);
    fs::create_directories(drive_);
    support::WriteHostFile(drive_ / "HOUSE.KBR", house_);
  }

  // Runs the editor on drive C with HOUSE.KBR loaded at the start; its exit status.
  int Run(const std::string& script, const fs::path& drive) {
    const fs::path scriptFile = work_.Path() / "script.txt";
    support::WriteHostFile(scriptFile, kPastTitle + script);
    support::WriteHostFile(drive / "HOUSE.KBR", house_);
    return support::RunHeadless(KUBRANT_PROGRAM, {.folder = drive,
                                                  .script = scriptFile,
                                                  .drives = "C=" + drive.string(),
                                                  .data = KUBRANT_SOURCE_DIR "/data",
                                                  .arguments = "F=HOUSE.KBR",
                                                  .output = work_.Path() / "log.txt"});
  }
  int Run(const std::string& script) { return Run(script, drive_); }

  std::string Dump(const std::string& name) const {
    return "dump " + (work_.Path() / name).string() + "\n";
  }
  platform::Screen Dumped(const std::string& name) const {
    const std::string bytes = ReadHostFile(work_.Path() / name);
    EXPECT_EQ(bytes.size(), 1u + 64000u + 16u) << name;
    return support::GraphicsDump(bytes).value_or(platform::Screen{});
  }
  // The text a row of the screen shows from column col on, in ink fg on paper bg.
  static std::string TextAt(const platform::Screen& s, int row, int col, int width, int fg,
                            int bg) {
    std::string text;
    for (int c = col; c < col + width; ++c) text += support::ReadCell(s, row, c, fg, bg).character;
    return text;
  }
  // Where a line of text of the box starts on its row, or 0.
  static int Find(const platform::Screen& s, int row, const std::string& text, int fg, int bg) {
    for (int col = 1; col + static_cast<int>(text.size()) - 1 <= 40; ++col) {
      if (TextAt(s, row, col, static_cast<int>(text.size()), fg, bg) == text) return col;
    }
    return 0;
  }
  std::string Log() const { return ReadHostFile(work_.Path() / "log.txt"); }

  testing::ScratchFolder work_{"kubrant-export"};
  fs::path drive_ = work_.Path() / "C";
  std::string house_;
};

TEST_F(ExportKey, AltEWritesEveryFormatIntoTheFileMenusFolderAndSaysWhere) {
  fs::create_directories(drive_ / "MODELS");
  const std::string changePath = [] {
    std::string s = "key F9\nkey Down\nkey Down\nkey Enter\nkey";
    for (int i = 0; i < 34; ++i) s += " Del";
    return s + "\ntype C:\\MODELS\nkey Enter\nkey Esc\n";
  }();
  const std::string script = changePath + Dump("before") + "key Alt-E\n" + Dump("box") +
                             "key Enter\n" + Dump("still") + "key Esc\n" + Dump("after") +
                             "key F10\nkey y\n";
  ASSERT_EQ(Run(script), 0) << Log();

  const fs::path out = drive_ / "MODELS";
  const struct {
    std::string name, start;
  } files[] = {{"HOUSE.GLB", "glTF"},    {"HOUSE.OBJ", "# KUBRANT"}, {"HOUSE.MTL", "# KUBRANT"},
               {"HOUSE.STL", "KUBRANT"}, {"HOUSE.VOX", "VOX "},      {"HOUSE.PNG", "\x89PNG"}};
  for (const auto& f : files) {
    EXPECT_EQ(ReadHostFile(out / f.name).substr(0, f.start.size()), f.start) << f.name;
  }
  EXPECT_NE(ReadHostFile(out / "HOUSE.OBJ").find("\nmtllib HOUSE.MTL\n"), std::string::npos);
  EXPECT_EQ(DecodeVox(ReadHostFile(out / "HOUSE.VOX")).voxels.size(), 13u * 8 * 8 * 8);
  // Nothing else: no temporary file is left, the start folder keeps only the model.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 6);
  EXPECT_EQ(std::distance(fs::directory_iterator(drive_), fs::directory_iterator()), 2);

  const platform::Screen box = Dumped("box");
  int row = 0;
  for (int r = 1; r <= 25 && row == 0; ++r)
    row = Find(box, r, "MODEL EXPORTED - PRESS ESC", 15, 1) ? r : 0;
  ASSERT_NE(row, 0) << "the box's title";
  EXPECT_NE(Find(box, row + 1, "C:\\MODELS\\", 1, 7), 0);
  EXPECT_NE(Find(box, row + 2, "HOUSE.GLB .OBJ .MTL .STL .VOX .PNG", 1, 7), 0);
  // Only Esc ends the box; then the screen is as it was.
  EXPECT_EQ(Dumped("still").pixels, box.pixels);
  EXPECT_EQ(Dumped("after").pixels, Dumped("before").pixels);
}

TEST_F(ExportKey, FilesAlreadyThereAskOnceNoKeepsThemYesReplacesThemAll) {
  support::WriteHostFile(drive_ / "HOUSE.STL", "an older print");
  support::WriteHostFile(drive_ / "HOUSE.PNG", "an older picture");
  const std::string script = Dump("before") + "key Alt-E\n" + Dump("question") + "key n\n" +
                             Dump("after-no") + "key Alt-E\n" + "key Y\n" + Dump("box") +
                             "key Esc\nkey F10\nkey y\n";
  ASSERT_EQ(Run(script), 0) << Log();
  // The overwrite question's picture where the save puts it (its black rim at the corner), and
  // after N the screen as it was.
  const platform::Screen question = Dumped("question");
  EXPECT_EQ(question.Pixel(104, 118), 11);
  EXPECT_NE(question.pixels, Dumped("before").pixels);
  EXPECT_EQ(Dumped("after-no").pixels, Dumped("before").pixels);
  // Asked once: after Y the files are written and the box says so.

  int row = 0;
  for (int r = 1; r <= 25 && row == 0; ++r)
    row = Find(Dumped("box"), r, "MODEL EXPORTED - PRESS ESC", 15, 1) ? r : 0;
  EXPECT_NE(row, 0);
  EXPECT_EQ(ReadHostFile(drive_ / "HOUSE.STL").substr(0, 7), "KUBRANT");
  EXPECT_EQ(ReadHostFile(drive_ / "HOUSE.PNG").substr(0, 4), "\x89PNG");
  EXPECT_TRUE(fs::exists(drive_ / "HOUSE.GLB"));
}

TEST_F(ExportKey, NoLeavesTheOldFilesAndWritesNoneOfTheOthers) {
  support::WriteHostFile(drive_ / "HOUSE.VOX", "an older voxel model");
  ASSERT_EQ(Run("key Alt-E\nkey Esc\nkey F10\nkey y\n"), 0) << Log();
  EXPECT_EQ(ReadHostFile(drive_ / "HOUSE.VOX"), "an older voxel model");
  EXPECT_FALSE(fs::exists(drive_ / "HOUSE.GLB"));
  EXPECT_FALSE(fs::exists(drive_ / "HOUSE.PNG"));
}

TEST_F(ExportKey, ADiskErrorGoesThroughTheErrorTrapToTheFileMenu) {
  const fs::path disk = work_.Path() / "DISK";
  support::TmpfsMount mount(disk, "size=64k");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << mount.Why() << ")";
  support::WriteHostFile(disk / "HOUSE.KBR", house_);
  ASSERT_TRUE(mount.MakeReadOnly());
  const std::string script = Dump("before") + "key Alt-E\n" + Dump("error") + "key Esc\n" +
                             Dump("menu") + "key Esc\n" + Dump("after") + "key F10\nkey y\n";
  ASSERT_EQ(Run(script, disk), 0) << Log();
  const platform::Screen error = Dumped("error");
  EXPECT_EQ(TextAt(error, 13, 10, 21, 4, 7), "DISK WRITE PROTECTED.");
  EXPECT_EQ(TextAt(Dumped("menu"), 2, 5, 10, 4, 7), "FILE  MENU");
  // The file menu closes over the editing screen as it was before the export.
  EXPECT_EQ(Dumped("after").pixels, Dumped("before").pixels);
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 1);
}

TEST(ExportedLines, NameTheFolderAndTheFilesAndWrapALongFolder) {
  Settings s;
  s.storedDrive = "C:";
  s.storedDirectory = "\\";
  s.currentModelName = "NONAME";
  EXPECT_EQ(ExportedLines(s), (std::vector<std::string>{"MODEL EXPORTED - PRESS ESC", "C:\\",
                                                        "NONAME.GLB .OBJ .MTL .STL .VOX .PNG"}));
  s.storedDirectory = "\\A-LONG~1\\FOLDERS\\ONE.IN\\ANOTHER\\AND\\MORE";
  const auto lines = ExportedLines(s);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1] + lines[2], "C:\\A-LONG~1\\FOLDERS\\ONE.IN\\ANOTHER\\AND\\MORE\\");
  EXPECT_LE(lines[1].size(), 36u);
}

}  // namespace
}  // namespace kubrant::exchange

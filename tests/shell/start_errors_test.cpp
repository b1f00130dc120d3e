// The start under the error rules: data files reached through links load, a data file that
// cannot be opened is named, a picture that would not fit where it is drawn stops the start at
// once, and host settings that cannot be used refuse the start with their reason.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/dos_files.h"
#include "shell_fixture.h"

namespace kubrant::shell {
namespace {

namespace fs = std::filesystem;
using testing::ExitStatusOf;
using testing::ScratchFolder;
using testing::SettingsFor;
using testing::TestFrontend;
using testing::TextRow;

constexpr const char* kDataFiles[] = {"KUBRANT.DT1", "KUBRANT.DT2", "KUBRANT.HLP", "KUBRANT.DOC"};

// Packaged installs link the data files to where the package keeps them, outside every drive:
// with a data folder of links, and with links in the start folder itself.
TEST(StartErrors, DataFilesReachedThroughLinksLoad) {
  ScratchFolder folder;
  ScratchFolder::Nested package(folder, "package");
  testing::WriteDataFiles(package);
  ScratchFolder::Nested share(folder, "share");
  ScratchFolder::Nested start(folder, "start");
  for (const char* name : kDataFiles) {
    fs::create_symlink(package.Path() / name, share.Path() / name);
    fs::create_symlink(package.Path() / name, start.Path() / name);
  }
  platform::HostSettings throughDataFolder = SettingsFor(start);
  throughDataFolder.dataFolder = share.Path().string();
  for (const platform::HostSettings& settings : {throughDataFolder, SettingsFor(start)}) {
    const testing::Outcome out = testing::RunHeadless(settings, "", "");
    EXPECT_EQ(out.status, 0);
    ASSERT_EQ(out.screen.mode, platform::VideoMode::Graphics) << TextRow(out.screen, 1);
    EXPECT_EQ(out.screen.Pixel(100, 60), testing::TitleColour(100, 60));
  }
  // A model file is still a file of its drive only: a link out of it is not listed.
  fs::create_symlink(package.Path() / "KUBRANT.DT1", start.Path() / "OUT.KBR");
  TestFrontend frontend;
  platform::Platform platform(frontend, SettingsFor(start), "");
  EXPECT_EQ(platform.FindFirst("*.KBR"), "");
}

// The loading, step by step, counting the file operations each data file's loading begins
// with; the open is the third (after the directory search and its end).
TEST(StartErrors, ADataFileThatCannotBeOpenedIsNamed) {
  ScratchFolder folder;
  testing::WriteDataFiles(folder);
  std::vector<int> opens;
  {
    TestFrontend frontend;
    platform::Platform platform(frontend, SettingsFor(folder), "");
    auto state = std::make_unique<ProgramState>();
    EnterGraphicsMode(*state, platform);
    for (auto load : {LoadPictures, LoadShapeTables, LoadHelpPages, LoadManual}) {
      opens.push_back(platform.Files().OperationCount() + 3);
      load(*state, platform);
    }
  }
  for (std::size_t i = 0; i < opens.size(); ++i) {
    SCOPED_TRACE(kDataFiles[i]);
    TestFrontend frontend;
    platform::Platform platform(frontend, SettingsFor(folder), "");
    platform.Files().FailOperation(opens[i], platform::kErrorNotReady);
    EXPECT_EQ(ExitStatusOf([&] { shell::Run(platform); }), 1);
    EXPECT_EQ(TextRow(platform.GetScreen(), 1), "A DATA FILE USED BY KUBRANT COULD NOT BE READ.");
    const std::string why = TextRow(platform.GetScreen(), 2);
    EXPECT_EQ(why.find("Error 71 in " + std::string(kDataFiles[i]) + " Open"), 0u) << why;
  }
}

struct PictureCase {
  model::Picture picture;
  int width;
  int height;
  bool loads;
};

// Each picture as large as its place allows loads; a pixel more than the screen has room for at
// one of its places, though its buffer would hold it, stops the start with the file's message.
TEST(StartErrors, APictureThatWouldNotFitWhereItIsDrawnStopsTheStart) {
  using model::Picture;
  const PictureCase cases[] = {
      {Picture::Cursor3D, 21, 8, true},  // at the grid's right end, x 299
      {Picture::Cursor3D, 22, 8, false},
      {Picture::Cursor3D, 8, 14, true},  // at its lowest cell, y 186
      {Picture::Cursor3D, 8, 15, false},
      {Picture::Quit, 216, 16, true},  // at (104, 88)
      {Picture::Quit, 224, 16, false},
      {Picture::ErrorBox, 256, 16, true},  // at (64, 88)
      {Picture::ErrorBox, 264, 16, false},
      {Picture::OverwriteQuestion, 40, 82, true},  // at (104, 118)
      {Picture::OverwriteQuestion, 40, 83, false},
      {Picture::Floor, 160, 100, true},  // at (0, 100)
      {Picture::Floor, 160, 101, false},
      {Picture::PickerSelection, 30, 3, true},  // over the twelfth shape, x 290
      {Picture::PickerSelection, 31, 3, false},
  };
  for (const PictureCase& c : cases) {
    const int n = static_cast<int>(c.picture);
    SCOPED_TRACE("picture " + std::to_string(n) + ", " + std::to_string(c.width) + " x " +
                 std::to_string(c.height));
    ScratchFolder folder;
    testing::WriteDataFiles(folder);
    std::string pictures = testing::PictureFile();
    const std::string picture =
        testing::PictureBytes(c.width, c.height, [](int x, int y) { return (x + y) % 16; });
    ASSERT_LE(picture.size(), 2u * model::kPictureCapacityWords[static_cast<std::size_t>(n)])
        << "the case must fit the buffer";
    pictures.replace(model::PictureOffset(n), picture.size(), picture);
    folder.Write("KUBRANT.DT1", pictures);
    TestFrontend frontend;
    platform::Platform platform(frontend, SettingsFor(folder), "M=0");
    const int status = ExitStatusOf([&] { shell::Run(platform); });
    if (c.loads) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Graphics);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(TextRow(platform.GetScreen(), 1), "A DATA FILE USED BY KUBRANT COULD NOT BE READ.");
      EXPECT_EQ(TextRow(platform.GetScreen(), 2),
                "Error 5 in KUBRANT.DT1 picture " + std::to_string(n) + ".");
    }
  }
}

// The settings a user got wrong are refused before anything starts, with status 2 and the
// reason on standard error.
TEST(StartErrors, HostSettingsThatCannotBeUsedRefuseTheStart) {
  ScratchFolder folder;
  const struct {
    const char* variables;
    const char* says;
  } cases[] = {
      {"KUBRANT_DRIVES='D=/media/usb;E'", "KUBRANT_DRIVES: \"E\" has no \"=\""},
      {"KUBRANT_DRIVES='CD=/x'", "KUBRANT_DRIVES: \"CD=/x\" does not start with a drive letter"},
      {"KUBRANT_DRIVES='D='", "KUBRANT_DRIVES: \"D=\" names no folder"},
      {"KUBRANT_VIDEO=tv", "KUBRANT_VIDEO must be sdl or headless"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variables);
    const std::string command = "cd '" + folder.Path().string() +
                                "' && env -u KUBRANT_DATA KUBRANT_VIDEO=headless " + c.variables +
                                " '" KUBRANT_PROGRAM "' 2>stderr.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::string said = support::ReadHostFile(folder.Path() / "stderr.txt");
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace kubrant::shell

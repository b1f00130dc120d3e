// The editor's start run the way the program runs it: RunProgram over the headless frontend,
// with a script, a data folder and the exit status the caller sees.

#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace kubrant::shell {
namespace {

using testing::Outcome;
using testing::RunHeadless;
using testing::ScratchFolder;

TEST(ProgramRun, ReachesTheTitlePictureFromTheDataFolderAndWaitsForAKey) {
  ScratchFolder folder;
  ScratchFolder::Nested data(folder, "DATA");
  testing::WriteDataFiles(data);
  platform::HostSettings settings = testing::SettingsFor(folder);
  settings.dataFolder = data.Path().string();
  const Outcome out = RunHeadless(settings, "", "");
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.screen.mode, platform::VideoMode::Graphics);
  EXPECT_EQ(out.screen.Pixel(100, 60), testing::TitleColour(100, 60));
  EXPECT_EQ(out.screen.palette[0], 3);
}

TEST(ProgramRun, MissingDataFileEndsWithTheStopAndStatusOne) {
  ScratchFolder folder;
  testing::WriteDataFiles(folder);
  std::filesystem::remove(folder.Path() / "KUBRANT.DOC");
  const Outcome out = RunHeadless(testing::SettingsFor(folder), "", "");
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.screen.mode, platform::VideoMode::Text);
  EXPECT_EQ(testing::TextRow(out.screen, 1), "A DATA FILE USED BY KUBRANT IS NOT PRESENT IN");
}

}  // namespace
}  // namespace kubrant::shell

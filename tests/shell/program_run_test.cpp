// The editor's start run the way the program runs it: RunProgram over the headless frontend,
// with a script, a data folder and the exit status the caller sees.

#include <gtest/gtest.h>

#include "kubrant/shell/run.h"
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/run_program.h"
#include "kubrant/toolkit/platform/script.h"
#include "shell_fixture.h"

namespace kubrant::shell {
namespace {

using testing::ScratchFolder;

struct Outcome {
  int status = -1;
  platform::Screen screen;
};

// Runs the program on the scripted frontend; the screen is the one the program ended on.
Outcome RunHeadless(const platform::HostSettings& settings, const std::string& arguments,
                    const std::string& script) {
  platform::HeadlessFrontend frontend(settings, platform::ScriptPlayer::Parse(script));
  Outcome out;
  out.status = platform::RunProgram(frontend, settings, arguments, [&out](platform::Platform& p) {
    struct Keep {
      Outcome& out;
      platform::Platform& p;
      ~Keep() { out.screen = p.GetScreen(); }
    } keep{out, p};
    return shell::Run(p);
  });
  return out;
}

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

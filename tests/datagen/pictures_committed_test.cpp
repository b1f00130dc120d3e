// The shipped KUBRANT.DT1 is a generated file: the committed copy, and the copy the build
// writes, must equal a fresh generation from the shipped KUBRANT.DT2, and the editor's own loader
// must take it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "tests/datagen/pictures_fixture.h"
#include "tests/support/host_files.h"

namespace kubrant::datagen::pictures {
namespace {

const std::filesystem::path kSource(KUBRANT_SOURCE_DIR);
const std::filesystem::path kBuild(KUBRANT_BINARY_DIR);

using support::ReadHostFile;

TEST(CommittedPicturesTest, ShapeTablesTheyAreDrawnWithAreTheShippedOnes) {
  EXPECT_TRUE(std::filesystem::exists(kSource / "data" / "KUBRANT.DT2"))
      << "data/KUBRANT.DT2 is not committed yet; the pictures were drawn with the build's copy";
}

TEST(CommittedPicturesTest, PictureFileEqualsAFreshGeneration) {
  const std::string fresh = EncodePictureFile(testing::Fresh().set);
  EXPECT_TRUE(fresh == ReadHostFile(kSource / "data" / "KUBRANT.DT1"))
      << "data/KUBRANT.DT1 is stale: rebuild and commit it";
  EXPECT_TRUE(fresh == ReadHostFile(kBuild / "data" / "KUBRANT.DT1"));
}

TEST(CommittedPicturesTest, EditorLoadsTheCommittedFile) {
  platform::HostSettings settings;
  settings.video = "headless";
  settings.dataFolder = (kSource / "data").string();
  platform::HeadlessFrontend frontend(settings);
  platform::Platform platform(frontend, settings);
  ProgramState state;
  shell::EnterGraphicsMode(state, platform);
  EXPECT_NO_THROW(shell::LoadPictures(state, platform));
  EXPECT_TRUE(state.glyphs.loaded);
  // The title picture is on the screen.
  const auto& title = state.pictures[model::Picture::Title];
  EXPECT_EQ(platform.ReadPixel(160, 30), testing::PixelOf(title, 160, 30));
}

}  // namespace
}  // namespace kubrant::datagen::pictures

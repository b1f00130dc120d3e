// The generator's own input and command line: a shape file it cannot use is reported as an
// error, never drawn from halfway, and the command refuses arguments it does not understand.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/errors.h"
#include "tests/datagen/pictures_fixture.h"
#include "tests/support/host_files.h"
#include "tests/support/scratch_folder.h"
#include "tools/datagen/pictures/pictures_main.h"

namespace kubrant::datagen::pictures {
namespace {

class ShapeFileTest : public ::testing::Test {
 protected:
  void WriteShapes(const std::string& text) const { scratch_.Write("KUBRANT.DT2", text); }
  // The error number a canvas on the folder's shape file raises, or 0.
  int ErrorOf() const {
    return support::ErrorOf([this] { Canvas canvas(folder_.string()); });
  }
  static std::string Shipped() {
    return support::ReadHostFile(testing::ShapeFolder() / "KUBRANT.DT2");
  }
  const support::ScratchFolder scratch_{"kubrant-pictures"};
  const std::filesystem::path folder_ = scratch_.Path();
};

TEST_F(ShapeFileTest, MissingTruncatedOrOutOfRangeTablesAreErrors) {
  EXPECT_EQ(ErrorOf(), platform::kErrorFileNotFound);
  const std::string shipped = Shipped();
  ASSERT_FALSE(shipped.empty());
  WriteShapes(shipped.substr(0, shipped.size() / 2));
  EXPECT_NE(ErrorOf(), 0);
  // A group of 13 shapes, and a shape number beyond the library.
  WriteShapes("1,13,0,1,2,3,4,5,6,7,8,9,10,11,12,13\n");
  EXPECT_EQ(ErrorOf(), platform::kErrorSubscriptOutOfRange);
  WriteShapes("1,2,0,1,333\n");
  EXPECT_EQ(ErrorOf(), platform::kErrorSubscriptOutOfRange);
  WriteShapes(shipped);
  EXPECT_EQ(ErrorOf(), 0);
}

TEST_F(ShapeFileTest, CommandRefusesWhatItCannotDo) {
  auto run = [](std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return PicturesMain(static_cast<int>(argv.size()), argv.data());
  };
  const std::string out = (folder_ / "KUBRANT.DT1").string();
  EXPECT_EQ(run({"pictures"}), 2);
  EXPECT_EQ(run({"pictures", (folder_ / "SHAPES.TXT").string(), out}), 2);
  EXPECT_EQ(run({"pictures", (folder_ / "KUBRANT.DT2").string(), out}), 1);  // not there
  EXPECT_FALSE(std::filesystem::exists(out));
  WriteShapes(Shipped());
  EXPECT_EQ(run({"pictures", (folder_ / "KUBRANT.DT2").string(), (folder_ / "no" / "x").string()}),
            1);
  EXPECT_EQ(run({"pictures", (folder_ / "KUBRANT.DT2").string(), out}), 0);
  EXPECT_EQ(std::filesystem::file_size(out), model::kDt1Bytes);
}

}  // namespace
}  // namespace kubrant::datagen::pictures

// The shipped KUBRANT.HLP and KUBRANT.DOC are generated files: the committed copies, and the
// copies the build writes, must equal a fresh generation from data/src.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/datagen/text/help_file.h"
#include "tools/datagen/text/manual_file.h"
#include "tools/datagen/text/source_text.h"
#include "tools/datagen/text/text_main.h"

namespace kubrant::datagen {
namespace {

const std::filesystem::path kSource(KUBRANT_SOURCE_DIR);
const std::filesystem::path kBuild(KUBRANT_BINARY_DIR);

TEST(CommittedTextFilesTest, HelpFileEqualsAFreshGeneration) {
  const std::string fresh = GenerateHelpFile(kSource / "data" / "src" / "help");
  EXPECT_TRUE(fresh == ReadWholeFile(kSource / "data" / "KUBRANT.HLP"))
      << "data/KUBRANT.HLP is stale: rebuild and commit it";
  EXPECT_TRUE(fresh == ReadWholeFile(kBuild / "data" / "KUBRANT.HLP"));
  // The records read back as 24 pages, in the format the program loads.
  EXPECT_EQ(ReadHelpFile(fresh).size(), 24u);
}

TEST(CommittedTextFilesTest, ManualEqualsAFreshGeneration) {
  const std::string fresh = GenerateManualFile(kSource / "data" / "src" / "manual");
  EXPECT_TRUE(fresh == ReadWholeFile(kSource / "data" / "KUBRANT.DOC"))
      << "data/KUBRANT.DOC is stale: rebuild and commit it";
  EXPECT_TRUE(fresh == ReadWholeFile(kBuild / "data" / "KUBRANT.DOC"));
}

TEST(HelpFileReaderTest, RefusesImagesThatAreNot24Records) {
  const std::string one = std::string("\x00\x02", 2) + "ab";
  std::string image;
  for (int i = 0; i < 24; ++i) image += one;
  EXPECT_EQ(ReadHelpFile(image).size(), 24u);
  EXPECT_THROW(ReadHelpFile(image.substr(0, image.size() - 1)), std::runtime_error);
  EXPECT_THROW(ReadHelpFile(image + "x"), std::runtime_error);
  EXPECT_THROW(ReadHelpFile(std::string("\xFF\xFF", 2) + image), std::runtime_error);
}

// The command as the build runs it: a fault in a source names the file and line and leaves no
// output behind.
TEST(TextCommandTest, WritesTheFileOrNothing) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kubrant-text-cmd";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "manual");
  std::ofstream(folder / "manual" / "a.txt", std::ios::binary) << "hello\n";
  const std::string source = (folder / "manual").string();
  const std::string target = (folder / "KUBRANT.DOC").string();
  std::string command = "manual";
  std::vector<char*> args = {command.data(), const_cast<char*>(source.c_str()),
                             const_cast<char*>(target.c_str())};
  EXPECT_EQ(TextMain(3, args.data()), 0);
  EXPECT_EQ(ReadWholeFile(target), "hello\r\n");

  std::filesystem::remove(target);
  std::ofstream(folder / "manual" / "b.txt", std::ios::binary) << std::string(90, 'x') << "\n";
  EXPECT_EQ(TextMain(3, args.data()), 1);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(TextMain(1, args.data()), 2);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kubrant::datagen

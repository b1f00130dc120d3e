// The run mark-up of the help pages: the viewer's expansion, and the generator's compression
// that must always expand back to exactly what it was given.

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "tools/datagen/text/help_file.h"

namespace kubrant::datagen {
namespace {

const std::string kMark(1, kRunMark);

struct ExpandCase {
  const char* what;
  std::string page;
  std::string shown;
};

TEST(HelpRunsTest, ExpandsAsTheViewerDoes) {
  const ExpandCase cases[] = {
      {"five hyphens between letters", "AB" + kMark + "5;-C", "AB-----C"},
      {"a count of 0 leaves nothing", "A" + kMark + "0;xB", "AB"},
      {"blanks pad a row", kMark + "3; |", "   |"},
      {"the run character may be the semicolon", kMark + "4;;", ";;;;"},
      {"the run character may be a digit", kMark + "4;7" + kMark + "2;8", "777788"},
      {"a semicolon outside mark-up stays", "a;b" + kMark + "2;cd", "a;bccd"},
      {"several runs in a row", kMark + "2;a" + kMark + "3;b" + kMark + "1;c", "aabbbc"},
      {"a count that is not a number is 0", "x" + kMark + "z;yw", "xw"},
      {"mark-up without its semicolon stays as it is", "x" + kMark + "12", "x" + kMark + "12"},
  };
  for (const ExpandCase& c : cases) {
    EXPECT_EQ(ExpandRuns(c.page), c.shown) << c.what;
  }
}

TEST(HelpRunsTest, CompressesOnlyRunsOfFourOrMore) {
  EXPECT_EQ(CompressRuns("aaa"), "aaa");
  EXPECT_EQ(CompressRuns("aaaa"), kMark + "4;a");
  EXPECT_EQ(CompressRuns("x" + std::string(80, ' ') + "y"), "x" + kMark + "80; y");
  EXPECT_EQ(CompressRuns(";;;;;1111"), kMark + "5;;" + kMark + "4;1");
  EXPECT_EQ(CompressRuns(""), "");
}

TEST(HelpRunsTest, RefusesTheRunMarkItself) {
  EXPECT_THROW(CompressRuns("a" + kMark + "b"), std::invalid_argument);
}

// Pages are full of digits, semicolons and blanks next to runs; none of them may confuse the
// expansion, whatever their order.
TEST(HelpRunsTest, CompressionAlwaysExpandsBack) {
  const std::string alphabet = " ;0123456789a\xCD\xC4";
  std::mt19937 random(7);
  for (int trial = 0; trial < 2000; ++trial) {
    std::string text;
    const int pieces = static_cast<int>(random() % 30);
    for (int i = 0; i < pieces; ++i) {
      const char c = alphabet[random() % alphabet.size()];
      text.append(random() % 7 + 1, c);
    }
    const std::string packed = CompressRuns(text);
    ASSERT_EQ(ExpandRuns(packed), text) << "text of " << text.size() << " bytes";
    ASSERT_LE(packed.size(), text.size());
  }
}

}  // namespace
}  // namespace kubrant::datagen

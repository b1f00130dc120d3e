// Printing in the running editor: the kubrant program under the headless frontend, driven by a
// script, with the shipped data files. The page pictures of its prints must show the picture
// the screen showed, the right way round in both orientations; a printer that fails gives the
// error box and the editing screen back.

#include <gtest/gtest.h>

#include <string>

#include "print_fixture.h"
#include "tests/support/program_session.h"
#include "tests/support/shipped_data.h"

namespace kubrant::print {
namespace {

namespace fs = std::filesystem;
using testing::ReadHostFile;
using testing::ReadPng;
using testing::TextAt;

const fs::path kData = support::ShippedData();

// Past the title screens, a small model: a row of blocks, one stacked, one further back.
const std::string kModel =
    "key a\nkey a\n"
    "key Enter Right Enter Right Enter Up Enter PgUp Enter Right Right Enter\n";
const std::string kToBegin = " Down Down Down Down";  // PRINTER= to BEGIN PRINTING

class PrintProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!support::AllDataFiles(kData))
      GTEST_SKIP() << "the shipped data files are not all in data/";
  }

  int Run(const std::string& script, const std::string& printer = {}) {
    folder_.Write("script.txt", script);
    return support::RunHeadless(
        KUBRANT_PROGRAM,
        {.folder = folder_.Path(),
         .script = folder_.Path() / "script.txt",
         .drives = "C=" + folder_.Path().string(),
         .data = kData,
         .environment = printer.empty() ? "" : " KUBRANT_PRINTER='" + printer + "'",
         .output = folder_.Path() / "log.txt"});
  }

  // A raw graphics dump the script took, as a screen.
  platform::Screen Dump(const std::string& name) const {
    const std::string bytes = ReadHostFile(folder_.Path() / name);
    EXPECT_EQ(bytes.size(), 1u + 64000u + 16u) << name;
    EXPECT_EQ(bytes.substr(0, 1), "G") << name;
    platform::Screen blank;
    blank.mode = platform::VideoMode::Graphics;
    return support::GraphicsDump(bytes).value_or(blank);
  }

  shell::testing::ScratchFolder folder_;
};

// Black on the page where the picture is black, white where the picture and all around it are
// the background: checked at the middle of every pixel's dots.
void ExpectPageShows(const platform::Screen& picture, const platform::RgbImage& page,
                     bool portrait) {
  ASSERT_EQ(page.width, 1020);
  ASSERT_EQ(page.height, 1320);
  int black = 0;
  int mismatches = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int colour = picture.Pixel(x, y);
      bool clear = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx >= 0 && nx < 320 && ny >= 0 && ny < 200 && picture.Pixel(nx, ny) != 0)
            clear = false;
        }
      }
      if (colour != 11 && !clear) continue;
      // Band, step, and the pixel's first printer column, all at 8/72 inch a band.
      const int band = portrait ? y / 4 : (319 - x) / 4;
      const int step = portrait ? y % 4 : (319 - x) % 4;
      const int column = portrait ? 3 * x : 4 * y;
      const int px = (platform::kLeftMarginDots + 2 * column) / 2 + 1;
      const int py = (24 * band + 6 * step + 3) * 120 / 216;
      const std::uint8_t shade =
          page.rgb[3 * (static_cast<std::size_t>(py) * 1020 + static_cast<std::size_t>(px))];
      const bool ok = colour == 11 ? shade == 0 : shade == 255;
      if (colour == 11) ++black;
      if (!ok && ++mismatches <= 5) {
        ADD_FAILURE() << "screen (" << x << ", " << y << ") colour " << colour << " page (" << px
                      << ", " << py << ") shade " << int{shade};
      }
    }
  }
  EXPECT_GT(black, 500);  // the floor's outline and the blocks' edges
  EXPECT_EQ(mismatches, 0);
}

TEST_F(PrintProgram, APrintedModelShowsOnItsPagesInBothOrientations) {
  // The same picture as NONE shows it, then a portrait and a landscape print to files.
  const std::string script = kModel + "dump edit.raw\n" +
                             // NONE: the clean picture until a key
                             "key F8 Enter Enter" + kToBegin + " Enter\ndump picture.raw\nkey x\n" +
                             // IBM, PORTRAIT, print; then LANDSCAPE, print
                             "key F8 Enter Down Down Enter Down Down Enter\n" +
                             "key F8 Down Down Enter Down Down Enter\n" + "dump after.raw\n";
  ASSERT_EQ(Run(script), 0) << ReadHostFile(folder_.Path() / "log.txt");
  const platform::Screen picture = Dump("picture.raw");
  EXPECT_EQ(Dump("after.raw").pixels, Dump("edit.raw").pixels);

  const std::string portrait = ReadHostFile(folder_.Path() / "PRINT001.PRN");
  const std::string landscape = ReadHostFile(folder_.Path() / "PRINT002.PRN");
  EXPECT_EQ(portrait.size(), 7u + 50u * 964u + 1u);
  EXPECT_EQ(landscape.size(), 7u + 80u * 805u + 1u);
  ExpectPageShows(picture, ReadPng(folder_.Path() / "PRINT001-1.png"), true);
  ExpectPageShows(picture, ReadPng(folder_.Path() / "PRINT002-1.png"), false);
  EXPECT_FALSE(fs::exists(folder_.Path() / "PRINT001-2.png"));
}

TEST_F(PrintProgram, APrinterErrorShowsTheBoxAndGoesBackToTheMainLoop) {
  const std::string script = kModel + "dump edit.raw\nkey F8" + kToBegin +
                             " Enter\ndump box.raw\nkey Enter\nkey Esc\ndump after.raw\n";
  ASSERT_EQ(Run(script, (folder_.Path() / "GONE" / "LPT.PRN").string()), 0);
  EXPECT_EQ(TextAt(Dump("box.raw"), 13, 10, 21, 4, 7), "    PRINTER ERROR.   ");
  // Enter did nothing; Esc went back through the print menu's exit to the editing screen.
  EXPECT_EQ(Dump("after.raw").pixels, Dump("edit.raw").pixels);
}

}  // namespace
}  // namespace kubrant::print

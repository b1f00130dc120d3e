// Snapshots: the raw dump's layout and the PNG as the user sees the screen.

#include "kubrant/toolkit/platform/snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "kubrant/toolkit/platform/font.h"
#include "tests/support/host_files.h"
#include "tests/support/png_file.h"
#include "tests/support/scratch_folder.h"

namespace kubrant::platform {
namespace {

// Checks the two forms a screen is saved in, the raw byte dump and the PNG picture. A test fills a
// Screen, has it rendered or written, and compares the result with offsets and colours worked out
// by hand or taken from the palette, font and text colour functions. DumpBytes, whose layout is
// tested first, then serves as the reference for dump files, while pictures are read back through
// ReadPng. Output goes to the test temp directory or a scratch folder, and paths under
// /nonexistent provoke the write failures.
std::string TempPath(const std::string& name) { return ::testing::TempDir() + "kubrant_snapshot_" + name; }

using support::ReadPng;

// Pixels lie row by row, three bytes each: in a 320-wide image (3, 2) starts at byte (2 * 320 + 3)
// * 3 = 1929. The range is not checked, so x and y must lie inside the image.
Rgb At(const RgbImage& image, int x, int y) {
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
  return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(SnapshotDump, GraphicsModeIsGThenTheColourNumbersRowByRowThenThePalette) {
  Screen screen;
  screen.mode = VideoMode::Graphics;
  screen.Pixel(3, 2) = 12;
  screen.Pixel(319, 199) = 15;
  screen.palette[0] = 33;
  screen.palette[15] = 63;
  std::vector<std::uint8_t> dump = DumpBytes(screen);
  // One mode letter, 320 x 200 pixels at a byte each, 16 palette registers. ASSERT ends the test
  // on a wrong size, before the fixed offsets below could read past the end.
  ASSERT_EQ(dump.size(), 1u + 64000u + 16u);
  EXPECT_EQ(dump[0], 'G');
  EXPECT_EQ(dump[1 + 2 * 320 + 3], 12);
  // The last pixel: 1 + 199 * 320 + 319 = 64000, so the palette starts at 64001.
  EXPECT_EQ(dump[64000], 15);
  EXPECT_EQ(dump[64001], 33);
  EXPECT_EQ(dump[64001 + 11], 19);  // registers keep their standard values unless set
  EXPECT_EQ(dump[64016], 63);
}

TEST(SnapshotDump, TextModeIsTThenCharacterAndAttributePairsThenTheTextPosition) {
  Screen screen;
  screen.mode = VideoMode::Text;
  screen.Cell(2, 3) = {'K', 0x1e};
  screen.Cell(25, 80) = {219, 0x8f};
  screen.textRow = 25;
  screen.textColumn = 80;
  std::vector<std::uint8_t> dump = DumpBytes(screen);
  // 25 rows of 80 cells at two bytes each make 4000, framed by the mode letter and the row and
  // column of the text position.
  ASSERT_EQ(dump.size(), 1u + 4000u + 2u);
  EXPECT_EQ(dump[0], 'T');
  // A cell nobody wrote to is a space with attribute 0x07, not a zero byte.
  EXPECT_EQ(dump[1], ' ');
  EXPECT_EQ(dump[2], 0x07);
  // Cell takes row and column counted from 1, so (2, 3) has one full row and two cells before it:
  // 82 pairs, which puts the character at 165 and its attribute at 166.
  EXPECT_EQ(dump[1 + (80 + 2) * 2], 'K');
  EXPECT_EQ(dump[2 + (80 + 2) * 2], 0x1e);
  EXPECT_EQ(dump[3999], 219);
  EXPECT_EQ(dump[4000], 0x8f);
  EXPECT_EQ(dump[4001], 25);
  EXPECT_EQ(dump[4002], 80);
}

TEST(SnapshotDump, WriteDumpWritesExactlyTheBytes) {
  Screen screen;
  screen.Cell(1, 1).character = 'Z';
  std::string path = TempPath("exact.dmp");
  WriteDump(screen, path);
  EXPECT_EQ(support::ReadHostBytes(path), DumpBytes(screen));
  std::remove(path.c_str());
  EXPECT_THROW(WriteDump(screen, "/nonexistent/folder/x.dmp"), SnapshotError);
  EXPECT_THROW(WriteSnapshot(screen, "/nonexistent/folder/x.png"), SnapshotError);
}

TEST(SnapshotPng, GraphicsModeShowsEachPixelThroughItsPaletteRegister) {
  Screen screen;
  screen.mode = VideoMode::Graphics;
  for (int x = 0; x < 16; ++x) screen.Pixel(x, 100) = static_cast<std::uint8_t>(x);
  screen.palette[1] = 4;    // colour 1 now shows what colour 4 shows by default
  screen.palette[11] = 0;   // as the program does: colour 11 always black
  std::string path = TempPath("graphics.png");
  WriteSnapshot(screen, path);
  RgbImage image = ReadPng(path);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  for (int x = 0; x < 16; ++x) {
    // The expected colour comes from the same registers the picture used; the two checks after the
    // loop use fixed palette values instead, so they also catch a register that was changed back.
    EXPECT_TRUE(Same(At(image, x, 100), PaletteValueToRgb(screen.palette[static_cast<std::size_t>(x)]))) << x;
  }
  EXPECT_TRUE(Same(At(image, 1, 100), PaletteValueToRgb(4)));
  EXPECT_TRUE(Same(At(image, 11, 100), PaletteValueToRgb(0)));
  // This pixel was never drawn: it holds colour 0, whose register still has its default value 0.
  EXPECT_TRUE(Same(At(image, 319, 199), PaletteValueToRgb(0)));
  std::remove(path.c_str());
}

TEST(SnapshotPng, TextModeDrawsEachCellWithThe8x16CharacterSet) {
  Screen screen;
  screen.mode = VideoMode::Text;
  screen.Cell(1, 1) = {'A', 0x1e};   // yellow on blue
  screen.Cell(2, 80) = {219, 0x0c};  // full block, light red
  screen.Cell(25, 1) = {' ', 0xc7};  // bit 7 blinks: the background stays red, not light red
  std::string path = TempPath("text.png");
  WriteSnapshot(screen, path);
  RgbImage image = ReadPng(path);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  std::span<const std::uint8_t, 16> glyph = Glyph8x16('A');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // A glyph is 16 bytes, one for each row from the top, with bit 7 as the leftmost pixel. Set
      // bits take the foreground, 14 from the low half of 0x1e, and clear bits the background, 1.
      bool set = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      EXPECT_TRUE(Same(At(image, x, y), TextColourToRgb(set ? 14 : 1))) << x << "," << y;
    }
  }
  // Row 2, column 80 covers y 16 to 31 and x 632 to 639. The full block sets the whole cell, so a
  // gap at its right edge would show here.
  for (int y = 16; y < 32; ++y) {
    for (int x = 632; x < 640; ++x) EXPECT_TRUE(Same(At(image, x, y), TextColourToRgb(12))) << x << "," << y;
  }
  // Row 25 starts at y = 24 * 16 = 384, and a space shows only background. Of 0xc7 just bits 4 to
  // 6 count, giving 4; with bit 7 included it would be 12.
  EXPECT_TRUE(Same(At(image, 3, 24 * 16 + 5), TextColourToRgb(4)));
  std::remove(path.c_str());
}

// The screenshot is the picture at 4:3: every emulated pixel a whole 5 x 6 block, never blended
// with its neighbours.
TEST(SnapshotPng, TheScreenshotShowsEveryPixelAsAnExactBlockAtFourToThree) {
  Screen screen;
  screen.mode = VideoMode::Graphics;
  screen.Pixel(0, 0) = 15;
  screen.Pixel(1, 0) = 4;
  screen.Pixel(319, 199) = 14;
  const RgbImage shown = RenderScreenAsShown(screen);
  ASSERT_EQ(shown.width, 1600);
  ASSERT_EQ(shown.height, 1200);
  const RgbImage plain = RenderScreen(screen);
  // Counts the mismatches but reports only the first three, since a wrong scale could otherwise
  // print a message for nearly two million pixels.
  int wrong = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      if (!Same(At(shown, x, y), At(plain, x / 5, y / 6)) && ++wrong <= 3)
        ADD_FAILURE() << "pixel " << x << "," << y;
  EXPECT_EQ(wrong, 0);
  // (4, 5) is the last corner of the first 5 x 6 block and (5, 0) the first pixel of the next, so
  // a block one pixel too wide or narrow fails here.
  EXPECT_TRUE(Same(At(shown, 4, 5), PaletteValueToRgb(screen.palette[15])));
  EXPECT_TRUE(Same(At(shown, 5, 0), PaletteValueToRgb(screen.palette[4])));

  screen.mode = VideoMode::Text;
  const RgbImage text = RenderScreenAsShown(screen);
  // The same 5 x 6 block applied to the 640 x 400 text picture.
  EXPECT_EQ(text.width, 3200);
  EXPECT_EQ(text.height, 2400);
}
// A picture file appears whole or not at all, and a new one never takes a name in use.
TEST(SnapshotPng, FilesAreReplacedWholeAndNewOnesNeverOverwrite) {
  namespace fs = std::filesystem;
  const fs::path folder = TempPath("whole");
  // Leftovers of an earlier run would make fresh.png a name in use and upset the folder listing at
  // the end.
  fs::remove_all(folder);
  fs::create_directories(folder);
  Screen screen;
  screen.mode = VideoMode::Graphics;
  screen.Pixel(0, 0) = 15;
  const std::string path = (folder / "shot.png").string();
  // Plain text rather than a picture, so its content shows whether the refused write touched the
  // file.
  support::WriteHostFile(path, "an older file");
  EXPECT_FALSE(WriteNewScreenshot(screen, path));
  EXPECT_EQ(support::ReadHostFile(path), "an older file");
  WriteSnapshot(screen, path);  // replaces it
  // WriteSnapshot keeps the plain 320 x 200 size, while WriteNewScreenshot below writes the
  // enlarged one.
  EXPECT_EQ(ReadPng(path).width, 320);
  const std::string fresh = (folder / "fresh.png").string();
  EXPECT_TRUE(WriteNewScreenshot(screen, fresh));
  RgbImage image = ReadPng(fresh);
  ASSERT_EQ(image.width, 1600);
  EXPECT_TRUE(Same(At(image, 0, 0), PaletteValueToRgb(screen.palette[15])));
  // Nothing but the two pictures is left in the folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fresh.png", "shot.png"}));
  // A name in use returns false; a file that cannot be written throws.
  EXPECT_THROW(WriteNewScreenshot(screen, "/nonexistent/folder/x.png"), SnapshotError);
  fs::remove_all(folder);
}

TEST(SnapshotEndFiles, EachIsTriedAndEveryFailureIsNamed) {
  Screen screen;
  const support::ScratchFolder folder("kubrant-end-files");
  const std::string dump = (folder.Path() / "end.dmp").string();
  const std::string snap = (folder.Path() / "end.png").string();
  // try and catch instead of EXPECT_THROW, because the message has to be read: it must name the
  // path that failed.
  try {
    WriteEndFiles(screen, "/nonexistent/folder/end.png", dump);
    ADD_FAILURE() << "the picture's failure was not reported";
  } catch (const SnapshotError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/end.png"), std::string::npos);
  }
  // The dump is complete although the picture failed, so the exception may only be thrown after
  // both files have been tried.
  EXPECT_EQ(support::ReadHostBytes(dump), DumpBytes(screen));
  try {
    WriteEndFiles(screen, snap, "/nonexistent/folder/end.dmp");
    ADD_FAILURE() << "the dump's failure was not reported";
  } catch (const SnapshotError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/end.dmp"), std::string::npos);
  }
  // The reverse case: a failing dump must not cost the picture.
  EXPECT_TRUE(std::filesystem::exists(snap));
  try {
    // With both failing, a single exception has to carry both paths.
    WriteEndFiles(screen, "/nonexistent/a.png", "/nonexistent/b.dmp");
    ADD_FAILURE() << "the failures were not reported";
  } catch (const SnapshotError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("/nonexistent/a.png"), std::string::npos) << what;
    EXPECT_NE(what.find("/nonexistent/b.dmp"), std::string::npos) << what;
  }
  // nullopt asks for no file, so there is nothing to fail.
  EXPECT_NO_THROW(WriteEndFiles(screen, std::nullopt, std::nullopt));
}

}  // namespace
}  // namespace kubrant::platform

// The printer byte stream: its layout, the dot patterns, where a pixel lands in it, and a
// print from BEGIN PRINTING to the printer's file, NONE and printer errors included.
#include <algorithm>
#include <functional>

#include "kubrant/shell/error_trap.h"
#include "kubrant/toolkit/platform/dos_files.h"
#include "print_fixture.h"

namespace kubrant::print {
namespace {

using testing::Bands;
using testing::CountedBox;
using testing::PrintTest;
using testing::SolidPicture;
using testing::SplitStream;
using testing::TextAt;

struct StreamCase {
  const char* name;
  PrinterType type;
  int bottom;
  int orientation;  // 1 portrait
  int inversion;
  std::function<void(platform::Platform&)> paint;  // on the cleared print picture
  std::function<void(const Bands&)> check;
};

bool AllBytesAre(const Bands& b, char value) {
  return std::all_of(b.data.begin(), b.data.end(), [&](const std::string& band) {
    return std::all_of(band.begin(), band.end(), [&](char c) { return c == value; });
  });
}

// Only the first `count` bytes of band 0 are `value`; everything else is 0.
std::function<void(const Bands&)> OnlyFirstBytes(int count, int value) {
  return [=](const Bands& b) {
    for (std::size_t band = 0; band < b.data.size(); ++band) {
      for (std::size_t i = 0; i < b.data[band].size(); ++i) {
        const int expected = band == 0 && i < static_cast<std::size_t>(count) ? value : 0;
        ASSERT_EQ(static_cast<std::uint8_t>(b.data[band][i]), expected)
            << "band " << band << " byte " << i;
      }
    }
  };
}

const std::vector<StreamCase>& StreamCases() {
  static const std::vector<StreamCase> cases = {
      {"EmptyAbsentPortrait", PrinterType::Ibm, 0, 1, 0, nullptr,
       [](const Bands& b) { EXPECT_TRUE(AllBytesAre(b, '\x00')); }},
      {"EmptyAbsentLandscape", PrinterType::Ibm, 0, 0, 0, nullptr,
       [](const Bands& b) { EXPECT_TRUE(AllBytesAre(b, '\x00')); }},
      {"EmptyAbsentPortraitInverted", PrinterType::Ibm, 0, 1, 255, nullptr,
       [](const Bands& b) { EXPECT_TRUE(AllBytesAre(b, '\xff')); }},
      {"EmptyAbsentLandscapeInvertedEpson", PrinterType::Epson, 0, 0, 255, nullptr,
       [](const Bands& b) { EXPECT_TRUE(AllBytesAre(b, '\xff')); }},
      // Black at the top-left corner: upper and lower dot in all three columns of step 0.
      {"BlackTopLeftPortrait", PrinterType::Ibm, 0, 1, 0,
       [](platform::Platform& p) { p.SetPixel(0, 0, 11); }, OnlyFirstBytes(3, 0xC0)},
      // A white pixel anywhere prints nothing, in either table.
      {"WhitePortrait", PrinterType::Ibm, 0, 1, 0,
       [](platform::Platform& p) { p.SetPixel(100, 50, 15); }, OnlyFirstBytes(0, 0)},
      {"WhiteLandscape", PrinterType::Ibm, 0, 0, 0,
       [](platform::Platform& p) { p.SetPixel(100, 50, 15); }, OnlyFirstBytes(0, 0)},
      // Landscape starts at the screen's right edge: x 319 is step 0, x 316 step 3.
      {"BlackAt319Landscape", PrinterType::Ibm, 0, 0, 0,
       [](platform::Platform& p) { p.SetPixel(319, 0, 11); }, OnlyFirstBytes(4, 0xC0)},
      {"BlackAt316Landscape", PrinterType::Ibm, 0, 0, 0,
       [](platform::Platform& p) { p.SetPixel(316, 0, 11); }, OnlyFirstBytes(4, 0x03)},
      {"BlackAt316LandscapeInverted", PrinterType::Ibm, 0, 0, 255,
       [](platform::Platform& p) { p.SetPixel(316, 0, 11); },
       [](const Bands& b) {
         EXPECT_EQ(b.data[0].substr(0, 5), std::string("\xfc\xfc\xfc\xfc\xff"));
         EXPECT_EQ(b.data[79].back(), '\xff');
       }},
      // A pixel of the last row in portrait: band 49, step 3, bits 1 and 0.
      {"BottomRightPortrait", PrinterType::Ibm, 0, 1, 0,
       [](platform::Platform& p) { p.SetPixel(319, 199, 1); },
       [](const Bands& b) {
         EXPECT_EQ(b.data[49].substr(957), std::string("\x03\x03\x03"));
         EXPECT_EQ(std::count(b.data[49].begin(), b.data[49].end(), '\0'), 957);
       }},
      // The floor prints when the bottom is PRESENT.
      {"FloorPresentPortrait", PrinterType::Ibm, 1, 1, 0, nullptr,
       [](const Bands& b) {
         EXPECT_TRUE(std::all_of(b.data.begin(), b.data.begin() + 25, [](const std::string& band) {
           return band == std::string(kPortraitBandBytes, '\0');
         }));
         // Colour 2: 0xC0 0xC0 0x40 at every step.
         EXPECT_EQ(b.data[30].substr(0, 3), std::string("\xff\xff\x55"));
       }},
  };
  return cases;
}

class Stream : public PrintTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(Stream, HasTheLayoutAndTheBytes) {
  const StreamCase& c = GetParam();
  Start();
  Settings& s = state_->settings;
  s.printerType = c.type;
  s.printBottom = static_cast<std::int16_t>(c.bottom);
  s.printOrientation = static_cast<std::int16_t>(c.orientation);
  s.printInversion = static_cast<std::int16_t>(c.inversion);
  DrawPrintPicture(*state_, *platform_);
  if (c.paint) c.paint(*platform_);
  const std::string stream = PrintStream(*platform_, s);
  const auto bands = SplitStream(stream, c.orientation == 1);
  ASSERT_TRUE(bands.has_value()) << "not a complete print";
  EXPECT_EQ(bands->start.size(), c.type == PrinterType::Ibm ? 7u : 5u);
  c.check(*bands);
}

INSTANTIATE_TEST_SUITE_P(Cases, Stream, ::testing::ValuesIn(StreamCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The dot patterns as the printer manual's tables give them: per colour the columns of one
// pixel, upper dot 0x80, lower 0x40.
TEST(DotPatterns, GroupTheColoursAsTheTablesDo) {
  const std::vector<std::pair<std::vector<int>, PortraitPattern>> portrait = {
      {{0, 15}, {0x00, 0x00, 0x00}},   {{10, 14}, {0x00, 0x80, 0x00}},
      {{12, 13}, {0x00, 0x80, 0x40}},  {{3, 7}, {0x40, 0x80, 0x40}},
      {{5, 8, 9}, {0x40, 0xC0, 0x40}}, {{2, 4, 6}, {0xC0, 0xC0, 0x40}},
      {{1, 11}, {0xC0, 0xC0, 0xC0}}};
  const std::vector<std::pair<std::vector<int>, LandscapePattern>> landscape = {
      {{0, 15}, {0x00, 0x00, 0x00, 0x00}},  {{13, 14}, {0x00, 0x80, 0x00, 0x00}},
      {{10, 12}, {0x00, 0x80, 0x00, 0x40}}, {{7, 9}, {0x40, 0x80, 0x00, 0x40}},
      {{3, 5}, {0x40, 0x80, 0x40, 0x40}},   {{4, 8}, {0x40, 0x80, 0x40, 0xC0}},
      {{2, 6}, {0x40, 0xC0, 0x40, 0xC0}},   {{1}, {0x40, 0xC0, 0xC0, 0xC0}},
      {{11}, {0xC0, 0xC0, 0xC0, 0xC0}}};
  int seen = 0;
  for (const auto& [colours, pattern] : portrait) {
    for (const int c : colours) {
      EXPECT_EQ(PortraitDots(c), pattern) << "portrait colour " << c;
      ++seen;
    }
  }
  for (const auto& [colours, pattern] : landscape) {
    for (const int c : colours) EXPECT_EQ(LandscapeDots(c), pattern) << "landscape colour " << c;
  }
  EXPECT_EQ(seen, 16);  // every colour is in the portrait table once
  EXPECT_EQ(PortraitDots(-1), PortraitPattern{});
  EXPECT_EQ(LandscapeDots(16), LandscapePattern{});
}

TEST_F(PrintTest, EpsonSendsTheIbmBytesWithoutEscTwo) {
  Start();
  SolidPicture(state_->pictures[model::Picture::Floor], 320, 100, 9);
  for (const int orientation : {0, 1}) {
    Settings& s = state_->settings;
    s.printOrientation = static_cast<std::int16_t>(orientation);
    DrawPrintPicture(*state_, *platform_);
    platform_->SetPixel(5, 5, 11);
    s.printerType = PrinterType::Ibm;
    const std::string ibm = PrintStream(*platform_, s);
    s.printerType = PrinterType::Epson;
    const std::string epson = PrintStream(*platform_, s);
    ASSERT_EQ(ibm.size(), epson.size() + 2);
    EXPECT_EQ(ibm.substr(5, 2),
              "\x1b"
              "2");
    EXPECT_EQ(ibm.substr(0, 5) + ibm.substr(7), epson);
  }
}

// BEGIN PRINTING with a file as the printer: exactly the stream of the print picture reaches
// it, the screen from before the menu comes back, and the page picture is beside it.
TEST_F(PrintTest, PrintSendsThePictureAndPutsTheScreenBack) {
  Start();
  PaintEditingScreen();
  platform_->SaveRect(0, 0, 319, 199, state_->underMenuSave);
  state_->settings.printOrientation = 1;
  CountedBox box;
  Print(*state_, *platform_, box.Box());
  EXPECT_TRUE(box.numbers.empty());
  EXPECT_EQ(platform_->GetScreen().pixels, before_);
  EXPECT_FALSE(platform_->Files().IsOpen(kPrinterFile));

  DrawPrintPicture(*state_, *platform_);
  EXPECT_EQ(Printed(), PrintStream(*platform_, state_->settings));
  EXPECT_TRUE(Exists("PRINTER-1.png"));
  EXPECT_FALSE(Exists("PRINTER-2.png"));
}

TEST_F(PrintTest, NoneShowsThePictureUntilACommandAndOpensNoPrinter) {
  Start();
  PaintEditingScreen();
  platform_->SaveRect(0, 0, 319, 199, state_->underMenuSave);
  state_->settings.printerType = PrinterType::None;
  frontend_.Keys({"x"});
  CountedBox box;
  Print(*state_, *platform_, box.Box());
  ASSERT_EQ(frontend_.seen.size(), 1u);
  // The clean picture: the floor in the lower half, the background above it.
  EXPECT_EQ(frontend_.seen[0].Pixel(160, 50), 0);
  EXPECT_EQ(frontend_.seen[0].Pixel(160, 150), testing::kFloorColour);
  EXPECT_EQ(platform_->GetScreen().pixels, before_);
  EXPECT_FALSE(Exists("PRINTER.PRN"));
}

struct FailingPrinter {
  const char* name;
  const char* destination;  // relative to the scratch folder unless it is a command
};

class PrinterFails : public PrintTest, public ::testing::WithParamInterface<FailingPrinter> {};

// A printer that cannot be opened, or a command that fails while or after it takes the bytes:
// one error box with the printer error over the print picture, then the print menu's exit.
TEST_P(PrinterFails, ShowsOneBoxThenTheScreenComesBack) {
  const std::string destination = GetParam().destination;
  settings_.printer = destination[0] == '|' ? destination : (folder_.Path() / destination).string();
  settings_.printerAnswerMs = 300;  // the printers that never answer give up soon
  Start();
  PaintEditingScreen();
  platform_->SaveRect(0, 0, 319, 199, state_->underMenuSave);
  frontend_.Keys({"\r", "\x1b"});  // Enter does nothing in the box; Esc ends it
  const auto trapBox = [&](const platform::PlatformError& e) {
    shell::ShowErrorBox(*state_, *platform_, e);
  };
  int boxes = 0;
  Print(*state_, *platform_, [&](const platform::PlatformError& e) {
    ++boxes;
    EXPECT_EQ(e.Number(), platform::kErrorPrinter);
    trapBox(e);
  });
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(frontend_.AllTyped());
  ASSERT_EQ(frontend_.seen.size(), 2u);
  EXPECT_EQ(TextAt(frontend_.seen[1], 13, 10, 21, 4, 7), "    PRINTER ERROR.   ");
  EXPECT_EQ(frontend_.seen[1].Pixel(0, 0), 0);  // the print picture behind the box
  EXPECT_EQ(platform_->GetScreen().pixels, before_);
  EXPECT_FALSE(platform_->Files().IsOpen(kPrinterFile));
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, PrinterFails,
    ::testing::Values(FailingPrinter{"NoSuchFolder", "GONE/PRINTER.PRN"},
                      FailingPrinter{"CommandFails", "|exit 3"},
                      FailingPrinter{"CommandStopsReading", "|head -c 10 >/dev/null; exit 1"},
                      // Ends well, but the print stayed in its pipe.
                      FailingPrinter{"CommandReadsAPartAndEndsWell", "|head -c 10 >/dev/null"},
                      FailingPrinter{"CommandEndsWithoutReading", "|true"},
                      FailingPrinter{"CommandFailsAfterReadingAll", "|cat >/dev/null; exit 3"},
                      FailingPrinter{"CommandNeverReads", "|exec sleep 3 >/dev/null 2>&1"},
                      FailingPrinter{"CommandDoesNotEnd",
                                     "|cat >/dev/null; exec sleep 3 >/dev/null 2>&1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kubrant::print

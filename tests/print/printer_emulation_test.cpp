// The 9-pin printer emulation: known streams to the dots they must leave, line spacing as each
// model takes it, the wrap at the right margin, escape codes skipped whole, pages, and the page
// pictures the printer device writes beside a print file.
#include "kubrant/toolkit/platform/printer_emulation.h"

#include <random>

#include "print_fixture.h"

namespace kubrant::platform {
namespace {

using print::testing::PrintTest;
using print::testing::ReadPng;

// The pages a stream prints.
std::vector<PrintedPage> Pages(PrinterModel model, const std::string& stream) {
  std::vector<PrintedPage> pages;
  PrinterEmulation printer(model, [&](const PrintedPage& page) { pages.push_back(page); });
  // In two pieces, so a command split between writes is read as one.
  printer.Feed(std::string_view(stream).substr(0, stream.size() / 2));
  printer.Feed(std::string_view(stream).substr(stream.size() / 2));
  printer.Finish();
  return pages;
}

std::string Graphics(const std::string& columns) {
  const auto n = columns.size();
  return std::string("\x1bL", 2) + static_cast<char>(n & 0xFF) + static_cast<char>(n >> 8) +
         columns;
}

// Where a dot of ESC L column c (from the left margin) and pin p of a line at `down` lands.
constexpr int Across(int column) { return kLeftMarginDots + 2 * column; }
constexpr int Down(int down, int pin) { return down + kPinPitchRows * pin; }

TEST(PrinterEmulationTest, DoubleDensityColumnsPutEachBitOnItsPin) {
  // Column 0: the top and bottom pins; column 1: the second pin; column 2: nothing.
  const auto pages = Pages(PrinterModel::Epson, Graphics(std::string("\x81\x40\x00", 3)));
  ASSERT_EQ(pages.size(), 1u);
  const PrintedPage& p = pages[0];
  EXPECT_EQ(p.DotCount(), 3);
  EXPECT_TRUE(p.Dot(Across(0), Down(0, 0)));
  EXPECT_TRUE(p.Dot(Across(0), Down(0, 7)));
  EXPECT_TRUE(p.Dot(Across(1), Down(0, 1)));
}

struct SpacingCase {
  const char* name;
  std::string setup;  // before the first column
  int ibmDown;        // where the column after one line feed lands
  int epsonDown;
};

class Spacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(Spacing, LineFeedMovesAsTheModelSays) {
  const SpacingCase& c = GetParam();
  const std::string stream = c.setup + Graphics("\x80") + "\n" + Graphics("\x80");
  for (const auto& [model, down] :
       {std::pair{PrinterModel::Ibm, c.ibmDown}, std::pair{PrinterModel::Epson, c.epsonDown}}) {
    const auto pages = Pages(model, stream);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].DotCount(), 2) << "model " << static_cast<int>(model);
    // The line feed also took the head back to the margin.
    EXPECT_TRUE(pages[0].Dot(Across(0), down)) << "model " << static_cast<int>(model);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Spacing,
    ::testing::Values(SpacingCase{"Default", "", 36, 36},
                      // The IBM start: 8/72 kept until ESC 2; an Epson reads ESC 2 as 1/6.
                      SpacingCase{"EscAThenEsc2",
                                  "\x1b"
                                  "A\x08\x1b"
                                  "2",
                                  24, 36},
                      // The Epson start: at once on an Epson, never applied on an IBM.
                      SpacingCase{"EscAAlone",
                                  "\x1b"
                                  "A\x08",
                                  36, 24},
                      SpacingCase{"EscThree",
                                  "\x1b"
                                  "3\x05",
                                  5, 5},
                      SpacingCase{"EscZero",
                                  "\x1b"
                                  "0",
                                  27, 27},
                      SpacingCase{"ResetAfterEscA",
                                  "\x1b"
                                  "A\x08\x1b@",
                                  36, 36}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterEmulationTest, AFullLineOfGraphicsWrapsToTheNextBand) {
  // 961 columns with the top pin: 960 fill 8 inches, the last starts the next band.
  const std::string stream = std::string(
                                 "\x1b"
                                 "A\x08",
                                 3) +
                             Graphics(std::string(961, '\x80'));
  const auto pages = Pages(PrinterModel::Epson, stream);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].DotCount(), 961);
  EXPECT_TRUE(pages[0].Dot(Across(959), 0));
  EXPECT_FALSE(pages[0].Dot(Across(960), 0));
  EXPECT_TRUE(pages[0].Dot(Across(0), 24));
}

struct SkipCase {
  const char* name;
  std::string code;
  int dotsBefore;  // dots the code itself prints
};

class Skipped : public ::testing::TestWithParam<SkipCase> {};

// After the code the head is still at the margin and the next column prints normally: none of
// the code's parameters was taken for text or graphics.
TEST_P(Skipped, CodesTakeTheirParametersWithThem) {
  const SkipCase& c = GetParam();
  const auto pages = Pages(PrinterModel::Ibm, c.code + "\r" + Graphics("\x01"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].DotCount(), c.dotsBefore + 1);
  EXPECT_TRUE(pages[0].Dot(Across(0), Down(0, 7)));
}

INSTANTIATE_TEST_SUITE_P(Codes, Skipped,
                         ::testing::Values(SkipCase{"Unknown", std::string("\x1b\x18", 2), 0},
                                           SkipCase{"MasterSelect", "\x1b!A", 0},
                                           SkipCase{"PageLengthInLines",
                                                    "\x1b"
                                                    "CA",
                                                    0},
                                           SkipCase{"PageLengthInInches",
                                                    std::string("\x1b"
                                                                "C\x00"
                                                                "A",
                                                                4),
                                                    0},
                                           SkipCase{"TabStops",
                                                    std::string("\x1b"
                                                                "D\x08\x10\x00",
                                                                5),
                                                    0},
                                           SkipCase{"VerticalTabs",
                                                    std::string("\x1b"
                                                                "B\x02\x00",
                                                                4),
                                                    0},
                                           SkipCase{"Downloaded",
                                                    std::string("\x1b&\x00"
                                                                "AA",
                                                                5) +
                                                        std::string(12, 'A'),
                                                    0},
                                           SkipCase{"SingleDensity",
                                                    std::string("\x1b"
                                                                "K\x01\x00\xfe",
                                                                5),
                                                    7},
                                           SkipCase{"Quadruple",
                                                    std::string("\x1b"
                                                                "Z\x01\x00\x80",
                                                                5),
                                                    1},
                                           SkipCase{"BitImageMode",
                                                    std::string("\x1b*\x05\x02\x00\x80\x80", 7), 2},
                                           SkipCase{"EscAtEnd", "\x1b", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterEmulationTest, FormFeedEndsAPageAndTheNextStartsAtTheTop) {
  const std::string band = Graphics("\x80");
  const auto pages = Pages(PrinterModel::Epson, band + "\n\n" + band + "\f" + band + "\f");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].number, 1);
  EXPECT_EQ(pages[0].DotCount(), 2);
  EXPECT_TRUE(pages[0].Dot(Across(0), 72));
  EXPECT_EQ(pages[1].number, 2);
  EXPECT_EQ(pages[1].DotCount(), 1);
  EXPECT_TRUE(pages[1].Dot(Across(0), 0));
  // A form feed on an untouched sheet still ejects it; nothing after the last is a page.
  EXPECT_EQ(Pages(PrinterModel::Ibm, "\f").size(), 1u);
  EXPECT_TRUE(Pages(PrinterModel::Ibm,
                    "\x1b"
                    "A\x08")
                  .empty());
}

TEST(PrinterEmulationTest, TextPrintsCharactersAndRunsOffTheSheet) {
  const auto text = Pages(PrinterModel::Ibm, "I");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_GT(text[0].DotCount(), 5);
  // 67 line feeds of 1/6 inch pass the 11-inch sheet: the column is on the second page.
  const auto pages = Pages(PrinterModel::Ibm, std::string(67, '\n') + Graphics("\x80"));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[0].Blank());
  EXPECT_TRUE(pages[1].Dot(Across(0), 67 * 36 - kPageDotRows));
}

TEST(PrinterEmulationTest, ThePagePictureShowsEachDotBlackOnWhite) {
  const auto pages = Pages(PrinterModel::Epson, Graphics("\x80"));
  ASSERT_EQ(pages.size(), 1u);
  const RgbImage image = RenderPage(pages[0]);
  EXPECT_EQ(image.width, 1020);   // 8.5 inches at 120 per inch
  EXPECT_EQ(image.height, 1320);  // 11 inches
  const auto at = [&](int x, int y) {
    return image.rgb[3 * (static_cast<std::size_t>(y) * 1020 + static_cast<std::size_t>(x))];
  };
  EXPECT_EQ(at(30, 0), 0);  // the margin's first column
  EXPECT_EQ(at(31, 1), 0);
  EXPECT_EQ(at(29, 0), 255);
  EXPECT_EQ(at(32, 0), 255);
  EXPECT_EQ(at(30, 2), 255);
  EXPECT_EQ(std::count(image.rgb.begin(), image.rgb.end(), 0), 4 * 3);
}

TEST(PrinterEmulationTest, AnyBytesAtAllPrintWithoutHarm) {
  // Arbitrary streams, graphics counts up to 65535 and cut-off commands included.
  std::mt19937 random(12);
  for (int run = 0; run < 20; ++run) {
    std::string stream(20000, '\0');
    for (char& c : stream) {
      const auto r = random();
      c = static_cast<char>(r % 4 == 0 ? 0x1B : (r >> 8) & 0xFF);
    }
    int pages = 0;
    PrinterEmulation printer(run % 2 ? PrinterModel::Ibm : PrinterModel::Epson,
                             [&](const PrintedPage& page) {
                               ++pages;
                               EXPECT_EQ(page.number, pages);
                             });
    printer.Feed(stream);
    printer.Finish();
    EXPECT_EQ(printer.PagesOut(), pages);
    EXPECT_GE(printer.HeadDown(), 0);
    EXPECT_LT(printer.HeadDown(), kPageDotRows);
    EXPECT_LE(printer.HeadAcross(), 8 * 720);
  }
}

// The printer device draws each print to a file as its pages beside it, numbered on from the
// pictures already there.
TEST_F(PrintTest, PrintsToAFileComeOutAsPagePicturesBesideIt) {
  Start();
  for (int print = 0; print < 2; ++print) {
    platform_->SetPrinterModel(PrinterModel::Epson);
    platform_->OpenOutput("LPT1:", 1);
    platform_->WriteText(1, Graphics("\x80") + "\f" + Graphics(std::string(2, '\xff')));
    platform_->Close(1);
  }
  for (const int page : {1, 2, 3, 4}) {
    const RgbImage image = ReadPng(folder_.Path() / ("PRINTER-" + std::to_string(page) + ".png"));
    ASSERT_EQ(image.width, 1020) << "page " << page;
    EXPECT_EQ(image.rgb[3 * 30], 0) << "page " << page;
  }
  EXPECT_FALSE(Exists("PRINTER-5.png"));
}

TEST_F(PrintTest, APrinterDeviceGetsNoPicturesBesideIt) {
  settings_.printer = "/dev/null";
  Start();
  platform_->OpenOutput("LPT1:", 1);
  platform_->WriteText(1, Graphics("\x80") + "\f");
  platform_->Close(1);  // no picture could go beside it, and that is no printer error
  std::error_code ignored;
  EXPECT_FALSE(std::filesystem::remove("/dev/null-1.png", ignored));
}

}  // namespace
}  // namespace kubrant::platform

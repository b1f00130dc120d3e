#pragma once
// A 9-pin dot-matrix printer that prints onto pictures of pages, so a print to a file can be
// looked at. It reads the byte stream as the printer would: text, carriage return, line feed,
// form feed, the bit-image graphics commands, the line-spacing commands, and every other escape
// code skipped with the number of bytes it takes, so its parameters are never printed.
//
// Positions on the paper are kept finer than any command moves: across in 1/720 inch, down in
// 1/216 inch. A dot is recorded where its top-left corner lies, across in 1/240 inch (the finest
// graphics density) and down in 1/216 inch; the nine pins are 3/216 (1/72) inch apart. The
// printable line starts at a left margin of 1/4 inch and is 8 inches long; a character or a
// graphics column that would end beyond it goes to the start of the next line first.
//
// Line spacing follows the model: an Epson takes ESC A n (n/72 inch) at once and reads ESC 2 as
// 1/6 inch; an IBM keeps ESC A n until ESC 2 applies it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kubrant/toolkit/platform/snapshot.h"

namespace kubrant::platform {

enum class PrinterModel : int { Ibm = 1, Epson = 2 };

inline constexpr int kPageDotColumns = 2040;  // 8.5 inches at 240 per inch
inline constexpr int kPageDotRows = 2376;     // 11 inches at 216 per inch
inline constexpr int kDotColumnsPerInch = 240;
inline constexpr int kDotRowsPerInch = 216;
inline constexpr int kLeftMarginDots = 60;  // 1/4 inch
inline constexpr int kPinPitchRows = 3;     // 1/72 inch between pins
inline constexpr int kPagePixelsPerInch = 120;

// One sheet: where the dots are.
struct PrintedPage {
  int number = 1;                  // 1 for the first page of the stream
  std::vector<std::uint8_t> dots;  // kPageDotColumns x kPageDotRows, row by row; empty if none

  bool Dot(int column, int row) const;
  bool Blank() const { return dots.empty(); }
  int DotCount() const;
};

class PrinterEmulation {
 public:
  // sink receives each page as it leaves the printer.
  using PageSink = std::function<void(const PrintedPage&)>;
  PrinterEmulation(PrinterModel model, PageSink sink);

  // Takes the next bytes of the stream; a command may be split between calls.
  void Feed(std::string_view bytes);
  // The end of the stream: a page with dots on it still in the printer comes out.
  void Finish();
  int PagesOut() const { return pagesOut_; }

  // The head's place: across from the left margin in 1/720 inch, down the page in 1/216 inch.
  int HeadAcross() const { return across_; }
  int HeadDown() const { return down_; }
  int LineSpacing() const { return spacing_; }  // in 1/216 inch

 private:
  enum class State { Text, Escape, Parameters, Graphics, UntilNul };

  void Byte(std::uint8_t b);
  void Command(std::uint8_t command);
  void Parameters(std::uint8_t command);
  // One column of dots: the top eight pins from bit 7 (top) to bit 0, and the ninth below them.
  void GraphicsColumn(std::uint8_t bits, bool ninthPin = false);
  void Character(std::uint8_t c);
  void LineFeed(int rows);
  void CarriageReturn() { across_ = 0; }
  void FormFeed();
  // The sheet in the printer comes out to the sink, numbered, and a clean one takes its place.
  void EjectPage();
  void Reset();
  void MarkDot(int across720, int row);
  void MakeRoomFor(int width720);

  PrinterModel model_;
  PageSink sink_;
  PrintedPage page_;
  int pagesOut_ = 0;
  int across_ = 0;
  int down_ = 0;
  int spacing_ = 36;        // 1/6 inch
  int storedSpacing_ = 36;  // the IBM's ESC A value waiting for ESC 2

  State state_ = State::Text;
  std::uint8_t command_ = 0;
  std::string parameters_;
  std::size_t wanted_ = 0;  // parameter bytes the command takes
  long graphicsLeft_ = 0;   // data bytes of the graphics command still to come
  int columnWidth_ = 0;     // one graphics column, in 1/720 inch
  int bytesPerColumn_ = 1;  // 2 for the 9-pin command
  int columnByte_ = 0;
  std::uint8_t firstByte_ = 0;
  int nulLeft_ = 0;  // bytes an until-NUL list may still take
};

// The page as a picture at 120 pixels per inch (black dots on white), each dot 1/72 inch round.
RgbImage RenderPage(const PrintedPage& page);

}  // namespace kubrant::platform

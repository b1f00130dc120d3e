#pragma once
// KUBRANT.HLP: 24 help pages, A to X, each a record of a big-endian length and the page text.
//
// A page is shown as one stream of characters that fills the 80-column text screen row after row,
// so the layout lives in the characters: every source line becomes one screen row, padded with
// blanks to 80 columns. Runs of repeated characters (mostly that padding and the box-drawing
// lines) are stored as the byte 0xA8, a decimal count, ";" and the character; the viewer expands
// them each time it shows the page. Because the viewer always takes the first 0xA8 as the next
// run, the byte 0xA8 itself (an inverted question mark) can never appear in a page.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kubrant::datagen {

inline constexpr int kHelpPageCount = 24;
inline constexpr int kHelpColumns = 80;
inline constexpr int kHelpRows = 23;  // rows 24 and 25 belong to the viewer
inline constexpr std::size_t kHelpPageLimit = kHelpColumns * kHelpRows;
inline constexpr char kRunMark = static_cast<char>(0xA8);
inline constexpr std::size_t kShortestRun = 4;

// The letter of page 1..24.
char HelpPageLetter(int page);

// Replaces every run of kShortestRun or more equal bytes by the run mark-up. The text must not
// contain the run mark itself.
std::string CompressRuns(std::string_view text);

// The viewer's expansion, step by step as it does it: k times (k = the number of run marks in the
// text) take the first run mark, the first ";" after it, the character after that and the count
// between, and put count copies of the character in their place. A count that is not a number is
// 0. Mark-up without its ";" or character ends the expansion there (the rest stays as it is).
std::string ExpandRuns(std::string_view page);

// One page: the source (UTF-8, at most 23 lines of at most 80 characters) as the screen rows it
// fills, padded with blanks; trailing blank rows and the last row's trailing blanks are dropped,
// because the viewer clears the page area first. Throws SourceError.
std::string LayOutHelpPage(const std::string& fileName, std::string_view utf8);

// The page record text: LayOutHelpPage, compressed, checked to expand back exactly.
std::string BuildHelpPage(const std::string& fileName, std::string_view utf8);

// The source file of a page: <folder>/<letter>.txt.
std::filesystem::path HelpSourcePath(const std::filesystem::path& folder, int page);

// The whole KUBRANT.HLP from the 24 sources in folder. Each page's first row must name it
// ("Page A" on page A), so a page can never land under the wrong letter.
std::string GenerateHelpFile(const std::filesystem::path& folder);

// The 24 page texts of a KUBRANT.HLP image (unexpanded). Throws std::runtime_error when the
// image is not exactly 24 well-formed records.
std::vector<std::string> ReadHelpFile(std::string_view image);

}  // namespace kubrant::datagen

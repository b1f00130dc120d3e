// The command line of `kubrant-write`: splitting it into arguments and reading them left to right.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace write_tool {

inline constexpr std::size_t kMaxArguments = 19;
inline constexpr std::size_t kMaxTextCharacters = 80;
inline constexpr int kLastColumn = 79;

// What reading the options asks of the screen: the row range is checked against the last row
// as it stands when the option is read, and /X and /N change it on the spot.
class ArgumentHost {
 public:
  virtual ~ArgumentHost() = default;
  virtual int LastRow() = 0;
  virtual int CursorRow() = 0;
  virtual int CursorColumn() = 0;
  virtual void ExtendedMode() = 0;
  virtual void NormalMode() = 0;
};

struct WriteSettings {
  std::optional<int> row;     // empty: no /R given
  std::optional<int> column;  // empty: no /L given
  int colour = 7;             // background × 16 + foreground, bit 7 blink
  bool biosWrites = false;    // /S
  bool centre = false;        // /C (has no effect once /L is given)
  bool fileMode = false;      // an "@" argument
  bool help = false;          // /H or /?: nothing after it was read
  std::string text;           // at most kMaxTextCharacters bytes, each one PC character
  std::string fileName;
};

// Splits a command tail at blanks. An argument starting with a double quote runs to the next
// double quote (blanks included, both quotes removed, \" standing for a quote); a quote inside
// any other argument is an ordinary character. Takes at most kMaxArguments arguments.
std::vector<std::string> SplitCommandTail(std::string_view tail);

// The arguments of a host command line: the shell has already split the words, so each word is
// one argument, except that a word starting with a double quote follows the quoting rules of
// SplitCommandTail. At most kMaxArguments in all.
std::vector<std::string> ArgumentsFromArgv(int argc, const char* const* argv);

// The number a short field reads as: leading blanks, an optional sign, then digits; no digits
// read as 0.
int ReadNumber(std::string_view field);

// The colour an argument sets: the decimal number at its start when it is 1 to 255.
std::optional<int> ColourNumber(std::string_view argument);

WriteSettings ParseArguments(const std::vector<std::string>& arguments, ArgumentHost& host);

}  // namespace write_tool

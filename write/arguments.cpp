/*
 * Turns a command line into the settings of the write tool. The arguments come either from one raw
 * command tail or from an argv array, cut off at kMaxArguments in both cases, and are then read
 * from left to right. Switches, a file name, a colour and the text are told apart by how an
 * argument begins, and a later one replaces an earlier one of its kind.
 */
#include "write/arguments.h"

namespace write_tool {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads one quoted argument starting at the opening quote; returns the position after it.
std::size_t ReadQuoted(std::string_view tail, std::size_t pos, std::string& out) {
  ++pos;  // the opening quote
  while (pos < tail.size()) {
    const char c = tail[pos];
    // Only a backslash right before a quote is special; elsewhere it is kept as a normal
    // character.
    if (c == '\\' && pos + 1 < tail.size() && tail[pos + 1] == '"') {
      out.push_back('"');
      pos += 2;
      continue;
    }
    ++pos;
    // Without a closing quote the argument runs to the end of the tail.
    if (c == '"') break;
    out.push_back(c);
  }
  return pos;
}

}  // namespace

// A quote is special only at the start of an argument, and the closing one ends it even without a
// blank: "a b"c gives two arguments, a b and c. A pair of quotes with nothing between gives an
// empty argument.
std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> result;
  std::size_t pos = 0;
  while (result.size() < kMaxArguments) {
    while (pos < tail.size() && IsBlank(tail[pos])) ++pos;
    if (pos >= tail.size()) break;
    std::string argument;
    if (tail[pos] == '"') {
      pos = ReadQuoted(tail, pos, argument);
    } else {
      while (pos < tail.size() && !IsBlank(tail[pos])) argument.push_back(tail[pos++]);
    }
    result.push_back(std::move(argument));
  }
  return result;
}

// Skips the program name. A word that still begins with a quote is split again as a command tail;
// other words are taken whole, with any blanks in them.
std::vector<std::string> ArgumentsFromArgv(int argc, const char* const* argv) {
  std::vector<std::string> result;
  for (int i = 1; i < argc && result.size() < kMaxArguments; ++i) {
    const std::string_view word = argv[i] != nullptr ? argv[i] : "";
    if (!word.empty() && word.front() == '"') {
      for (std::string& part : SplitCommandTail(word)) {
        if (result.size() == kMaxArguments) break;
        result.push_back(std::move(part));
      }
    } else {
      result.emplace_back(word);
    }
  }
  return result;
}

// Skips white space, takes an optional sign and stops at the first character that is not a digit:
// "7x" gives 7, and a field without digits gives 0.
int ReadNumber(std::string_view field) {
  std::size_t pos = 0;
  while (pos < field.size() && (field[pos] == ' ' || (field[pos] >= '\t' && field[pos] <= '\r'))) ++pos;
  bool negative = false;
  if (pos < field.size() && (field[pos] == '+' || field[pos] == '-')) negative = field[pos++] == '-';
  int value = 0;
  for (; pos < field.size() && field[pos] >= '0' && field[pos] <= '9'; ++pos) {
    // Further digits are read but ignored once the value reaches 100000, so it stays at or below
    // 999999 and cannot overflow.
    if (value < 100000) value = value * 10 + (field[pos] - '0');
  }
  return negative ? -value : value;
}

// Uses the leading digits only, so "12abc" is colour 12. "0" and "300" are out of range and give
// nothing, which makes the caller treat them as text.
std::optional<int> ColourNumber(std::string_view argument) {
  int value = 0;
  std::size_t digits = 0;
  for (; digits < argument.size() && argument[digits] >= '0' && argument[digits] <= '9'; ++digits) {
    if (value <= 255) value = value * 10 + (argument[digits] - '0');
  }
  if (digits == 0 || value < 1 || value > 255) return std::nullopt;
  return value;
}

WriteSettings ParseArguments(const std::vector<std::string>& arguments, ArgumentHost& host) {
  WriteSettings settings;
  for (const std::string& argument : arguments) {
    const char first = argument.empty() ? '\0' : argument.front();
    if (first == '/' || first == '-') {
      const char letter = argument.size() > 1 ? argument[1] : '\0';
      // The number field is the two characters after the letter, however many follow.
      const std::string_view field =
          argument.size() > 2 ? std::string_view(argument).substr(2, 2) : std::string_view();
      switch (letter) {
        case 'c': case 'C':
          settings.centre = true;
          break;
        case 'r': case 'R': {
          int row = ReadNumber(field);
          // A bare /r gives row 0, while /r-5 is out of range and falls back to the cursor's row.
          // The limit is asked for at this point, after any mode switch from an earlier argument.
          if (row < 0 || row > host.LastRow()) row = host.CursorRow();
          settings.row = row;
          break;
        }
        case 'l': case 'L': {
          int column = ReadNumber(field);
          if (column < 0 || column > kLastColumn) column = host.CursorColumn();
          settings.column = column;
          break;
        }
        case 's': case 'S':
          settings.biosWrites = true;
          break;
        case 'x': case 'X':
          host.ExtendedMode();
          break;
        case 'n': case 'N':
          host.NormalMode();
          break;
        case 'h': case 'H': case '?':
          settings.help = true;
          // Help ends the parsing at once: settings read so far are kept, and later arguments have
          // no effect.
          return settings;
        default:
          break;  // other letters are ignored
      }
    } else if (first == '@') {
      settings.fileMode = true;
      settings.fileName = argument.substr(1);
    } else if (const std::optional<int> colour = ColourNumber(argument)) {
      settings.colour = *colour;
    } else {
      settings.text = argument.substr(0, kMaxTextCharacters);  // one byte, one character
    }
  }
  return settings;
}

}  // namespace write_tool

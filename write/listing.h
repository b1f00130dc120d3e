// Reading a text file as screen lines for the lister: at most 79 bytes a line, one cell each (a
// longer line goes on in the next), carriage returns dropped, Ctrl-Z ending the file, other
// control bytes (tabs too) shown as their PC glyphs.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace write_tool {

inline constexpr std::size_t kListingWidth = 79;

struct ListingLine {
  std::string raw;        // the bytes as read (carriage returns dropped), with "\n" if it ended there
  std::u32string cells;   // what the screen shows, one cell a byte, at most kListingWidth cells
};

class LineReader {
 public:
  // A null stream reads as an empty file.
  explicit LineReader(std::istream* in);

  std::optional<ListingLine> Next();

 private:
  // Makes at least `count` unread bytes available unless the stream ends first.
  std::size_t Available(std::size_t count);

  std::istream* in_ = nullptr;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool ended_ = false;
};

}  // namespace write_tool

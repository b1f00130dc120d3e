#pragma once
// Reading the UTF-8 sources of the help pages and the manual, line by line, into code page 437.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kubrant::datagen {

// A fault in a source file, named by file and line so the writer can find it (line 0: the file
// as a whole).
class SourceError : public std::runtime_error {
 public:
  SourceError(std::string file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_ = 0;
};

// One source line converted to code page 437 bytes.
struct SourceLine {
  int number = 0;    // 1-based line number in the source file
  std::string text;  // code page 437 bytes, without the line end
};

// Splits UTF-8 text into lines (LF or CR LF ends a line; a final line end adds no empty line) and
// converts each to code page 437. Refuses malformed UTF-8, characters the code page lacks and
// control characters; a tab passes through as byte 9 only when allowTab is set.
std::vector<SourceLine> ConvertSource(const std::string& fileName, std::string_view utf8,
                                      bool allowTab);

// The whole file as bytes; a file that cannot be read is a SourceError.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace kubrant::datagen

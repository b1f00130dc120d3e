/*
 * Joins the text files of a folder into one manual, checking the limits of the viewer on the way.
 * The files are listed and sorted, converted line by line, measured with their tabs expanded, and
 * written out with uniform line ends. The first fault ends the work with a SourceError.
 */
#include "tools/datagen/text/manual_file.h"

#include <algorithm>

#include "tools/datagen/text/source_text.h"

namespace kubrant::datagen {

// A tab adds four blanks wherever it stands and does not align to a tab stop: "ab", a tab and "c"
// take 7 columns.
std::string ExpandManualTabs(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c == '\t') {
      out.append(kManualTabWidth, ' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<std::filesystem::path> ManualSourceFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") {
      files.push_back(entry.path());
    }
  }
  // A folder that cannot be opened yields no entries, so this test must come before the one for an
  // empty list to report the real cause.
  if (error) throw SourceError(folder.string(), 0, "cannot be listed: " + error.message());
  // Directory order is unspecified, so sorting keeps the result repeatable. Names compare as text:
  // "10.txt" comes before "2.txt".
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
  if (files.empty()) throw SourceError(folder.string(), 0, "holds no manual sources (*.txt)");
  return files;
}

std::vector<std::string> BuildManualLines(const std::filesystem::path& folder) {
  std::vector<std::string> lines;
  for (const std::filesystem::path& path : ManualSourceFiles(folder)) {
    const std::string name = path.string();
    for (SourceLine& line : ConvertSource(name, ReadWholeFile(path), true)) {
      // Only the width uses the expanded form; the stored line keeps its tabs. 72 letters and one
      // tab make 76 columns and are refused.
      const std::size_t width = ExpandManualTabs(line.text).size();
      if (width > kManualColumns) {
        throw SourceError(name, line.number,
                          "line is " + std::to_string(width) +
                              " columns wide (a tab counts 4); the manual shows " +
                              std::to_string(kManualColumns));
      }
      if (lines.size() == kManualMaxLines) {
        throw SourceError(name, line.number,
                          "the manual may hold at most " + std::to_string(kManualMaxLines) +
                              " lines");
      }
      lines.push_back(std::move(line.text));
    }
  }
  return lines;
}

std::string GenerateManualFile(const std::filesystem::path& folder) {
  std::string image;
  for (const std::string& line : BuildManualLines(folder)) {
    image += line;
    image += "\r\n";
  }
  return image;
}

}  // namespace kubrant::datagen

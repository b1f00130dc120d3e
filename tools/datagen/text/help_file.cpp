/*
 * Turns the UTF-8 sources of the help pages into one file image and splits such an image back into
 * its records. A page goes from source text to padded screen rows, then to run-compressed text,
 * which is expanded again and compared with the rows before it is stored behind its two-byte
 * length. Nothing is kept between calls, and a fault in one page stops the whole image with an
 * exception.
 */
#include "tools/datagen/text/help_file.h"

#include <stdexcept>

#include "tools/datagen/text/source_text.h"

namespace kubrant::datagen {

// The number is not checked, so callers keep it within 1..kHelpPageCount.
char HelpPageLetter(int page) { return static_cast<char>('A' + page - 1); }

std::string CompressRuns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == kRunMark) throw std::invalid_argument("the run mark cannot be compressed");
    std::size_t j = i + 1;
    while (j < text.size() && text[j] == text[i]) ++j;
    const std::size_t length = j - i;
    // Mark-up with a one-digit count takes four bytes, so a run of 4 breaks even and a run of 3
    // would grow. Ten blanks become five bytes: the mark, "10", ";" and one blank.
    if (length >= kShortestRun) {
      out.push_back(kRunMark);
      out += std::to_string(length);
      out.push_back(';');
      out.push_back(text[i]);
    } else {
      out.append(length, text[i]);
    }
    i = j;
  }
  return out;
}

std::string ExpandRuns(std::string_view page) {
  std::string t(page);
  std::size_t k = 0;
  // Counting the marks before anything is replaced bounds the loop, even if a replacement puts a
  // new mark into the text.
  for (char c : t) k += c == kRunMark ? 1 : 0;
  for (std::size_t step = 0; step < k; ++step) {
    const std::size_t p = t.find(kRunMark);
    if (p == std::string::npos) break;
    // Taking the first ";" lets a run of semicolons survive: the mark, "5", ";" and ";" expand to
    // ";;;;;".
    const std::size_t q = t.find(';', p + 1);
    if (q == std::string::npos || q + 1 >= t.size()) break;
    const char c = t[q + 1];
    std::size_t n = 0;
    for (std::size_t i = p + 1; i < q; ++i) {
      if (t[i] < '0' || t[i] > '9') {
        n = 0;
        break;
      }
      n = n * 10 + static_cast<std::size_t>(t[i] - '0');
      // Capping after each digit keeps a long digit string from overflowing n.
      if (n > kHelpPageLimit) n = kHelpPageLimit + 1;  // more than a page can show anyway
    }
    t = t.substr(0, p) + std::string(n, c) + t.substr(q + 2);
  }
  return t;
}

std::string LayOutHelpPage(const std::string& fileName, std::string_view utf8) {
  std::vector<SourceLine> lines = ConvertSource(fileName, utf8, false);
  for (const SourceLine& line : lines) {
    if (line.text.find(kRunMark) != std::string::npos) {
      throw SourceError(fileName, line.number,
                        "the inverted question mark is the run mark of help pages and cannot "
                        "appear in a page");
    }
    // The text holds one byte for each character and no tabs, so its size is its width in columns.
    if (line.text.size() > static_cast<std::size_t>(kHelpColumns)) {
      throw SourceError(fileName, line.number,
                        "line is " + std::to_string(line.text.size()) +
                            " characters wide; a help row holds " + std::to_string(kHelpColumns));
    }
  }
  auto blank = [](const SourceLine& line) {
    return line.text.find_first_not_of(' ') == std::string::npos;
  };
  while (!lines.empty() && blank(lines.back())) lines.pop_back();
  if (lines.size() > static_cast<std::size_t>(kHelpRows)) {
    // Index kHelpRows is the 24th line, the first one over the limit.
    throw SourceError(fileName, lines[kHelpRows].number,
                      "page has " + std::to_string(lines.size()) + " rows; help shows " +
                          std::to_string(kHelpRows));
  }
  if (lines.empty()) throw SourceError(fileName, 0, "page is empty");
  std::string page;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string row = lines[i].text;
    // A row before the last must fill exactly 80 columns, or the rows after it would shift on the
    // screen. The largest page is 22 * 80 + 80 = 1840 characters.
    if (i + 1 < lines.size()) {
      row.resize(kHelpColumns, ' ');
    } else {
      row.erase(row.find_last_not_of(' ') + 1);
    }
    page += row;
  }
  return page;
}

namespace {

// The record of a laid-out page: compressed, checked to expand back exactly.
std::string PackHelpPage(const std::string& fileName, const std::string& page) {
  std::string record = CompressRuns(page);
  if (ExpandRuns(record) != page) {
    throw SourceError(fileName, 0, "page does not expand back to its source");
  }
  // ReadHelpFile refuses a length above 32767, so the same limit holds here.
  if (record.size() > 32767) throw SourceError(fileName, 0, "page record is too long");
  return record;
}

}  // namespace

std::string BuildHelpPage(const std::string& fileName, std::string_view utf8) {
  return PackHelpPage(fileName, LayOutHelpPage(fileName, utf8));
}

std::filesystem::path HelpSourcePath(const std::filesystem::path& folder, int page) {
  return folder / (std::string(1, HelpPageLetter(page)) + ".txt");
}

std::string GenerateHelpFile(const std::filesystem::path& folder) {
  std::string image;
  for (int page = 1; page <= kHelpPageCount; ++page) {
    const std::filesystem::path path = HelpSourcePath(folder, page);
    const std::string name = path.string();
    const std::string source = ReadWholeFile(path);
    const std::string text = LayOutHelpPage(name, source);
    const std::string record = PackHelpPage(name, text);
    const std::string firstRow = text.substr(0, kHelpColumns);
    const std::string title = std::string("Page ") + HelpPageLetter(page);
    const std::size_t at = firstRow.find(title);
    // The title must be followed by a blank or the end of the row, so "Page AB" is refused on page
    // A.
    if (at == std::string::npos ||
        (at + title.size() < firstRow.size() && firstRow[at + title.size()] != ' ')) {
      throw SourceError(name, 1, "the first row must name the page: \"" + title + "\"");
    }
    // The high byte goes first: a record of 600 bytes is stored as 2 and 88, since 2 * 256 + 88 =
    // 600.
    image.push_back(static_cast<char>(record.size() / 256));
    image.push_back(static_cast<char>(record.size() % 256));
    image += record;
  }
  return image;
}

std::vector<std::string> ReadHelpFile(std::string_view image) {
  std::vector<std::string> pages;
  std::size_t at = 0;
  for (int page = 1; page <= kHelpPageCount; ++page) {
    if (at + 2 > image.size()) throw std::runtime_error("help file ends before page " +
                                                        std::string(1, HelpPageLetter(page)));
    // Without the casts, a byte of 200 would count as -56 where char is signed.
    const std::size_t length = static_cast<std::uint8_t>(image[at]) * 256u +
                               static_cast<std::uint8_t>(image[at + 1]);
    at += 2;
    if (length > 32767 || at + length > image.size()) {
      throw std::runtime_error("help page " + std::string(1, HelpPageLetter(page)) +
                               " runs past the end of the file");
    }
    pages.emplace_back(image.substr(at, length));
    at += length;
  }
  if (at != image.size()) throw std::runtime_error("bytes after the last help page");
  return pages;
}

}  // namespace kubrant::datagen

/*
 * Reads source files as raw bytes and converts them from UTF-8 to code page 437, one line at a
 * time. Each character is decoded, checked against the control range and then looked up in the
 * code page; the first failure throws a SourceError that carries the file, line and column. The
 * resulting lines own their bytes, so the input may go away after the call.
 */
#include "tools/datagen/text/source_text.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/datagen/text/cp437.h"

namespace kubrant::datagen {
namespace {

std::string Describe(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// Decodes one UTF-8 sequence starting at text[i]; advances i. Returns 0xFFFFFFFF when malformed.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
  // This value lies above the last Unicode character, 0x10FFFF, so no decoded character can equal
  // it.
  constexpr char32_t kBad = 0xFFFFFFFF;
  const auto lead = static_cast<std::uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t value = 0;
  // The smallest value that needs this many bytes. The bytes C0 80 decode to 0, which is below
  // 0x80, and are refused.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return kBad;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return kBad;
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return kBad;
    // Each following byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
    value = (value << 6) | (next & 0x3F);
    ++i;
  }
  // Overlong forms and surrogates are not characters.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kBad;
  return value;
}

}  // namespace

// The base class is built first, so the message copies the file name before file_ takes it over by
// move.
SourceError::SourceError(std::string file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
      file_(std::move(file)),
      line_(line) {}

std::vector<SourceLine> ConvertSource(const std::string& fileName, std::string_view utf8,
                                      bool allowTab) {
  std::vector<SourceLine> lines;
  std::size_t start = 0;
  int number = 0;
  // Text that ends in a line end leaves start at its size, so no empty line follows. Empty text
  // gives no lines at all.
  while (start < utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view raw = utf8.substr(start, end - start);
    // One CR before the LF belongs to the line end; a CR elsewhere is refused below as a control
    // character.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    ++number;
    SourceLine line;
    line.number = number;
    std::size_t i = 0;
    int column = 0;
    while (i < raw.size()) {
      // Columns count characters, not bytes, so they match what the writer sees in an editor.
      ++column;
      const char32_t c = DecodeOne(raw, i);
      if (c == 0xFFFFFFFF) {
        throw SourceError(fileName, number,
                          "column " + std::to_string(column) + ": malformed UTF-8");
      }
      // This must come before the control test, since a tab is below 0x20.
      if (c == '\t' && allowTab) {
        line.text.push_back('\t');
        continue;
      }
      if (c < 0x20 || c == 0x7F) {
        throw SourceError(fileName, number,
                          "column " + std::to_string(column) + ": control character " +
                              Describe(c) + " is not allowed here");
      }
      const auto byte = ToCp437(c);
      if (!byte) {
        throw SourceError(fileName, number,
                          "column " + std::to_string(column) + ": character " + Describe(c) +
                              " is not in code page 437");
      }
      line.text.push_back(static_cast<char>(*byte));
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path.string(), 0, "cannot be read");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Only the input stream is tested: copying an empty file sets the fail state of the output
  // stream, yet it correctly gives an empty string.
  if (in.bad()) throw SourceError(path.string(), 0, "cannot be read");
  return bytes.str();
}

}  // namespace kubrant::datagen

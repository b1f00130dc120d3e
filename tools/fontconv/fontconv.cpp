// Converts Debian console fonts (PSF 1 or 2, gzip-compressed) into the embedded code page 437
// character sets of the platform layer.
//
//   kubrant-fontconv OUT.cpp FONT8x16.psf.gz POSITIONAL8x8.psf.gz UNICODE8x8.psf.gz HEX,HEX...
//
// The 8 x 16 set is looked up through the font's Unicode table, character by character. The
// 8 x 8 set is taken by position from a font in code page 437 order, except for the listed codes,
// which that font holds in another code page's form; those come from the second 8 x 8 font (same
// design, with a Unicode table). Any character that cannot be found stops the build.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/cp437_table.h"

namespace {

// Other code points fonts use for the same character.
const std::multimap<std::uint32_t, std::uint32_t> kAlternatives = {
    {0x0000, 0x0020}, {0x00A0, 0x0020}, {0x00DF, 0x03B2}, {0x00B5, 0x03BC}, {0x03C6, 0x03D5},
    {0x03C6, 0x2205}, {0x03B5, 0x2208}, {0x2219, 0x2022}, {0x03A9, 0x2126}, {0x00B7, 0x2219},
};

// Reads the file in chunks until gzread returns 0 at the end; a negative result is an error. zlib
// passes a file that is not compressed through unchanged, so plain PSF files work too. The handle
// has no destructor, so it is closed by hand before the throw as well.
std::vector<std::uint8_t> Gunzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) throw std::runtime_error("cannot open " + path);
  std::vector<std::uint8_t> out;
  std::array<std::uint8_t, 8192> chunk{};
  for (;;) {
    const int n = gzread(f, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (n < 0) {
      gzclose(f);
      throw std::runtime_error("cannot decompress " + path);
    }
    if (n == 0) break;
    out.insert(out.end(), chunk.begin(), chunk.begin() + n);
  }
  gzclose(f);
  return out;
}

// A font reduced to what the tables need. The glyph bytes follow one another without gaps, which
// works only because each row is 8 pixels wide and so fits one byte.
struct Font {
  int height = 0;
  int count = 0;
  std::vector<std::uint8_t> glyphs;               // count * height rows, one byte each (8 wide)
  std::map<std::uint32_t, int> glyphOfCodePoint;  // from the Unicode table, if any

  // The index is not checked and must be below count. In a 16-row font, glyph 65 starts at byte
  // 1040. The pointer leads into glyphs and is good only while the font lives unchanged.
  const std::uint8_t* Glyph(int index) const {
    return glyphs.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(height);
  }
};

// Reads four bytes, lowest first: 72 B5 4A 86 gives 0x864AB572. The last byte is made unsigned
// before the shift, since it can reach the top bit of an int. Reading past the end throws through
// at().
std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d.at(at) | (d.at(at + 1) << 8) | (d.at(at + 2) << 16) |
         (static_cast<std::uint32_t>(d.at(at + 3)) << 24);
}

// Recognises the format by its first bytes, copies the glyphs out and then walks the Unicode table
// behind them, if there is one. Both formats end up in the same Font, so the callers need not know
// which one was read.
Font ReadPsf(const std::string& path) {
  const std::vector<std::uint8_t> d = Gunzip(path);
  Font font;
  std::size_t tableAt = 0;
  bool hasTable = false;
  bool psf2 = false;
  // PSF 1 has a four-byte header: two magic bytes, the mode and the height. With 256 glyphs of 16
  // rows the glyphs take 4096 bytes, and the table starts at 4100.
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    const int mode = d[2];
    font.height = d[3];
    font.count = (mode & 1) != 0 ? 512 : 256;
    hasTable = (mode & 2) != 0;
    const std::size_t size =
        static_cast<std::size_t>(font.count) * static_cast<std::size_t>(font.height);
    if (d.size() < 4 + size) throw std::runtime_error(path + ": truncated");
    font.glyphs.assign(d.begin() + 4, d.begin() + 4 + static_cast<std::ptrdiff_t>(size));
    tableAt = 4 + size;
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572) {
    psf2 = true;
    // The glyphs start where the header says it ends, so a header longer than 32 bytes is skipped
    // correctly.
    const std::uint32_t headerSize = Le32(d, 8);
    const std::uint32_t flags = Le32(d, 12);
    font.count = static_cast<int>(Le32(d, 16));
    const std::uint32_t bytesPerGlyph = Le32(d, 20);
    font.height = static_cast<int>(Le32(d, 24));
    const std::uint32_t width = Le32(d, 28);
    // Wider glyphs would need more than one byte for a row, which Font cannot hold.
    if (width != 8 || bytesPerGlyph != static_cast<std::uint32_t>(font.height)) {
      throw std::runtime_error(path + ": not an 8-pixel-wide font");
    }
    hasTable = (flags & 1) != 0;
    const std::size_t size = static_cast<std::size_t>(font.count) * bytesPerGlyph;
    if (d.size() < headerSize + size) throw std::runtime_error(path + ": truncated");
    font.glyphs.assign(d.begin() + headerSize,
                       d.begin() + static_cast<std::ptrdiff_t>(headerSize + size));
    tableAt = headerSize + size;
  } else {
    throw std::runtime_error(path + ": not a PSF font");
  }
  // The map stays empty here; main uses that to reject a font that needs a table.
  if (!hasTable) return font;

  // Per glyph: its code points, then (after a start marker) sequences we do not need, then the
  // terminator.
  std::size_t at = tableAt;
  // A table that ends early is accepted, and the glyphs after that point get no code points.
  for (int g = 0; g < font.count && at < d.size(); ++g) {
    bool inSequence = false;
    for (;;) {
      if (psf2) {
        if (at >= d.size()) break;
        const std::uint8_t b = d[at];
        // The bytes FF and FE never occur in UTF-8, so they can mark the end of a glyph's entry
        // and the start of a sequence.
        if (b == 0xFF) {
          ++at;
          break;
        }
        if (b == 0xFE) {
          inSequence = true;
          ++at;
          continue;
        }
        // One UTF-8 character.
        std::uint32_t cp = 0;
        int more = 0;
        if (b < 0x80) {
          cp = b;
        } else if ((b & 0xE0) == 0xC0) {
          cp = b & 0x1F;
          more = 1;
        } else if ((b & 0xF0) == 0xE0) {
          cp = b & 0x0F;
          more = 2;
        } else {
          cp = b & 0x07;
          more = 3;
        }
        ++at;
        // Each further byte adds six bits: CE B1 gives 0x0E, then 0x3B1.
        for (int i = 0; i < more && at < d.size(); ++i) cp = (cp << 6) | (d[at++] & 0x3F);
        // emplace keeps the first glyph when a code point is listed twice.
        if (!inSequence) font.glyphOfCodePoint.emplace(cp, g);
      } else {
        // Fewer than two bytes are left, so no further entry can be read; moving to the end stops
        // the outer loop as well.
        if (at + 1 >= d.size()) {
          at = d.size();
          break;
        }
        // PSF 1 entries are 16-bit values, low byte first, with FFFF and FFFE in the roles that FF
        // and FE have above.
        const std::uint32_t v = d[at] | (d[at + 1] << 8);
        at += 2;
        if (v == 0xFFFF) break;
        if (v == 0xFFFE) {
          inSequence = true;
          continue;
        }
        if (!inSequence) font.glyphOfCodePoint.emplace(v, g);
      }
    }
  }
  return font;
}

// Returns the glyph index for a code in 0..255. The exact code point wins; otherwise its
// alternatives are tried in the order they are listed, so U+03C6 tries U+03D5 before U+2205.
// Alternatives are not followed further: U+00B7 tries U+2219 but not U+2022.
int Lookup(const Font& font, int code, const std::string& name) {
  const std::uint32_t cp = kubrant::platform::kCp437ToUnicode[code];
  if (auto it = font.glyphOfCodePoint.find(cp); it != font.glyphOfCodePoint.end())
    return it->second;
  auto [from, to] = kAlternatives.equal_range(cp);
  for (auto it = from; it != to; ++it) {
    if (auto g = font.glyphOfCodePoint.find(it->second); g != font.glyphOfCodePoint.end()) {
      return g->second;
    }
  }
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s: no glyph for code page 437 character 0x%02X (U+%04X)",
                name.c_str(), code, cp);
  throw std::runtime_error(buffer);
}

// Writes one line of bytes for each character, ending in its code as a comment. The rows must hold
// 256 * height bytes.
void WriteTable(std::ostream& out, const char* name, const std::vector<std::uint8_t>& rows,
                int height) {
  // A const array at namespace scope is local to its source file unless it is declared extern, so
  // without the word other files could not link to it.
  out << "extern const std::uint8_t " << name << "[256 * " << height << "] = {\n";
  for (int c = 0; c < 256; ++c) {
    out << "    ";
    for (int r = 0; r < height; ++r) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X,", rows[static_cast<std::size_t>(c * height + r)]);
      out << hex;
    }
    char comment[16];
    std::snprintf(comment, sizeof comment, "  // %02X\n", c);
    out << comment;
  }
  out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: kubrant-fontconv OUT.cpp FONT8x16 POSITIONAL8x8 UNICODE8x8 HEX,HEX...\n";
    return 2;
  }
  try {
    const std::string outPath = argv[1];
    const Font font16 = ReadPsf(argv[2]);
    const Font positional8 = ReadPsf(argv[3]);
    const Font unicode8 = ReadPsf(argv[4]);
    // The copies below take exactly 16 and 8 bytes from a glyph, so other heights must be refused
    // first.
    if (font16.height != 16 || positional8.height != 8 || unicode8.height != 8) {
      throw std::runtime_error("unexpected font heights");
    }
    // The positional font is left out of this test because its glyphs are taken by number.
    if (font16.glyphOfCodePoint.empty() || unicode8.glyphOfCodePoint.empty()) {
      throw std::runtime_error("a font that must have a Unicode table has none");
    }
    std::vector<bool> replaced(256, false);
    std::stringstream list(argv[5]);
    for (std::string item; std::getline(list, item, ',');) {
      // The codes are hexadecimal: "E1,ED" marks 225 and 237. A code above FF makes at() throw,
      // and an item that is not a number makes stoi throw; both end in the catch below.
      replaced.at(static_cast<std::size_t>(std::stoi(item, nullptr, 16))) = true;
    }

    std::vector<std::uint8_t> rows16(256 * 16);
    std::vector<std::uint8_t> rows8(256 * 8);
    for (int c = 0; c < 256; ++c) {
      const std::uint8_t* g16 = font16.Glyph(Lookup(font16, c, argv[2]));
      // Character 0x41 fills bytes 1040 to 1055 of rows16 and, further down, 520 to 527 of rows8.
      std::copy(g16, g16 + 16, rows16.begin() + c * 16);
      const std::uint8_t* g8 = replaced[static_cast<std::size_t>(c)]
                                   ? unicode8.Glyph(Lookup(unicode8, c, argv[4]))
                                   : positional8.Glyph(c);
      std::copy(g8, g8 + 8, rows8.begin() + c * 8);
    }

    // The output is opened only after the glyphs have been found, so a missing one leaves an
    // earlier output file untouched.
    std::ofstream out(outPath, std::ios::binary);
    out << "// Generated at build time by kubrant-fontconv from Debian's console fonts; do not "
           "edit.\n"
           "#include <cstdint>\n\n"
           "namespace kubrant::platform::font_data {\n\n";
    WriteTable(out, "kGlyphs8x8", rows8, 8);
    out << "\n";
    WriteTable(out, "kGlyphs8x16", rows16, 16);
    out << "\n}  // namespace kubrant::platform::font_data\n";
    if (!out) throw std::runtime_error("cannot write " + outPath);
  } catch (const std::exception& e) {
    std::cerr << "kubrant-fontconv: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

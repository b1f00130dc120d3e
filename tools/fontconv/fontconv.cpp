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

namespace {

// Unicode code points of the 256 code page 437 characters.
constexpr std::uint32_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032,
    0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D,
    0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052,
    0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D,
    0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072,
    0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6,
    0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3,
    0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593,
    0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565,
    0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265,
    0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Other code points fonts use for the same character.
const std::multimap<std::uint32_t, std::uint32_t> kAlternatives = {
    {0x0000, 0x0020}, {0x00A0, 0x0020}, {0x00DF, 0x03B2}, {0x00B5, 0x03BC}, {0x03C6, 0x03D5},
    {0x03C6, 0x2205}, {0x03B5, 0x2208}, {0x2219, 0x2022}, {0x03A9, 0x2126}, {0x00B7, 0x2219},
};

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

struct Font {
  int height = 0;
  int count = 0;
  std::vector<std::uint8_t> glyphs;               // count * height rows, one byte each (8 wide)
  std::map<std::uint32_t, int> glyphOfCodePoint;  // from the Unicode table, if any

  const std::uint8_t* Glyph(int index) const {
    return glyphs.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(height);
  }
};

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d.at(at) | (d.at(at + 1) << 8) | (d.at(at + 2) << 16) |
         (static_cast<std::uint32_t>(d.at(at + 3)) << 24);
}

Font ReadPsf(const std::string& path) {
  const std::vector<std::uint8_t> d = Gunzip(path);
  Font font;
  std::size_t tableAt = 0;
  bool hasTable = false;
  bool psf2 = false;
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
    const std::uint32_t headerSize = Le32(d, 8);
    const std::uint32_t flags = Le32(d, 12);
    font.count = static_cast<int>(Le32(d, 16));
    const std::uint32_t bytesPerGlyph = Le32(d, 20);
    font.height = static_cast<int>(Le32(d, 24));
    const std::uint32_t width = Le32(d, 28);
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
  if (!hasTable) return font;

  // Per glyph: its code points, then (after a start marker) sequences we do not need, then the
  // terminator.
  std::size_t at = tableAt;
  for (int g = 0; g < font.count && at < d.size(); ++g) {
    bool inSequence = false;
    for (;;) {
      if (psf2) {
        if (at >= d.size()) break;
        const std::uint8_t b = d[at];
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
        for (int i = 0; i < more && at < d.size(); ++i) cp = (cp << 6) | (d[at++] & 0x3F);
        if (!inSequence) font.glyphOfCodePoint.emplace(cp, g);
      } else {
        if (at + 1 >= d.size()) {
          at = d.size();
          break;
        }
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

int Lookup(const Font& font, int code, const std::string& name) {
  const std::uint32_t cp = kCp437[code];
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

void WriteTable(std::ostream& out, const char* name, const std::vector<std::uint8_t>& rows,
                int height) {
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
    if (font16.height != 16 || positional8.height != 8 || unicode8.height != 8) {
      throw std::runtime_error("unexpected font heights");
    }
    if (font16.glyphOfCodePoint.empty() || unicode8.glyphOfCodePoint.empty()) {
      throw std::runtime_error("a font that must have a Unicode table has none");
    }
    std::vector<bool> replaced(256, false);
    std::stringstream list(argv[5]);
    for (std::string item; std::getline(list, item, ',');) {
      replaced.at(static_cast<std::size_t>(std::stoi(item, nullptr, 16))) = true;
    }

    std::vector<std::uint8_t> rows16(256 * 16);
    std::vector<std::uint8_t> rows8(256 * 8);
    for (int c = 0; c < 256; ++c) {
      const std::uint8_t* g16 = font16.Glyph(Lookup(font16, c, argv[2]));
      std::copy(g16, g16 + 16, rows16.begin() + c * 16);
      const std::uint8_t* g8 = replaced[static_cast<std::size_t>(c)]
                                   ? unicode8.Glyph(Lookup(unicode8, c, argv[4]))
                                   : positional8.Glyph(c);
      std::copy(g8, g8 + 8, rows8.begin() + c * 8);
    }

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

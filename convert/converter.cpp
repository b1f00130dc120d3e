/*
 * Turns a model file into another format: the arguments become Options, the two name endings
 * choose the formats, the input is read whole into a model, and the encoder for the output format
 * returns bytes that are then written. Problems found on the way are thrown as Failure with an
 * exit status, so the code after a check can rely on it. RunConvert catches them and turns them
 * into a message and that status.
 */
#include "convert/converter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "kubrant/exchange/exporters.h"
#include "kubrant/exchange/vox.h"
#include "kubrant/files/model_file.h"
#include "kubrant/model/glyph_images.h"
#include "kubrant/model/pictures.h"
#include "kubrant/toolkit/platform/snapshot.h"

// The definition has to be extern too, because a const is otherwise local to its own source file.
// The size comes separately since sizeof cannot be taken of an array declared without a bound.
extern const unsigned char kEmbeddedPictures[];
extern const std::size_t kEmbeddedPicturesSize;

namespace kubrant::convert {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kLargestInput = 256u << 20;  // a full 256-cubed .vox is 64 MB

// The ranges and defaults are plain text here, while Parse takes them from the exchange constants,
// so a change there has to be repeated in this string.
constexpr const char* kUsage =
    "usage: kubrant-convert IN OUT [--width N] [--voxels N] [--fit]\n"
    "  IN   a KUBRANT model (.kbr) or a voxel model (.vox)\n"
    "  OUT  .glb or .gltf (glTF 2.0), .obj (with its .mtl), .stl, .vox, .png or .kbr\n"
    "  --width N   width of a .png in pixels, 16..16384 (default 1920)\n"
    "  --voxels N  voxels along each side of a block in a .vox, 1..14 (default 8)\n"
    "  --fit       scale a .vox model that is larger than the grid down to fit it\n";

class Failure : public std::runtime_error {
 public:
  Failure(int status, const std::string& what) : std::runtime_error(what), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

// Being noreturn, Fail and Usage let callers go straight on after a check, for example to
// dereference an optional they have just tested.
[[noreturn]] void Fail(const std::string& what) { throw Failure(kExitFailed, what); }
[[noreturn]] void Usage(const std::string& what) { throw Failure(kExitUsage, what); }

enum class Format { Kbr, Vox, Glb, Gltf, Obj, Stl, Png };

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char may hold, hence the unsigned
  // char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::optional<Format> FormatOf(const std::string& path) {
  // Only the last ending counts: a.vox.png is a Png, and a file named just .kbr has no ending at
  // all.
  const std::string e = Lower(fs::path(path).extension().string());
  if (e == ".kbr") return Format::Kbr;
  if (e == ".vox") return Format::Vox;
  if (e == ".glb") return Format::Glb;
  if (e == ".gltf") return Format::Gltf;
  if (e == ".obj") return Format::Obj;
  if (e == ".stl") return Format::Stl;
  if (e == ".png") return Format::Png;
  return std::nullopt;
}

int Number(const std::string& option, const std::string& text, int lo, int hi) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character that does not fit: 12px gives 12 with end at the p,
  // and the end test refuses it. Empty text and overflow show in ec.
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) {
    Usage(option + " takes a whole number from " + std::to_string(lo) + " to " +
          std::to_string(hi) + ", not \"" + text + "\"");
  }
  return v;
}

struct Options {
  std::string in, out;
  int width = exchange::kDefaultPictureWidth;
  int voxels = exchange::kDefaultVoxelsPerCell;
  bool fit = false;
  bool help = false;
};

Options Parse(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i past the number so that the loop does not take it for a file name. a still refers to
    // the option itself, so messages name the right one.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) Usage(a + " needs a number");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--width") {
      o.width = Number(a, value(), exchange::kMinPictureWidth, exchange::kMaxPictureWidth);
    } else if (a == "--voxels") {
      o.voxels = Number(a, value(), 1, exchange::kMaxVoxelsPerCell);
    } else if (a == "--fit") {
      o.fit = true;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" counts as a file name. A file whose name starts with a dash can be given as
      // ./-name.
      Usage("unknown option " + a);
    } else {
      names.push_back(a);
    }
  }
  // Help needs no file names, so it returns before they are counted; a bad option anywhere on the
  // line is still refused first.
  if (o.help) return o;
  if (names.size() != 2) Usage("give the file to read and the file to write");
  o.in = names[0];
  o.out = names[1];
  return o;
}

std::string ReadWhole(const std::string& path) {
  std::error_code ec;
  // A missing file is simply not a folder here; file_size then sets ec and supplies the reason.
  if (fs::is_directory(path, ec)) Fail(path + ": is a folder, not a file");
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) Fail(path + ": cannot read: " + ec.message());
  if (size > kLargestInput) Fail(path + ": too large to be a model");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path + ": cannot read it");
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) Fail(path + ": cannot read it");
  return text.str();
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  try {
    platform::WriteWhole(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  } catch (const platform::SnapshotError& e) {
    Fail(e.what());
  }
}

struct Input {
  model::Model model;
  // Stays 7 for a .vox, as only the .kbr branch of Read sets it.
  int background = 7;
};

Input Read(const Options& o, Format format, std::ostream& err) {
  const std::string bytes = ReadWhole(o.in);
  Input in;
  if (format == Format::Kbr) {
    std::string why;
    const auto contents = files::DecodeModelFile(bytes, &why);
    if (!contents) Fail(o.in + ": not a KUBRANT model: " + why);
    files::FillModel(in.model, *contents);
    in.background = contents->backgroundColour;
    return in;
  }
  try {
    const exchange::VoxModel vox = exchange::DecodeVox(bytes);
    exchange::ImportReport report;
    in.model = exchange::ImportVox(vox, o.fit, &report);
    // What the import had to change is only told on err; the conversion goes on and still ends
    // with kExitOk.
    if (vox.models > 1)
      err << "kubrant-convert: " << o.in << ": only the first of its " << vox.models
          << " models is read\n";
    if (report.cellsPerVoxel > 1) {
      err << "kubrant-convert: " << o.in << ": scaled down " << report.cellsPerVoxel
          << " times to fit the grid\n";
    }
    if (report.moved)
      err << "kubrant-convert: " << o.in << ": moved to the grid's front left corner to fit\n";
  } catch (const exchange::VoxError& e) {
    Fail(o.in + ": " + e.what());
  }
  return in;
}

// The name of the .mtl beside an .obj: its own name with the ending in the same case.
std::string MtlPath(const std::string& obj) {
  fs::path p(obj);
  const std::string e = p.extension().string();
  // The last letter decides: robot.OBJ gives robot.MTL, but robot.Obj gives robot.mtl.
  const bool upper = !e.empty() && std::isupper(static_cast<unsigned char>(e.back()));
  p.replace_extension(upper ? ".MTL" : ".mtl");
  return p.string();
}

int Convert(const Options& o, std::ostream& err) {
  const auto from = FormatOf(o.in);
  // Both endings are checked before the input is opened, so a wrong name costs no reading.
  if (!from || (*from != Format::Kbr && *from != Format::Vox)) {
    Usage(o.in + ": cannot be read: give a .kbr or a .vox file");
  }
  const auto to = FormatOf(o.out);
  if (!to) {
    Usage(o.out + ": unknown format \"" + fs::path(o.out).extension().string() +
          "\": give .glb, .gltf, .obj, .stl, .vox, .png or .kbr");
  }
  Input in = Read(o, *from, err);

  model::GlyphImages glyphs;
  // The view is made without a bounds check; RunConvert has already made sure that the embedded
  // bytes reach the end of this block.
  model::LoadGlyphBlock(glyphs, std::string_view(reinterpret_cast<const char*>(kEmbeddedPictures) +
                                                     model::kGlyphBlockOffset,
                                                 model::kGlyphBlockBytes));
  exchange::ExportModel m;
  // m only points to the model and the glyphs, so in and glyphs must outlive every use of it.
  m.model = &in.model;
  m.backgroundColour = in.background;
  m.glyphs = &glyphs;
  m.name = fs::path(o.in).stem().string();

  try {
    switch (*to) {
      case Format::Kbr:
        WriteWhole(o.out, files::EncodeModelFile(in.model, 0, in.background));
        break;
      case Format::Vox:
        WriteWhole(o.out, exchange::VoxBytes(m, o.voxels));
        break;
      case Format::Glb:
        WriteWhole(o.out, exchange::GlbBytes(m));
        break;
      case Format::Gltf:
        WriteWhole(o.out, exchange::GltfText(m));
        break;
      case Format::Obj: {
        const std::string mtl = MtlPath(o.out);
        // The .obj is given the bare file name, without its folder, because the .mtl lies beside
        // it.
        const std::string obj = exchange::ObjText(m, fs::path(mtl).filename().string());
        // Both texts are complete before either file is written, and if the .mtl cannot be written
        // no .obj is made that refers to it.
        WriteWhole(mtl, exchange::MtlText(m));
        WriteWhole(o.out, obj);
        break;
      }
      case Format::Stl:
        WriteWhole(o.out, exchange::StlBytes(m));
        break;
      case Format::Png:
        WriteWhole(o.out, exchange::PngBytes(m, o.width));
        break;
    }
  } catch (const platform::SnapshotError& e) {
    // Only errors from making the bytes arrive here: WriteWhole turns its own into Failure, which
    // this catch lets through.
    Fail(o.out + ": " + e.what());
  }
  return kExitOk;
}

}  // namespace

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static_assert(model::kGlyphBlockOffset + model::kGlyphBlockBytes <= model::kDt1Bytes);
  // The assertion covers the constants alone; the size of the embedded array is not known to this
  // source file when it is compiled, so it is tested at run time.
  if (kEmbeddedPicturesSize < model::kGlyphBlockOffset + model::kGlyphBlockBytes) {
    err << "kubrant-convert: the pictures compiled in are too short\n";
    return kExitFailed;
  }
  try {
    const Options o = Parse(args);
    if (o.help) {
      out << kUsage;
      return kExitOk;
    }
    return Convert(o, err);
  } catch (const Failure& f) {
    err << "kubrant-convert: " << f.what() << "\n";
    // The usage text follows only a wrong command line; for a bad file it would bury the message.
    if (f.Status() == kExitUsage) err << kUsage;
    return f.Status();
  } catch (const std::bad_alloc&) {
    err << "kubrant-convert: out of memory\n";
    return kExitFailed;
  } catch (const std::exception& e) {
    err << "kubrant-convert: " << e.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace kubrant::convert

#include "tools/datagen/pictures/pictures_main.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/snapshot.h"
#include "tools/datagen/pictures/canvas.h"
#include "tools/datagen/pictures/picture_file.h"
#include "tools/datagen/pictures/picture_sheet.h"

namespace kubrant::datagen {
namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kubrant-datagen pictures KUBRANT.DT2 KUBRANT.DT1 [SHEET.png]\n"
               "  draws the pictures and glyphs with the block shapes of KUBRANT.DT2, and\n"
               "  optionally a contact sheet of all pictures on the editing screen\n");
  return 2;
}

// Writes beside the target and renames, so an interrupted build never leaves half a data file.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes) {
  const std::filesystem::path temporary = target.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  return !error;
}

}  // namespace

int PicturesMain(int argc, char** argv) {
  if (argc != 3 && argc != 4) return Usage();
  const std::filesystem::path shapes = argv[1];
  if (shapes.filename() != "KUBRANT.DT2") return Usage();
  const std::string folder = std::filesystem::absolute(shapes).parent_path().string();
  try {
    pictures::Canvas canvas(folder);
    const pictures::PictureSet set = pictures::DrawPictures(canvas);
    if (!WriteFileAtomically(argv[2], pictures::EncodePictureFile(set))) {
      std::fprintf(stderr, "kubrant-datagen: cannot write %s\n", argv[2]);
      return 1;
    }
    if (argc == 4) pictures::WritePictureSheet(canvas, set, argv[3]);
  } catch (const platform::PlatformError& e) {
    std::fprintf(stderr, "kubrant-datagen: error %d in %s\n", e.Number(), e.Place().c_str());
    return 1;
  } catch (const platform::SnapshotError& e) {
    std::fprintf(stderr, "kubrant-datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace kubrant::datagen

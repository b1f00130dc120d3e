#include "tools/datagen/pictures/pictures_main.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/snapshot.h"
#include "tools/datagen/pictures/canvas.h"
#include "tools/datagen/pictures/picture_file.h"
#include "tools/datagen/pictures/picture_sheet.h"
#include "tools/datagen/write_file.h"

namespace kubrant::datagen {
namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kubrant-datagen pictures KUBRANT.DT2 KUBRANT.DT1 [SHEET.png]\n"
               "  draws the pictures and glyphs with the block shapes of KUBRANT.DT2, and\n"
               "  optionally a contact sheet of all pictures on the editing screen\n");
  return 2;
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

/*
 * Compiles a shape source into the KUBRANT.DT2 tables, or lists its shapes as text. Both paths
 * first build the whole library in memory, so a SourceError ends the run with status 1 before any
 * output file is touched. Wrong arguments give 2.
 */
#include "tools/datagen/shapes/shapes_main.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datagen/shapes/contact_sheet.h"
#include "tools/datagen/shapes/library.h"
#include "tools/datagen/write_file.h"

namespace kubrant::datagen {

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kubrant-datagen shapes SOURCE KUBRANT.DT2 [SHEET.png]\n"
               "       kubrant-datagen shapes --list SOURCE\n"
               "  compiles the block shapes of SOURCE (data/src/shapes/shapes.txt) into the shape\n"
               "  tables, and optionally draws a contact sheet of all shapes in their groups\n");
  return 2;
}

void List(const shapes::Library& lib) {
  for (int n = 1; n <= shapes::kShapeCount; ++n) {
    const shapes::Shape& s = lib.shapes[static_cast<std::size_t>(n)];
    std::printf("%3d %s:%d len %zu\n", n,
                lib.families[static_cast<std::size_t>(s.family)].name.c_str(), s.orientation,
                s.drawing.size());
    // dy is negative upwards, so starting at -15 prints the top row first.
    for (int dy = -shapes::Raster::kHeight + 1; dy <= 0; ++dy) {
      std::printf("    ");
      // The ink value indexes the string: kEmpty (0) gives a space, kBlack (4) a '#'.
      for (int dx = 0; dx < shapes::Raster::kWidth; ++dx) std::printf("%c", " xyz#"[s.raster.At(dx, dy)]);
      std::printf("\n");
    }
  }
}

}  // namespace

int ShapesMain(int argc, char** argv) {
  // Compiling without a sheet also has argc 3, so only the flag tells the two apart.
  bool list = argc == 3 && std::strcmp(argv[1], "--list") == 0;
  if (!list && argc != 3 && argc != 4) return Usage();
  shapes::Library lib;
  try {
    lib = shapes::BuildLibraryFromFile(list ? argv[2] : argv[1]);
  } catch (const shapes::SourceError& e) {
    std::fprintf(stderr, "kubrant-datagen: %s\n", e.what());
    return 1;
  }
  if (list) {
    List(lib);
    return 0;
  }
  if (!WriteFileAtomically(argv[2], shapes::Dt2Text(lib))) {
    std::fprintf(stderr, "kubrant-datagen: cannot write %s\n", argv[2]);
    return 1;
  }
  // The tables are already written here, so a failed sheet returns 1 but leaves them in place.
  if (argc == 4) {
    std::string error;
    if (!shapes::WriteContactSheet(lib, argv[3], &error)) {
      std::fprintf(stderr, "kubrant-datagen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace kubrant::datagen

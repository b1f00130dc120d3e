/*
 * Turns a source of block shapes into C++ text in three steps: library, meshes, then text. The
 * text is complete in memory before writing starts, so a bad source leaves the output path
 * untouched.
 */
#include "tools/datagen/meshes/meshes_main.h"

#include <cstdio>

#include "tools/datagen/meshes/mesh_library.h"
#include "tools/datagen/write_file.h"

namespace kubrant::datagen {

int MeshesMain(int argc, char** argv) {
  // One leading argument goes unread before the two paths. A wrong count returns 2, a failed build
  // or write 1.
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: kubrant-datagen meshes SOURCE OUT.cpp\n"
                 "  makes the triangle meshes of the block shapes of SOURCE\n"
                 "  (data/src/shapes/shapes.txt) as a C++ source file\n");
    return 2;
  }
  std::string source;
  try {
    const shapes::Library lib = shapes::BuildLibraryFromFile(argv[1]);
    source = meshes::MeshSource(meshes::BuildShapeMeshes(lib));
  } catch (const shapes::SourceError& e) {
    std::fprintf(stderr, "kubrant-datagen: %s\n", e.what());
    return 1;
  } catch (const meshes::MeshError& e) {
    std::fprintf(stderr, "kubrant-datagen: %s\n", e.what());
    return 1;
  }
  if (!WriteFileAtomically(argv[2], source)) {
    std::fprintf(stderr, "kubrant-datagen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

}  // namespace kubrant::datagen

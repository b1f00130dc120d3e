// kubrant-datagen COMMAND ARGS...: builds one kind of shipped data file from its sources.

#include <cstdio>
#include <cstring>

#include "tools/datagen/meshes/meshes_main.h"
#include "tools/datagen/models/models_main.h"
#include "tools/datagen/pictures/pictures_main.h"
#include "tools/datagen/shapes/shapes_main.h"
#include "tools/datagen/text/text_main.h"

// Matches the first argument exactly and case-sensitively, and returns the chosen builder's result
// as the exit status. Each builder gets the arguments shifted by one, so `shapes a b` arrives as
// argc 3 with "shapes" in argv[0].
int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "manual") == 0)) {
    // Both words lead here; argv[0] still tells them apart.
    return kubrant::datagen::TextMain(argc - 1, argv + 1);
  }
  if (argc >= 2 && std::strcmp(argv[1], "shapes") == 0) {
    return kubrant::datagen::ShapesMain(argc - 1, argv + 1);
  }
  if (argc >= 2 && std::strcmp(argv[1], "meshes") == 0) {
    return kubrant::datagen::MeshesMain(argc - 1, argv + 1);
  }
  if (argc >= 2 && std::strcmp(argv[1], "model") == 0) {
    return kubrant::datagen::ModelsMain(argc - 1, argv + 1);
  }
  if (argc >= 2 && std::strcmp(argv[1], "pictures") == 0) {
    return kubrant::datagen::PicturesMain(argc - 1, argv + 1);
  }
  // Reached when the command is missing or unknown, so the status is 2 and nothing was built.
  std::fprintf(stderr,
               "usage: kubrant-datagen help|manual|shapes|meshes|model|pictures ARGS...\n"
               "  builds KUBRANT.HLP, KUBRANT.DOC or KUBRANT.DT2 from data/src, the shapes'\n"
               "  meshes as C++ source, an example model, or KUBRANT.DT1 from KUBRANT.DT2\n");
  return 2;
}

#include "tools/datagen/shapes/shapes_main.h"

#include <cstdio>

namespace kubrant::datagen {

int ShapesMain(int, char**) {
  std::fprintf(stderr, "kubrant-datagen: not built yet\n");
  return 1;
}

}  // namespace kubrant::datagen

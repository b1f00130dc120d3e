#include "tools/datagen/text/text_main.h"

#include <cstdio>

namespace kubrant::datagen {

int TextMain(int, char**) {
  std::fprintf(stderr, "kubrant-datagen: not built yet\n");
  return 1;
}

}  // namespace kubrant::datagen

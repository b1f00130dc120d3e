/*
 * Builds a model file from a shape source and a text description. The shape library comes first,
 * because the description names its blocks through it; the parsed model is then encoded together
 * with its background colour and written out. Source errors from either input end in one handler.
 */
#include "tools/datagen/models/models_main.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "kubrant/files/model_file.h"
#include "tools/datagen/models/model_source.h"
#include "tools/datagen/write_file.h"

namespace kubrant::datagen {

int ModelsMain(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: kubrant-datagen model SHAPES SOURCE OUT.KBR\n"
                 "  makes the example model described in SOURCE, its blocks named by the solids\n"
                 "  of SHAPES (data/src/shapes/shapes.txt)\n");
    return 2;
  }
  try {
    const shapes::Library lib = shapes::BuildLibraryFromFile(argv[1]);
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) throw shapes::SourceError(std::string("cannot read ") + argv[2]);
    std::ostringstream text;
    // The parser takes the whole text at once; an empty description gives a model with background
    // 7 and no cells written.
    text << in.rdbuf();
    const models::ExampleModel m = models::ReadExample(lib, text.str());
    if (!WriteFileAtomically(argv[3], files::EncodeModelFile(m.model, 0, m.background))) {
      std::fprintf(stderr, "kubrant-datagen: cannot write %s\n", argv[3]);
      return 1;
    }
  } catch (const shapes::SourceError& e) {
    std::fprintf(stderr, "kubrant-datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace kubrant::datagen

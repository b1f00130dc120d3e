#pragma once
// The shape library built from the shipped source, once per test program.

#include "tools/datagen/shapes/library.h"

namespace kubrant::datagen::shapes::testing {

inline const Library& Shapes() {
  static const Library lib = BuildLibraryFromFile(KUBRANT_SOURCE_DIR "/data/src/shapes/shapes.txt");
  return lib;
}

}  // namespace kubrant::datagen::shapes::testing

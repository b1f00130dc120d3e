#pragma once
// A picture of every shape in its picker group, drawn from its drawing string in a few block
// colours, to judge the library by eye.

#include <string>

#include "tools/datagen/shapes/library.h"

namespace kubrant::datagen::shapes {

bool WriteContactSheet(const Library& library, const std::string& path, std::string* error);

}  // namespace kubrant::datagen::shapes

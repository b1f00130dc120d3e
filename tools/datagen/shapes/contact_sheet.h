#pragma once
// A picture of every shape in its picker group, drawn from its drawing string in a few block
// colours, to judge the library by eye.

#include <string>

#include "tools/datagen/shapes/library.h"

namespace kubrant::datagen::shapes {

// Groups first .. first + count - 1, in columns of up to 20 groups, each pixel scale x scale.
bool WriteContactSheet(const Library& library, const std::string& path, std::string* error,
                       int first = 0, int count = kGroupCount, int scale = 3);

}  // namespace kubrant::datagen::shapes

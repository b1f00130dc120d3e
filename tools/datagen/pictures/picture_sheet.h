#pragma once
// A contact sheet of the pictures as the editor shows them: each one on the editing screen at
// its place, with the labels the editor writes on it, and the small Xor pictures enlarged.

#include <string>

#include "tools/datagen/pictures/canvas.h"
#include "tools/datagen/pictures/picture_file.h"

namespace kubrant::datagen::pictures {

// Throws platform::SnapshotError when the file cannot be written.
void WritePictureSheet(Canvas& canvas, const PictureSet& set, const std::string& path);

}  // namespace kubrant::datagen::pictures

#pragma once

namespace kubrant::datagen {

// kubrant-datagen model SHAPES SOURCE OUT.KBR
int ModelsMain(int argc, char** argv);

}  // namespace kubrant::datagen

#pragma once

namespace kubrant::datagen {

// kubrant-datagen meshes SOURCE OUT.cpp
int MeshesMain(int argc, char** argv);

}  // namespace kubrant::datagen

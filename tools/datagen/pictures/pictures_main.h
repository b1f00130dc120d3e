#pragma once
namespace kubrant::datagen {
// argv[0] is the command name.
int PicturesMain(int argc, char** argv);
}  // namespace kubrant::datagen

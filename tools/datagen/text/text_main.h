#pragma once
namespace kubrant::datagen {
// argv[0] is the command name.
int TextMain(int argc, char** argv);
}  // namespace kubrant::datagen

#pragma once
namespace kubrant::datagen {
// kubrant-datagen help SOURCE_FOLDER OUTPUT_FILE    (data/src/help -> KUBRANT.HLP)
// kubrant-datagen manual SOURCE_FOLDER OUTPUT_FILE  (data/src/manual -> KUBRANT.DOC)
// argv[0] is the command name. Returns the process exit status.
int TextMain(int argc, char** argv);
}  // namespace kubrant::datagen

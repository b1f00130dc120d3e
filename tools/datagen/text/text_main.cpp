/*
 * Runs the help or the manual generator from the command line and writes its result to the target
 * file. The exit status is 2 for wrong usage, 1 for a faulty source or a failed write, and 0 on
 * success.
 */
#include "tools/datagen/text/text_main.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/datagen/text/help_file.h"
#include "tools/datagen/text/manual_file.h"
#include "tools/datagen/text/source_text.h"
#include "tools/datagen/write_file.h"

namespace kubrant::datagen {
int TextMain(int argc, char** argv) {
  const std::string command = argc >= 1 ? argv[0] : "";
  if (argc != 3 || (command != "help" && command != "manual")) {
    std::fprintf(stderr,
                 "usage: kubrant-datagen help SOURCE_FOLDER KUBRANT.HLP\n"
                 "       kubrant-datagen manual SOURCE_FOLDER KUBRANT.DOC\n");
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path target = argv[2];
  std::string image;
  // The whole image is built before the target is touched, so a faulty source leaves an existing
  // data file as it was.
  try {
    image = command == "help" ? GenerateHelpFile(source) : GenerateManualFile(source);
  } catch (const SourceError& error) {
    std::fprintf(stderr, "kubrant-datagen: %s\n", error.what());
    return 1;
  }
  if (!WriteFileAtomically(target, image)) {
    std::fprintf(stderr, "kubrant-datagen: cannot write %s\n", target.string().c_str());
    return 1;
  }
  return 0;
}

}  // namespace kubrant::datagen

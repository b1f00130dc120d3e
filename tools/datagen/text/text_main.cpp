#include "tools/datagen/text/text_main.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tools/datagen/text/help_file.h"
#include "tools/datagen/text/manual_file.h"
#include "tools/datagen/text/source_text.h"

namespace kubrant::datagen {
namespace {

// Writes beside the target and renames, so an interrupted build never leaves half a data file.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes) {
  const std::filesystem::path temporary = target.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  return !error;
}

}  // namespace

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

#pragma once
// kubrant-convert IN OUT [options]: a model file to another format, each chosen by its name's
// ending. IN is a KUBRANT model (.KBR) or a .vox file; OUT is .glb, .gltf, .obj (with its .mtl
// beside it), .stl, .vox, .png or .kbr. A problem is reported on err, naming the file; nothing
// is written then, and what is written is written whole.

#include <ostream>
#include <string>
#include <vector>

namespace kubrant::convert {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a file could not be read, understood or written
inline constexpr int kExitUsage = 2;   // the command line is wrong

// args are the arguments after the program's name.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kubrant::convert

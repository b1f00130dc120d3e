// The page's way into kubrant-convert: an uploaded .vox file becomes a model on drive C: through
// the same conversion the command makes. The page's script passes the command's arguments, one
// a line, and gets back its exit status and what it said, as "STATUS\nMESSAGES".

#include <emscripten.h>

#include <sstream>
#include <string>
#include <vector>

#include "convert/converter.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* kubrant_convert(const char* arguments) {
  static std::string result;
  std::vector<std::string> args;
  std::istringstream lines(arguments);
  for (std::string line; std::getline(lines, line);) args.push_back(line);
  std::ostringstream out, err;
  const int status = kubrant::convert::RunConvert(args, out, err);
  result = std::to_string(status) + "\n" + out.str() + err.str();
  return result.c_str();
}

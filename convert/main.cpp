// kubrant-convert: KUBRANT models out to today's 3D tools and pictures, and voxel models in.

#include <iostream>

#include "convert/converter.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kubrant::convert::RunConvert(args, std::cout, std::cerr);
}

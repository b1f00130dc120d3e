// tinygltf itself, for a build without Debian's compiled library of it (the page's): the one
// header compiled once, with the image readers and writers it uses kept to this file.

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

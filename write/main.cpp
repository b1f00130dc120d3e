// kubrant-write: a text in colour at a place on the terminal, or a file listed page by page.
#include <clocale>
#include <cstdio>
#include <exception>
#include <new>

#include "write/program.h"

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  try {
    return write_tool::RunWrite(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("Not enough memory\n", stderr);
    return write_tool::kExitNotEnoughMemory;
  } catch (...) {
    std::fputs("Fatal error #01\n", stderr);
    return write_tool::kExitFatal;
  }
}

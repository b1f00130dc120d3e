#include "kubrant/toolkit/platform/run_program.h"

#include <cstdio>
#include <exception>
#include <new>

#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::platform {

int RunProgram(Frontend& frontend, const HostSettings& settings, const std::string& commandLine,
               const std::function<int(Platform&)>& body) {
  Platform platform(frontend, settings, commandLine);
  int status = 0;
  try {
    status = body(platform);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const std::bad_alloc&) {
    // Before the program could say so on its screen.
    std::fprintf(stderr, "kubrant: not enough memory to run\n");
    status = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kubrant: %s\n", e.what());
    status = 1;
  }
  try {
    // Only a failed run ends on a message the user must be given time to read; the normal quit
    // ends with status 0 and closes at once.
    frontend.AtExit(platform.GetScreen(), status != 0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kubrant: %s\n", e.what());
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace kubrant::platform

#include "kubrant/shell/run.h"

#include <memory>
#include <new>
#include <string>

#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/shell/error_trap.h"
#include "kubrant/shell/main_loop.h"
#include "kubrant/shell/startup.h"
#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::shell {

namespace {

// A data file that is present but cannot be read. The error trap's box and the file menu it
// resumes in are drawn from these very files, so the start ends here with a plain message rather
// than going on with half-loaded tables.
[[noreturn]] void DataFileFault(platform::Platform& platform,
                                const platform::PlatformError& error) {
  platform.SetTextMode();
  platform.WriteLine("A DATA FILE USED BY KUBRANT COULD NOT BE READ.");
  platform.WriteLine("Error " + std::to_string(error.Number()) + " in " + error.Place() + ".");
  platform.EndProgram(kExitRefused);
}

}  // namespace

int Run(platform::Platform& platform) {
  // Memory can run out anywhere, the start included; the commands of the main loop have their
  // own trap, and everything else ends here, with the same message.
  try {
    auto state = std::make_unique<ProgramState>();
    StartUp(*state, platform);
    try {
      LoadDataFiles(*state, platform);
    } catch (const platform::PlatformError& error) {
      if (error.Number() == platform::kErrorOutOfMemory) throw std::bad_alloc();
      DataFileFault(platform, error);
    }
    SetUpMouse(*state, platform);
    TitleSequence(*state, platform);
    MainLoop(*state, platform);
  } catch (const std::bad_alloc&) {
    OutOfMemoryStop(platform);
  }
}

}  // namespace kubrant::shell

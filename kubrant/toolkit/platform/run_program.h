#pragma once
// The one way a program runs on the platform, shared by kubrant and the harness's test programs:
// the program's body, then the frontend's end-of-program work exactly once, whichever way the
// body ends (it returns, EndProgram, the script runs out, an error nobody caught).

#include <functional>
#include <string>

#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::platform {

// Runs body on a Platform over frontend and returns the exit status: the body's result or the
// ProgramExit status; 1 after an error that escaped (reported on standard error), or when the
// end files cannot be written. The frontend's AtExit is told of a fatal message when the status
// is not 0 (the refusals and stops of the start end that way, on their message in the text mode).
int RunProgram(Frontend& frontend, const HostSettings& settings, const std::string& commandLine,
               const std::function<int(Platform&)>& body);

}  // namespace kubrant::platform

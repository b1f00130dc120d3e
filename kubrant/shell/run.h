#pragma once
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::shell {

// Runs the editor from start-up to the quit question; returns the exit status.
int Run(platform::Platform& platform);

}  // namespace kubrant::shell

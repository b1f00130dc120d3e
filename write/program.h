// One run of `kubrant-write`: read the command line, then write the text, list the file or show the
// help; returns the exit code.
#pragma once

namespace write_tool {

inline constexpr int kExitWritten = 0;
inline constexpr int kExitListingEnded = 2;
inline constexpr int kExitHelp = 254;
inline constexpr int kExitNotEnoughMemory = 254;
inline constexpr int kExitFatal = 1;

int RunWrite(int argc, const char* const* argv);

}  // namespace write_tool

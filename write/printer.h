// The printer of `kubrant-write`: WRITE_PRINTER names a file to add pages to, or "|command" to pipe
// each page to; unset, every page goes to a new PRINTnnn.PRN in the folder given.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace write_tool {

// Sends the lines, each exactly as given, as one print job. Returns false when the destination
// could not take them all.
bool PrintLines(const std::vector<std::string>& lines, const std::optional<std::string>& destination,
                const std::filesystem::path& folder);

// The destination from the environment: WRITE_PRINTER when set and not empty.
std::optional<std::string> PrinterFromEnvironment();

}  // namespace write_tool

#pragma once
// KUBRANT.DOC: the user's manual, a DOS text file of code page 437 lines ended by CR LF.
//
// The sources are the *.txt files of one folder, taken in the order of their names and joined.
// The viewer scrolls 22 lines at a time and shows each line in 75 columns after turning every tab
// into four blanks, and it reads at most 1599 lines, so the generator holds the text to both.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kubrant::datagen {

inline constexpr std::size_t kManualMaxLines = 1599;
inline constexpr std::size_t kManualColumns = 75;
inline constexpr std::size_t kManualTabWidth = 4;

// A line as the viewer shows it: every tab replaced by four blanks.
std::string ExpandManualTabs(std::string_view line);

// The manual's source files in the order they are joined.
std::vector<std::filesystem::path> ManualSourceFiles(const std::filesystem::path& folder);

// The lines of the manual (code page 437, tabs kept) from the sources in folder. Throws
// SourceError for a line too wide, too many lines, or a character the code page lacks.
std::vector<std::string> BuildManualLines(const std::filesystem::path& folder);

// The file image: every line followed by CR LF.
std::string GenerateManualFile(const std::filesystem::path& folder);

}  // namespace kubrant::datagen

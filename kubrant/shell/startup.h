#pragma once
// Start-up: the display check, the command line and the initial value of every program-wide
// setting, in the order the program has always done them.

#include <optional>
#include <string>
#include <string_view>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::shell {

inline constexpr int kExitRefused = 1;  // status after the display refusal or a failed start

// The arguments upper-cased with every blank removed; options are found anywhere in it.
std::string OptionText(std::string_view arguments);

// A number read from the start of text the classic way: optional sign, digits, one decimal
// point; reading stops at the first character that cannot continue the number; no digits give 0.
double ReadLeadingNumber(std::string_view text);

// The mouse threshold "M=" gives (10 without it): the nearest integer, halves to even, negative
// values 0, values beyond 32767 held at 32767.
std::int16_t MouseThresholdOption(std::string_view optionText);

// The model file name "F=" names (up to and including the first ".KBR"), before the directory
// search; nothing when the option is absent or malformed.
std::optional<std::string> ModelFileOption(std::string_view optionText);

PrinterType PrinterTypeOption(std::string_view optionText);

// For a display class other than "EGA" and "VGA": clears the text screen, writes the refusal
// (and the hint for "CGA") and ends the program with kExitRefused. Returns for EGA and VGA.
void CheckDisplayClass(platform::Platform& platform, std::string_view displayClass);

// Refuses a display that is neither EGA nor VGA (two lines in the text mode, then the program
// ends with kExitRefused), then sets every setting of the start-up from the command line and the
// current directory.
void StartUp(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::shell

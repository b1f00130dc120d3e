// A thin wrapper over the terminfo database, kept apart because <term.h> defines macros with
// common names (lines, columns, bell, ...).
#pragma once

#include <optional>
#include <string>

namespace write_tool::terminfo {

// Loads the entry of $TERM for the terminal on fd; false when there is none.
bool Setup(int fd);

// A string capability, or nothing when the terminal lacks it.
std::optional<std::string> String(const char* name);
bool Flag(const char* name);
int Number(const char* name);  // -1 when absent

// The bytes to send for a capability with up to two parameters, padding applied.
std::string Expand(const std::string& capability, long first = 0, long second = 0);

}  // namespace write_tool::terminfo

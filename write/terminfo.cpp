/*
 * Looks up terminfo capabilities and expands them into bytes to send; Setup must succeed first,
 * since the other calls read the entry it loads.
 */
#include "write/terminfo.h"

#include <curses.h>
#include <term.h>

namespace write_tool::terminfo {
namespace {

std::string* g_sink = nullptr;  // tputs only takes a plain function

int PutToSink(int c) {
  if (g_sink != nullptr) g_sink->push_back(static_cast<char>(c));
  return c;
}

// tigetstr returns null for an absent capability and (char*)-1 for a name that is no string
// capability.
bool Present(const char* value) {
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

bool Setup(int fd) {
  int error = 0;
  // Given &error, setupterm returns on failure instead of printing a message and exiting.
  return setupterm(nullptr, fd, &error) == OK && error == 1;
}

std::optional<std::string> String(const char* name) {
  const char* value = tigetstr(name);
  if (!Present(value) || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

int Number(const char* name) {
  const int value = tigetnum(name);
  return value >= 0 ? value : -1;
}

std::string Expand(const std::string& capability, long first, long second) {
  std::string out;
  const char* expanded = tparm(capability.c_str(), first, second, 0L, 0L, 0L, 0L, 0L, 0L, 0L);
  if (expanded == nullptr) return out;
  // Shared state: only one expansion may run at a time.
  g_sink = &out;
  tputs(expanded, 1, PutToSink);
  g_sink = nullptr;
  return out;
}

}  // namespace write_tool::terminfo

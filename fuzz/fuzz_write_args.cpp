// The command line of `kubrant-write`: the bytes as a command tail, and again as shell words split
// at NUL bytes, read against a screen whose size changes with /X and /N.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/write/fake_host.h"
#include "write/arguments.h"

namespace {

void Check(const std::vector<std::string>& arguments) {
  if (arguments.size() > write_tool::kMaxArguments) std::abort();
  write_tool::FakeHost host;
  const write_tool::WriteSettings settings = write_tool::ParseArguments(arguments, host);
  if (settings.row && (*settings.row < 0 || *settings.row > 49)) std::abort();
  if (settings.column && (*settings.column < 0 || *settings.column > write_tool::kLastColumn)) std::abort();
  if (settings.colour < 1 || settings.colour > 255) std::abort();
  if (settings.text.size() > write_tool::kMaxTextCharacters) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Check(write_tool::SplitCommandTail(input));

  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = input.find('\0', start);
    words.emplace_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::vector<const char*> argv = {"kubrant-write"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  Check(write_tool::ArgumentsFromArgv(static_cast<int>(argv.size()), argv.data()));
  return 0;
}

// Memory running out at any point of the start: the program ends on the out-of-memory message
// in the text mode with status 1, never with an error nobody caught. This test program replaces
// the allocation functions, so it is a program of its own: armed, the n-th allocation from then
// on fails as a full memory would, and every other one succeeds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "kubrant/shell/error_trap.h"
#include "kubrant/shell/run.h"
#include "shell_fixture.h"
#include "tests/support/shipped_data.h"

namespace {

bool armed = false;
long countdown = 0;
long allocations = 0;

void* Allocate(std::size_t size) {
  if (armed) {
    ++allocations;
    if (--countdown == 0) throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace kubrant::shell {
namespace {

using testing::Outcome;
using testing::ScratchFolder;

// Past both title screens into the main loop, where the script runs out.
constexpr const char* kScript = "key Space\nkey Space\n";

// The start as RunProgram runs it, with the allocation numbered failAt (from the first step of
// the program's own body on) failing; 0 fails none. allocationsMade gets how many were made.
Outcome RunFailing(const platform::HostSettings& settings, long failAt, long& allocationsMade) {
  platform::HeadlessFrontend frontend(settings, platform::ScriptPlayer::Parse(kScript));
  Outcome out;
  out.status = platform::RunProgram(frontend, settings, "", [&](platform::Platform& p) {
    struct Keep {
      Outcome& out;
      platform::Platform& p;
      ~Keep() { out.screen = p.GetScreen(); }
    } keep{out, p};
    struct Disarm {
      ~Disarm() { armed = false; }
    } disarm;
    allocations = 0;
    countdown = failAt;
    armed = true;
    return Run(p);
  });
  allocationsMade = allocations;
  return out;
}

TEST(OutOfMemory, AnyAllocationOfTheStartFailingEndsOnTheMessageWithStatusOne) {
  ScratchFolder folder;
  platform::HostSettings settings = testing::SettingsFor(folder);
  settings.dataFolder = support::ShippedData().string();
  long total = 0;
  const Outcome clean = RunFailing(settings, 0, total);
  ASSERT_EQ(clean.status, 0);
  ASSERT_EQ(clean.screen.mode, platform::VideoMode::Graphics);
  ASSERT_GT(total, 100);

  // Every one of the first allocations, then points spread over the whole start.
  std::vector<long> points;
  for (long n = 1; n <= 60; ++n) points.push_back(n);
  for (long n = 61; n <= total; n += std::max<long>(1, total / 250)) points.push_back(n);
  points.push_back(total);
  for (const long n : points) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
    long made = 0;
    const Outcome out = RunFailing(settings, n, made);
    EXPECT_EQ(out.status, 1);
    ASSERT_EQ(out.screen.mode, platform::VideoMode::Text);
    for (int line = 0; line < 5; ++line) {
      std::string row;
      for (int c = 1; c <= 48; ++c)
        row += static_cast<char>(out.screen.Cell(line + 1, c).character);
      EXPECT_EQ(row, OutOfMemoryLine(line)) << "line " << line;
    }
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace kubrant::shell

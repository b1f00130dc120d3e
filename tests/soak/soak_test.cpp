// The editor on random input, checked after every command. The normal suite runs a few thousand
// commands; scripts/soak sets KUBRANT_SOAK_COMMANDS (and KUBRANT_SOAK_SEED) for the long run.
// KUBRANT_SOAK_REDRAW_EVERY: compare the picture with a full redraw after every n-th command;
// KUBRANT_SOAK_KEEP: keep the scratch folder (and the input that led to a difference).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/soak/soak_run.h"
#include "tests/support/shipped_data.h"

namespace kubrant::soak {
namespace {

long FromEnvironment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : otherwise;
}

TEST(Soak, RandomInputNeverBreaksTheEditor) {
  SoakOptions options;
  options.seed = static_cast<std::uint32_t>(FromEnvironment("KUBRANT_SOAK_SEED", 20261220));
  options.commands = FromEnvironment("KUBRANT_SOAK_COMMANDS", 3000);
  options.redrawEvery = FromEnvironment("KUBRANT_SOAK_REDRAW_EVERY", 10);
  options.mismatchesKept = FromEnvironment("KUBRANT_SOAK_DIFFERENCES_SHOWN", 5);
  options.work =
      std::filesystem::temp_directory_path() /
      ("kubrant-soak-" + std::to_string(options.seed) + "-" + std::to_string(::getpid()));
  options.dataSource = support::ShippedData();

  const SoakReport report = RunSoak(options);
  std::cout << "soak: seed " << options.seed << ", " << report.commands << " commands, "
            << report.steps << " input lines, " << report.sessions << " sessions, "
            << report.modelFiles << " model files, longest command " << report.longestCommand
            << " lines, " << report.gaveUp << " given up, " << report.seconds << " s, "
            << static_cast<long>(report.commands / (report.seconds > 0 ? report.seconds : 1))
            << " commands/s\n";
  std::cout << "soak: " << report.redrawMismatches << " of "
            << (options.redrawEvery > 0 ? report.commands / options.redrawEvery : 0)
            << " comparisons with a full redraw differed\n";
  for (const auto& m : report.mismatches) std::cout << "  " << m << "\n";
  if (!report.mismatches.empty() && std::getenv("KUBRANT_SOAK_KEEP") != nullptr)
    std::cout << "  input: " << report.mismatchScript << "\n";
  for (const auto& f : report.faults) ADD_FAILURE() << f;
  if (!report.faults.empty() || std::getenv("KUBRANT_SOAK_KEEP") != nullptr) {
    std::cout << "replay: " << report.replayScript << "\n";
  } else {
    std::filesystem::remove_all(options.work);
  }
  EXPECT_EQ(report.commands, options.commands);
}

}  // namespace
}  // namespace kubrant::soak

#pragma once
// The sub-commands of sluice-levels; each returns the process exit code.

#include <span>
#include <string_view>

namespace sluice::levels_tool {

using Args = std::span<const std::string_view>;

int verifyCommand(Args args);
int solveCommand(Args args);
int parCommand(Args args);
int generateCommand(Args args);

// Prints the usage text to stderr and returns 2.
int usage();

}  // namespace sluice::levels_tool

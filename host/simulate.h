#pragma once
#include <string>

#include "host/cli.h"

namespace kalmira::host {
// One whole training on the headless backend with a simulated patient; prints the results
// as one JSON line and stores them. Returns the exit status.
int RunSimulation(const Options& options, const std::string& historyPath);
}  // namespace kalmira::host

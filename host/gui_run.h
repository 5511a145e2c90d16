#pragma once
#include <string>

#include "host/cli.h"

namespace kalmira::host {
// The main window on a real display; returns the exit status.
int RunWindow(const Options& options, const std::string& historyPath);
}  // namespace kalmira::host

#pragma once
// The real window backend the module's own application runs on when the host brings
// no application: SDL2 on Linux, Win32 in the DLL. One file per platform, chosen by
// this folder's CMakeLists.
#include <memory>
#include <string>

#include "forms/backend.h"

namespace kalmira {

// Null, with the reason in `why`, when no window can be shown (no display).
std::unique_ptr<Backend> MakeOwnBackend(std::string& why);

// What this copy of the library reads of the platform for itself, whoever's backend it
// runs on: the regional formats of the log and the summary (the system's on Windows,
// the built-in Polish ones where the platform has none).
void ReadPlatformSettings();

}  // namespace kalmira

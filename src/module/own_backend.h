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

}  // namespace kalmira

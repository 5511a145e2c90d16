#pragma once
// The real window backend of this platform's build.
#ifdef _WIN32
#include "forms/backend/win32/win32_backend.h"
namespace kalmira::host {
class RealBackend : public Win32Backend {
 public:
  bool Ok() const { return true; }  // a Windows session has a desktop
};
}  // namespace kalmira::host
#else
#include "forms/backend/sdl/sdl_backend.h"
namespace kalmira::host {
using RealBackend = SdlBackend;
}  // namespace kalmira::host
#endif

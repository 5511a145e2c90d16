#include "forms/backend/win32/regional_win32.h"
#include "forms/backend/win32/win32_backend.h"
#include "module/own_backend.h"

namespace kalmira {

// A Windows session always has a desktop to show windows on.
std::unique_ptr<Backend> MakeOwnBackend(std::string&) { return std::make_unique<Win32Backend>(); }

// The host's backend set the host's copy; this copy of the text layer has its own.
void ReadPlatformSettings() { win32::InstallSystemRegional(); }

}  // namespace kalmira

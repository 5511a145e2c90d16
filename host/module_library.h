#pragma once
// The system's part of loading a module: opening the library, finding a symbol, closing it.
// Everything else about loading (the checks, the eight lookups, the messages) is shared.
#include <string>

namespace kalmira::host::library {

// True when `path` names an existing regular file.
bool IsFile(const std::string& path);
// The library's handle, or null with the system's reason in `why`.
void* Open(const std::string& path, std::string& why);
// The exported symbol's address, or null.
void* Find(void* handle, const char* name);
void Close(void* handle);

}  // namespace kalmira::host::library

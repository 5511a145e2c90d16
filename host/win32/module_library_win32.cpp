// The module as a DLL: LoadLibrary and GetProcAddress.
#include <string>

#include "host/module_library.h"
#include "host/module_loader.h"
#include "platform/exe_folder.h"
#include "platform/files.h"

// Last: its macros must not reach our headers.
#include <windows.h>

namespace kalmira::host {

namespace {
std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), n);
  return w;
}
}  // namespace

namespace library {

bool IsFile(const std::string& path) { return FileExists(ModulePath(path)); }

void* Open(const std::string& path, std::string& why) {
  // The altered search order finds the module's own dependencies beside it, not in the
  // current folder.
  HMODULE handle = LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!handle) why = "błąd systemu " + std::to_string(GetLastError());
  return handle;
}

void* Find(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void Close(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

}  // namespace library

std::string DefaultModulePath() { return NativePath(ExeFolder() + "\\qel_Kalmira.dll"); }

}  // namespace kalmira::host

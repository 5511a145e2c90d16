// The module as a shared object: dlopen and dlsym.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "host/module_library.h"
#include "host/module_loader.h"
#include "platform/exe_folder.h"
#include "platform/files.h"

namespace kalmira::host {

namespace library {

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void* Open(const std::string& path, std::string& why) {
  // A path without a slash would make dlopen search the library path instead.
  const std::string open = path.find('/') == std::string::npos ? "./" + path : path;
  // Unloading does not unmap the code: whatever of the module's outlives its windows (a
  // sound handed to the device, a process-wide cache) stays valid until the process ends.
  void* handle = dlopen(open.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* text = dlerror();
    why = text ? text : "";
  }
  return handle;
}

void* Find(void* handle, const char* name) {
  dlerror();
  return dlsym(handle, name);
}

void Close(void* handle) { dlclose(handle); }

}  // namespace library

std::string DefaultModulePath() { return NativePath(ExeFolder()) + "/libqel_Kalmira.so"; }

}  // namespace kalmira::host

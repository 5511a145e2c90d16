// The executable's folder from the process's module file name (the host program's .exe,
// never the module DLL's own path). Read in wide characters and brought to Windows-1250
// like every other path, so the folder is right whatever code page the system runs with.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/exe_folder.h"
#include "platform/files.h"

namespace kalmira {

namespace {
std::string& Override() {
  static std::string folder;
  return folder;
}

std::string ReadExeFolder() {
  std::vector<wchar_t> buf(MAX_PATH + 1);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return ".";
    if (n < buf.size()) {
      std::wstring exe(buf.data(), n);
      const auto slash = exe.find_last_of(L"\\/");
      if (slash == std::wstring::npos) return ".";
      exe.resize(slash);
      const int len = WideCharToMultiByte(CP_UTF8, 0, exe.data(), static_cast<int>(exe.size()), nullptr, 0, nullptr,
                                          nullptr);
      std::string out(static_cast<std::size_t>(len > 0 ? len : 0), '\0');
      if (len > 0)
        WideCharToMultiByte(CP_UTF8, 0, exe.data(), static_cast<int>(exe.size()), out.data(), len, nullptr, nullptr);
      return out;
    }
    if (buf.size() > 32768) return ".";
    buf.resize(buf.size() * 2);
  }
}
}  // namespace

AnsiString ExeFolder() {
  const std::string& o = Override();
  std::string folder = o.empty() ? ReadExeFolder() : o;
  // Callers append "\name"; a trailing separator would double it.
  while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return ModulePath(folder);
}

void SetExeFolderOverride(const std::string& nativeFolder) { Override() = nativeFolder; }

}  // namespace kalmira

/*
 * Finds the running program's folder through the /proc/self/exe link, unless a non-empty override
 * is set, and returns it as a module path.
 */
#include "platform/exe_folder.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/files.h"

namespace kalmira {

namespace {
std::string& Override() {
  static std::string folder;
  return folder;
}

std::string ReadExeFolder() {
  std::vector<char> buf(PATH_MAX + 1);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return ".";
    // readlink cuts a long target without an error, so a completely filled buffer counts as too
    // small and is doubled.
    if (static_cast<std::size_t>(n) < buf.size()) {
      std::string exe(buf.data(), static_cast<std::size_t>(n));
      auto slash = exe.rfind('/');
      if (slash == std::string::npos) return ".";
      return slash == 0 ? std::string("/") : exe.substr(0, slash);
    }
    buf.resize(buf.size() * 2);
  }
}
}  // namespace

AnsiString ExeFolder() {
  const std::string& o = Override();
  std::string folder = o.empty() ? ReadExeFolder() : o;
  // Callers append "\name"; a trailing separator would double it.
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // An empty text for the root lets an appended "\name" keep a single separator.
  if (folder == "/") folder.clear();
  return ModulePath(folder);
}

void SetExeFolderOverride(const std::string& nativeFolder) { Override() = nativeFolder; }

}  // namespace kalmira

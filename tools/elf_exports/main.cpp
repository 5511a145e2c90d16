// kalmira-elf-exports LIBRARY: the post-link step of the module. Rewrites the module's
// placeholder export names into the eight names a host looks up. On any failure the
// library is deleted, so a build can never leave one with wrong names behind.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "elf_exports.h"
#include "kalmira/host_abi.h"

namespace {

const std::vector<std::string> kNames = {
    KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS, KALMIRA_NAME_SHOW_EXER_FORM,         KALMIRA_NAME_GET_EXER_FORM_ADDRESS,
    KALMIRA_NAME_GET_PROP_FORM_ADDRESS,   KALMIRA_NAME_GET_PANEL_ADDRESS,      KALMIRA_NAME_FINALIZE_SCRIPT_FORMS,
    KALMIRA_NAME_GET_SCRIPT_INFO,         KALMIRA_NAME_SET_CALLBACK_FUNCTION,
};

int Fail(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "kalmira-elf-exports: %s: %s\n", path.c_str(), why.c_str());
  std::remove(path.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kalmira-elf-exports LIBRARY\n");
    return 2;
  }
  const std::string path = argv[1];
  std::vector<std::uint8_t> image;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot be read");
    image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (std::string e = kalmira::elf::RenameExports(image, kNames); !e.empty()) return Fail(path, e);

  // Written beside and renamed over, so a failed write leaves no half library.
  const std::string tmp = path + ".exports-tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out.flush()) {
      std::remove(tmp.c_str());
      return Fail(path, "cannot be written");
    }
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) ::chmod(tmp.c_str(), st.st_mode & 07777);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return Fail(path, "cannot be replaced");
  }
  return 0;
}

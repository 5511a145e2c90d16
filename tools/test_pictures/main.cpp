// kalmira-test-pictures: writes every JPEG picture of tests/media/picture_table.h into a
// folder, for the Windows build's media tests (its toolchain has no JPEG encoder).
//
//   kalmira-test-pictures DIR
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "media/picture_fixtures.h"

int main(int argc, char** argv) {
  using namespace kalmira::testpics;
  if (argc != 2) {
    std::fprintf(stderr, "usage: kalmira-test-pictures DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const JpegSpec& s : kTestJpegs) {
    const std::filesystem::path path = dir / JpegFileName(s.pattern, s.w, s.h, s.kind);
    const std::vector<unsigned char> jpg = PatternJpeg(s.pattern, s.w, s.h, s.kind);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpg.data()), static_cast<std::streamsize>(jpg.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "kalmira-test-pictures: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

// Feeds arbitrary bytes to the data-file reader as a whole file: directory parsing,
// lookups of every name, entry reads and the text stream over each entry.
// fuzz-links: kalmira_media
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mem_file.h"
#include "media/resdatfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kalmira;
  MemFile mem(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!mem.ok()) return 0;
  RESDATFILE f;
  if (!f.Open(ModulePath(mem.Path()))) return 0;
  int limit = f.EntryCount() < 64 ? f.EntryCount() : 64;
  for (int i = 0; i < limit; ++i) {
    const FILEENTRY& e = f.Entry(i);
    int found = f.FindEntry(e.name.UpperCase());
    if (found < 0 || f.Entry(found).name != e.name) __builtin_trap();
    memistream ms(f, e.name);
    std::size_t total = 0;
    for (std::string line; std::getline(ms.stream, line);) total += line.size() + 1;
    if (total > static_cast<std::size_t>(ms.size) + 1) __builtin_trap();
  }
  f.FindEntry("qel_Kalmira.txt");
  return 0;
}

#pragma once
// Builds resource data files: for tests, the demo content and kalmira-dat pack.
#include <cstdint>
#include <string>
#include <vector>

#include "media/resdat_format.h"
#include "text/ansi_string.h"

namespace kalmira {

class ResDatWriter {
 public:
  // Adds an entry; the name is stored as given (Windows-1250, case kept). Kind 255
  // lets the reader take the kind from the name. Entries are written in the order
  // they were added.
  void Add(const AnsiString& name, std::uint8_t kind, std::string_view bytes);
  void Add(const AnsiString& name, std::uint8_t kind, const std::vector<unsigned char>& bytes);
  // Adds a record whose offset and size are written as given and no data: for
  // fixtures of broken files.
  void AddRaw(const AnsiString& name, std::uint8_t kind, std::int32_t offset, std::int32_t size);
  // Value put in every record's reserved field (readers ignore it).
  void SetReserved(std::uint32_t value) { reserved_ = value; }

  // Bytes the directory takes (count + records).
  std::size_t DirectorySize() const;
  bool DirectoryFits() const { return DirectorySize() <= resdat::kDirectoryBlock; }

  // The whole file image. Data starts right behind the directory. False with a reason
  // in `error` when the directory would not fit in the first 262,144 bytes, a name
  // holds a zero byte, or the data would reach past the 32-bit offsets.
  bool Build(std::string& image, std::string& error) const;
  // Builds and writes the file (path in module style, see NativePath).
  bool WriteFile(const AnsiString& path, std::string& error) const;

 private:
  struct Item {
    AnsiString name;
    std::uint8_t kind;
    std::string bytes;
    bool raw = false;
    std::int32_t offset = 0, size = 0;
  };
  std::vector<Item> items_;
  std::uint32_t reserved_ = 0;
};

}  // namespace kalmira

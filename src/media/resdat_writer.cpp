/*
 * Collects entries in memory and lays them out as one data file: the count, the records in the
 * order added, then the entry bytes in that same order. Build makes all its checks before the
 * first append, so a failure leaves the image empty. WriteFile touches the disk only after Build
 * has succeeded.
 */
#include "media/resdat_writer.h"

#include <limits>

#include "platform/files.h"

namespace kalmira {

void ResDatWriter::Add(const AnsiString& name, std::uint8_t kind, std::string_view bytes) {
  items_.push_back(Item{name, kind, std::string(bytes)});
}

void ResDatWriter::Add(const AnsiString& name, std::uint8_t kind, const std::vector<unsigned char>& bytes) {
  items_.push_back(Item{name, kind, std::string(bytes.begin(), bytes.end())});
}

// Stores the given offset and size in the record as they are. The item carries no bytes, so it
// doesn't move the data of later entries.
void ResDatWriter::AddRaw(const AnsiString& name, std::uint8_t kind, std::int32_t offset, std::int32_t size) {
  Item item{name, kind, {}};
  item.raw = true;
  item.offset = offset;
  item.size = size;
  items_.push_back(std::move(item));
}

std::size_t ResDatWriter::DirectorySize() const {
  std::size_t n = 4;
  for (const Item& item : items_) n += item.name.size() + resdat::kRecordOverhead;
  return n;
}

bool ResDatWriter::Build(std::string& image, std::string& error) const {
  image.clear();
  std::size_t dir = DirectorySize();
  if (dir > resdat::kDirectoryBlock) {
    error = "the directory of " + std::to_string(items_.size()) + " entries takes " + std::to_string(dir) +
            " bytes; it must fit in the first 262144 bytes of the file";
    return false;
  }
  if (items_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    error = "too many entries";
    return false;
  }
  std::size_t total = dir;
  for (const Item& item : items_) {
    // ParseDirectory ends a name at its first zero byte, so one inside the name would shift the
    // fields read after it.
    if (item.name.bytes().find('\0') != std::string::npos) {
      error = "entry name holds a zero byte: " + item.name.ToUtf8();
      return false;
    }
    total += item.bytes.size();
  }
  // Keeps the casts of positions and sizes to 32 bits below from losing anything.
  if (total > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    error = "the entries do not fit in a file with 32-bit offsets";
    return false;
  }
  image.reserve(total);
  resdat::AppendI32(image, static_cast<std::uint32_t>(items_.size()));
  // Data starts right behind the directory. Two entries named "a" and "b" make a directory of 4 +
  // 18 + 18 = 40 bytes; if "a" holds 10 bytes, the offsets are 40 and 50.
  std::size_t dataPos = dir;
  for (const Item& item : items_) {
    resdat::AppendI32(image, reserved_);
    image += item.name.bytes();
    image += '\0';
    std::int32_t offset = item.raw ? item.offset : static_cast<std::int32_t>(dataPos);
    std::int32_t size = item.raw ? item.size : static_cast<std::int32_t>(item.bytes.size());
    resdat::AppendI32(image, static_cast<std::uint32_t>(offset));
    resdat::AppendI32(image, static_cast<std::uint32_t>(size));
    resdat::AppendI32(image, item.kind);
    dataPos += item.bytes.size();
  }
  // Must keep the order of the loop above, which worked out the offsets from it.
  for (const Item& item : items_) image += item.bytes;
  return true;
}

bool ResDatWriter::WriteFile(const AnsiString& path, std::string& error) const {
  std::string image;
  if (!Build(image, error)) return false;
  if (!WriteWholeFile(path, image.data(), image.size())) {
    error = "cannot write " + NativePath(path);
    return false;
  }
  return true;
}

}  // namespace kalmira

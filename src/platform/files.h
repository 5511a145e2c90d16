#pragma once
// Files and folders, all in byte form. The module writes its paths Windows style
// (X + "\Log\" + N); NativePath is the one place that turns them into paths of this
// system, so module code never joins with "/" itself.
#include <cstdint>
#include <string>
#include <vector>

#include "text/ansi_string.h"
#include "text/datetime.h"

namespace kalmira {

// "\" becomes "/", Windows-1250 bytes become UTF-8. "/" stays "/".
std::string NativePath(const AnsiString& path);
// The reverse, for names coming from the file system.
AnsiString ModulePath(const std::string& native);

bool FileExists(const AnsiString& path);       // an existing ordinary file
bool DirectoryExists(const AnsiString& path);  // an existing folder
// Creates one folder level; false when it failed or already existed.
bool CreateDir(const AnsiString& path);
// Deletes an ordinary file; false when it failed.
bool DeleteFile(const AnsiString& path);
// Appends the bytes as they are (no line-end translation), creating the file when it
// does not exist. False when the file could not be opened or written completely.
bool AppendToFile(const AnsiString& path, std::string_view bytes);
// Whole-file helpers (tests, tools). ReadWholeFile gives false when the file cannot be
// opened or read.
bool ReadWholeFile(const AnsiString& path, std::vector<unsigned char>& bytes);
bool WriteWholeFile(const AnsiString& path, const void* data, std::size_t size);

struct FoundFile {
  AnsiString name;       // file name without folder
  AnsiString path;       // folder of the pattern + "\" + name
  TDateTime lastWrite = 0;  // local time
  bool readOnly = false;
};
// Ordinary files (no folders, no hidden dot files, no devices or sockets) matching a
// pattern such as X + "\Log\N\*.log". Only the last component may hold "*" and "?";
// letters match without regard to case, as on the module's home platform. Sorted by
// name. A missing folder gives an empty list.
std::vector<FoundFile> FindFiles(const AnsiString& pattern);

// A read handle with positioned reads; it stays open until destroyed. Move-only.
class BinaryFile {
 public:
  BinaryFile() = default;
  ~BinaryFile();
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Opens an ordinary file for reading; false (and closed) otherwise.
  bool Open(const AnsiString& path);
  bool OpenNative(const std::string& nativePath);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Length in bytes, -1 when closed or unknown.
  std::int64_t Size() const;
  // Reads up to `size` bytes at `offset` (repeating short reads); the number of bytes
  // read, 0 at or past the end, -1 on an error or a negative offset.
  std::int64_t ReadAt(std::int64_t offset, void* target, std::size_t size) const;

 private:
  int fd_ = -1;
};

}  // namespace kalmira

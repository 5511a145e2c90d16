#pragma once
// The module's resource data file: a directory of named entries at the start of the
// file and their bytes behind it. The directory is kept in memory sorted by name;
// entry bytes are read on demand with one positioned read from a handle that stays
// open for the container's life.
#include <cstdint>
#include <functional>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "media/resdat_format.h"
#include "platform/files.h"
#include "platform/sound.h"  // SND_SYNC, SND_ASYNC, SND_MEMORY
#include "text/ansi_string.h"

namespace kalmira {

struct FILEENTRY {
  AnsiString name;          // lower-cased with the Windows-1250 mapping
  std::int32_t size = 0;
  std::int32_t offset = 0;
  std::uint8_t kind = 0;
};

// The directory in memory, ascending by name as unsigned bytes.
using RESDATFILEHDR = std::vector<FILEENTRY>;

class RESDATFILE {
 public:
  // Not open: status -1, no entries, until Open.
  RESDATFILE() = default;
  ~RESDATFILE();
  RESDATFILE(const RESDATFILE&) = delete;
  RESDATFILE& operator=(const RESDATFILE&) = delete;

  // Opens the file (module path) and reads its directory, after closing whatever was
  // open. Never throws: true and status 0 when opened, false and status -1 when the
  // file could not be opened or its directory is broken (see `problem`).
  bool Open(const AnsiString& path);

  AnsiString path;
  RESDATFILEHDR header;
  BinaryFile file;
  std::int32_t status = -1;
  std::vector<unsigned char> soundBuffer;  // holds the sound played last
  // Why status is -1 (empty when it is 0): for the tool and error messages.
  std::string problem = "not opened";
  // Called first by the destructor, before soundBuffer goes: the sound player sets it
  // while a background sound may still read the buffer.
  std::function<void()> beforeRelease;
  // Tells this opened file from every other one of the process (a new one at each Open),
  // so that a cache of decoded entries keyed by it never mistakes one file's entry for
  // another's.
  std::uint64_t serial = NextSerial();

  // Index of the entry whose name equals `name` lower-cased, or -1. Whole names only:
  // no trimming, "/" and "\" differ.
  int FindEntry(const AnsiString& name) const;
  int EntryCount() const { return static_cast<int>(header.size()); }
  bool ValidIndex(int index) const { return index >= 0 && index < EntryCount(); }
  // The entry at a valid index.
  const FILEENTRY& Entry(int index) const { return header[static_cast<std::size_t>(index)]; }

  // Reads the entry's bytes with one positioned read into `buffer`. The buffer ends up
  // holding only the bytes actually present (an entry reaching past the end of the
  // file is cut short; a negative size or offset reads nothing). Returns the number of
  // bytes, or -1 for an invalid index or a closed file.
  std::int64_t ReadEntry(int index, std::vector<unsigned char>& buffer) const;
  std::int64_t ReadEntry(int index, std::vector<char>& buffer) const;

  // Sound playback: resdat_sound.cpp, in kalmira_media with the sound service (a program
  // that only reads or writes data files links neither). Pictures: resdat_pictures.h.
  int PlayEntry(int index, std::uint32_t flags);
  int Play(const AnsiString& name, std::uint32_t flags, bool fromDisk = false);

 private:
  static std::uint64_t NextSerial();
};

// A text stream over the bytes of one entry of an opened data file (or of a disk file,
// read by ReadDiskFile), without line-end translation: std::getline(ms.stream, line)
// hands a CR on to the reader. A missing entry or file gives one empty line (size 1, a
// single line end); an entry of size 0 gives nothing.
class memistream {
 public:
  // Empty until ReadDiskFile: the one empty line.
  memistream();
  memistream(const RESDATFILE& container, const AnsiString& name);
  memistream(const memistream&) = delete;
  memistream& operator=(const memistream&) = delete;

  // The whole disk file (module path) in place of what the stream held; false, and the
  // one empty line, when it cannot be read.
  bool ReadDiskFile(const AnsiString& path);

  std::istream stream;
  std::vector<char> buffer;
  std::int32_t size = 0;

 private:
  class Buf : public std::streambuf {
   public:
    void Cover(char* begin, std::size_t n) { setg(begin, begin, begin + n); }

   protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
  };
  Buf buf_;
  void Cover(bool loaded);
};

}  // namespace kalmira

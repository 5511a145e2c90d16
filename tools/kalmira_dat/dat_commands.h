#pragma once
// The commands of kalmira-dat. Each returns the process exit status: 0 done, 1 failed
// (message on `err`), 2 wrong usage.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "media/resdat_format.h"
#include "text/ansi_string.h"

namespace kalmira::dattool {

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

int Pack(const std::string& dir, const std::string& out, std::ostream& os, std::ostream& err);
int List(const std::string& file, std::ostream& os, std::ostream& err);
int Extract(const std::string& file, const std::string& name, const std::string& out, std::ostream& os,
            std::ostream& err);
int Check(const std::string& file, std::ostream& os, std::ostream& err);
// Every entry of FILE as a file under DIR (absent or empty), so that `pack DIR` makes FILE
// again byte for byte; word lists in UTF-8 when `utf8`.
int Unpack(const std::string& file, const std::string& dir, bool utf8, std::ostream& os, std::ostream& err);

// The file name, inside a packed folder, of the entries' order and kinds (not an entry
// itself): lines "KIND<tab>NAME", NAME in UTF-8 with "\" separators. Written by unpack;
// without it pack writes the entries in name order with kinds from their extensions.
inline constexpr const char* kOrderFileName = ".kalmira-dat-order";

// The data file `pack` makes of DIR (any file equal to `skip` left out), without writing
// it. False with the reasons on `err`.
bool PackImage(const std::string& dir, const std::string& skip, std::string& image, std::size_t& entries,
               std::size_t& directorySize, std::ostream& err);

// What `check` looks at: the parsed directory of one file.
struct CheckInput {
  std::string file;
  std::int64_t fileSize = 0;
  std::vector<resdat::RawRecord> records;
};
// One rule of `check`: appends a line per problem found. New rules go into CheckRules().
using CheckRule = std::function<void(const CheckInput&, std::vector<std::string>& problems)>;
std::vector<CheckRule>& CheckRules();

// Shared by the commands.
bool RepresentableInCp1250(const std::string& utf8, AnsiString& out);
bool ReadNative(const std::filesystem::path& path, std::vector<unsigned char>& bytes);
bool WriteNative(const std::string& path, const void* data, std::size_t size);
// Reads the directory block of `file`; false with a message on `err`.
bool ReadDirectory(const std::string& file, CheckInput& in, std::ostream& err);

}  // namespace kalmira::dattool

/*
 * Carries out pack, list, extract and check on a data file and supplies the file and directory
 * helpers that unpack also uses. Packing runs from a folder scan through name checks, ordering and
 * word list preparation to one image in memory, and the disk is written only after all of that has
 * succeeded. List and check start from the parsed directory in a CheckInput, while extract goes
 * through RESDATFILE. The rules of check only collect lines of text, and the command turns these
 * into messages and an exit status.
 */
#include "dat_commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <map>
#include <system_error>

#include "media/resdat_writer.h"
#include "media/resdatfile.h"
#include "platform/files.h"
#include "text/cp1250.h"
#include "word_lists.h"

namespace kalmira::dattool {

namespace fs = std::filesystem;

// Converts there and back and compares, so a character lost or replaced on the way makes the
// strings differ. `out` is filled even when the result is false, so callers must look at the
// result before they use it.
bool RepresentableInCp1250(const std::string& utf8, AnsiString& out) {
  out = AnsiString::FromUtf8(utf8);
  return cp1250::ToUtf8(out.bytes()) == utf8;
}

// Native reads and writes: the folders given on the command line need not be
// expressible in Windows-1250, only the entry names do.
bool ReadNative(const fs::path& path, std::vector<unsigned char>& bytes) {
  BinaryFile f;
  if (!f.OpenNative(path.string())) return false;
  std::int64_t size = f.Size();
  if (size < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  // A short read counts as a failure, so a caller never takes part of a file for the whole. After
  // a failure `bytes` may already be resized and must not be used.
  std::int64_t got = f.ReadAt(0, bytes.data(), bytes.size());
  if (got != size) return false;
  return true;
}

bool WriteNative(const std::string& path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;  // an empty entry may have no buffer
  // Closing flushes buffered data, so a full disk may show up only here. fclose stands first in
  // the condition because the file has to be closed even when the write failed.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// Reads the directory block of `file`; false with a message on `err`.
bool ReadDirectory(const std::string& file, CheckInput& in, std::ostream& err) {
  BinaryFile f;
  if (!f.OpenNative(file)) {
    err << "kalmira-dat: cannot open " << file << "\n";
    return false;
  }
  in.file = file;
  in.fileSize = f.Size();
  // A file shorter than the directory block is read whole, and a negative size gives an empty
  // block. The parser is then told how many bytes really arrived, not how many were asked for.
  std::vector<unsigned char> block(
      static_cast<std::size_t>(std::clamp<std::int64_t>(in.fileSize, 0, resdat::kDirectoryBlock)));
  std::int64_t got = f.ReadAt(0, block.data(), block.size());
  std::string error;
  if (got < 0) {
    error = "cannot read the directory";
  } else if (!resdat::ParseDirectory(block.data(), static_cast<std::size_t>(got), in.records, error)) {
    // error set
  }
  // A failed parse is recognised by its message alone, so this relies on ParseDirectory filling
  // `error` whenever it returns false.
  if (!error.empty()) {
    err << "kalmira-dat: " << file << ": broken directory: " << error << "\n";
    return false;
  }
  return true;
}

namespace {
std::string Describe(const resdat::RawRecord& r) { return "entry \"" + r.name.ToUtf8() + "\""; }
}  // namespace

std::vector<CheckRule>& CheckRules() {
  // Built on the first call and shared from then on. Check runs the rules in this order, so it is
  // also the order in which problems are printed.
  static std::vector<CheckRule> rules = {
      // Every entry's bytes lie inside the file.
      [](const CheckInput& in, std::vector<std::string>& problems) {
        for (const resdat::RawRecord& r : in.records) {
          if (r.offset < 0) problems.push_back(Describe(r) + ": negative offset " + std::to_string(r.offset));
          if (r.size < 0) problems.push_back(Describe(r) + ": negative size " + std::to_string(r.size));
          // The sum is taken in 64 bits: offset 2147483000 plus size 1000 gives 2147484000, which
          // 32 signed bits cannot hold. An entry that ends exactly at the end of the file is fine.
          if (r.offset >= 0 && r.size >= 0 && static_cast<std::int64_t>(r.offset) + r.size > in.fileSize)
            problems.push_back(Describe(r) + ": bytes " + std::to_string(r.offset) + ".." +
                               std::to_string(static_cast<std::int64_t>(r.offset) + r.size) +
                               " reach past the end of the file (" + std::to_string(in.fileSize) + " bytes)");
        }
      },
      // Names are unique regardless of letter case: a lookup would find either one.
      [](const CheckInput& in, std::vector<std::string>& problems) {
        std::map<AnsiString, int> seen;
        for (const resdat::RawRecord& r : in.records) {
          // Comparing with 2 rather than "more than 1" reports a name once, even when it occurs
          // three times.
          if (++seen[r.name.LowerCase()] == 2) problems.push_back(Describe(r) + ": name occurs more than once");
        }
      },
      // Every picture and sound the word lists name is there: the exercise would show or
      // say nothing in its place.
      [](const CheckInput& in, std::vector<std::string>& problems) {
        // The word list check takes the path of the data file, not the parsed records, which is
        // why CheckInput carries `file`.
        for (std::string& m : CheckWordLists(in.file).missing) problems.push_back(std::move(m));
      },
  };
  return rules;
}

namespace {

// The entry order and kinds `unpack` leaves in a folder (see kOrderFileName): entry name ->
// (place, kind). False with a message per bad line in `problems`.
bool ReadOrderFile(const fs::path& path, std::map<AnsiString, std::pair<std::size_t, std::uint8_t>>& order,
                   std::vector<std::string>& problems) {
  std::vector<unsigned char> bytes;
  if (!ReadNative(path, bytes)) {
    problems.push_back(path.string() + ": cannot read");
    return false;
  }
  std::string text(bytes.begin(), bytes.end());
  std::size_t lineNo = 0, start = 0;
  bool ok = true;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    // Line ends may be CR LF, for instance after the file was changed in an editor; a CR left in
    // place would become part of the name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    AnsiString name;
    int kind = -1;
    // The first character that is not a digit must be the tab, after one to three digits. That
    // bound keeps std::stoi from overflowing; "256" still passes here and is refused by the range
    // test below.
    if (tab != std::string::npos && tab > 0 && tab <= 3 &&
        line.find_first_not_of("0123456789") == tab) {
      kind = std::stoi(line.substr(0, tab));
    }
    // Without a tab `kind` is still -1, so the condition is already decided before a name is cut
    // from the line.
    if (kind < 0 || kind > 255 || !RepresentableInCp1250(line.substr(tab + 1), name) || name.empty()) {
      problems.push_back(path.string() + ", line " + std::to_string(lineNo) +
                         ": not \"KIND<tab>NAME\" (delete the file to pack in name order)");
      ok = false;
      continue;
    }
    // The size before the insertion is the place, so places run 0, 1, 2 without gaps. For a name
    // listed twice emplace keeps the first line and ignores the second.
    order.emplace(name, std::make_pair(order.size(), static_cast<std::uint8_t>(kind)));
  }
  return ok;
}

}  // namespace

bool PackImage(const std::string& dir, const std::string& skip, std::string& image, std::size_t& entries,
               std::size_t& directorySize, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    err << "kalmira-dat: " << dir << " is not a folder\n";
    return false;
  }
  struct Source {
    AnsiString name;
    fs::path path;
  };
  std::vector<Source> sources;
  std::vector<std::string> problems;
  const fs::path skipPath = skip.empty() ? fs::path() : fs::absolute(skip, ec);
  const fs::path orderPath = fs::path(dir) / kOrderFileName;
  std::map<AnsiString, std::pair<std::size_t, std::uint8_t>> order;
  // Bad lines in the order file end up in `problems` together with the bad file names, so the
  // result is not needed here: a non-empty list stops the packing further down.
  if (fs::is_regular_file(orderPath, ec)) ReadOrderFile(orderPath, order, problems);
  // Each increment sets `ec` anew, so the loop test sees errors of the folder walk only, not one
  // left by the comparisons in the body, such as for an output file that does not exist yet.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // Compares the files themselves rather than the spelling of their paths, so a relative path or
    // a link to the output is recognised too.
    if (!skipPath.empty() && fs::equivalent(it->path(), skipPath, ec)) continue;  // an earlier output inside DIR
    if (fs::equivalent(it->path(), orderPath, ec)) continue;
    AnsiString name;
    bool first = true;
    bool ok = true;
    // Going part by part puts "\" between the parts whatever separator the system uses:
    // sounds/a.wav becomes sounds\a.wav. After a bad part the loop runs on, but the name is then
    // thrown away.
    for (const fs::path& part : fs::relative(it->path(), dir)) {
      AnsiString piece;
      if (!RepresentableInCp1250(part.string(), piece)) ok = false;
      if (!first) name += '\\';
      name += piece;
      first = false;
    }
    if (!ok) {
      problems.push_back(fs::relative(it->path(), dir).string() + ": file name cannot be written in Windows-1250");
      continue;
    }
    sources.push_back({name, it->path()});
  }
  if (ec) {
    err << "kalmira-dat: cannot read the folder " << dir << ": " << ec.message() << "\n";
    return false;
  }
  // The folder walk gives files in no fixed order. Sorting by name makes the image repeatable and
  // sets the order that the stable sort below keeps for unlisted entries.
  std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.name < b.name; });
  for (std::size_t i = 1; i < sources.size(); ++i) {
    if (sources[i - 1].name.LowerCase() == sources[i].name.LowerCase())
      problems.push_back(sources[i - 1].path.string() + " and " + sources[i].path.string() +
                         ": names differ only in letter case");
  }
  // Reported only after the whole folder has been looked at, so a single run shows every name to
  // correct.
  if (!problems.empty()) {
    for (const std::string& p : problems) err << "kalmira-dat: " << p << "\n";
    err << "kalmira-dat: nothing written\n";
    return false;
  }
  // Entries the order file lists come first, in its order and with its kinds; the rest
  // follow in name order.
  std::stable_sort(sources.begin(), sources.end(), [&](const Source& a, const Source& b) {
    // An unlisted entry gets order.size() as its key, which is greater than any place in the order
    // file. With B and D listed, the files A, B, C, D get the keys 2, 0, 2, 1 and come out as B,
    // D, A, C. The sort has to be stable, or A and C could change places.
    auto pa = order.find(a.name), pb = order.find(b.name);
    const std::size_t ka = pa == order.end() ? order.size() : pa->second.first;
    const std::size_t kb = pb == order.end() ? order.size() : pb->second.first;
    return ka < kb;
  });

  ResDatWriter writer;
  for (const Source& s : sources) {
    std::vector<unsigned char> bytes;
    if (!ReadNative(s.path, bytes)) {
      err << "kalmira-dat: cannot read " << s.path.string() << "\n";
      return false;
    }
    std::string listError;
    // Works on `bytes` in place, so it has to come before Add, or the list would be stored in the
    // form it has on disk.
    if (!PrepareWordList(s.name, bytes, listError)) {
      err << "kalmira-dat: " << listError << "\nkalmira-dat: nothing written\n";
      return false;
    }
    auto listed = order.find(s.name);
    // The kind from the order file goes before the one derived from the name. The name is lowered
    // first, so the case of an extension makes no difference.
    writer.Add(s.name, listed != order.end() ? listed->second.second : resdat::KindFromName(s.name.LowerCase().view()),
               bytes);
  }
  std::string error;
  if (!writer.Build(image, error)) {
    err << "kalmira-dat: " << dir << ": " << error << "\n";
    return false;
  }
  // Both counts are set only on success; after a false return they still hold what the caller put
  // in.
  entries = sources.size();
  directorySize = writer.DirectorySize();
  return true;
}

int Pack(const std::string& dir, const std::string& out, std::ostream& os, std::ostream& err) {
  std::string image;
  std::size_t entries = 0, directorySize = 0;
  if (!PackImage(dir, out, image, entries, directorySize, err)) return kFailed;
  // Write beside the target and rename, so a failure never leaves half a file.
  std::string tmp = out + ".part";
  // The rename is reached only when the temporary was written and closed without error, so a
  // failed write leaves an earlier `out` as it was. Either failure removes the temporary.
  if (!WriteNative(tmp, image.data(), image.size()) || std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::remove(tmp.c_str());
    err << "kalmira-dat: cannot write " << out << "\n";
    return kFailed;
  }
  os << "packed " << entries << " entries into " << out << " (" << image.size() << " bytes, directory "
     << directorySize << " bytes)\n";
  return kOk;
}

int List(const std::string& file, std::ostream& os, std::ostream& err) {
  CheckInput in;
  if (!ReadDirectory(file, in, err)) return kFailed;
  os << std::setw(6) << "index" << std::setw(6) << "kind" << std::setw(12) << "offset" << std::setw(12) << "size"
     << "  name\n";
  for (std::size_t i = 0; i < in.records.size(); ++i) {
    const resdat::RawRecord& r = in.records[i];
    // Shows the kind worked out from the stored word and the name. This can differ from the number
    // unpack puts in its order file, which is the low byte of the stored word.
    int kind = resdat::EffectiveKind(r.kindWord, r.name.LowerCase().view());
    os << std::setw(6) << i << std::setw(6) << kind << std::setw(12) << r.offset << std::setw(12) << r.size << "  "
       << r.name.ToUtf8() << "\n";
  }
  os << in.records.size() << " entries\n";
  return kOk;
}

int Extract(const std::string& file, const std::string& name, const std::string& out, std::ostream& os,
            std::ostream& err) {
  AnsiString modulePath;
  // RESDATFILE takes its path as an AnsiString, so here, unlike in list and check, the path itself
  // has to fit Windows-1250.
  if (!RepresentableInCp1250(file, modulePath)) {
    err << "kalmira-dat: " << file << ": the path cannot be written in Windows-1250\n";
    return kFailed;
  }
  RESDATFILE data;
  data.Open(modulePath);
  if (data.status != 0) {
    err << "kalmira-dat: " << data.problem << "\n";
    return kFailed;
  }
  int index = data.FindEntry(AnsiString::FromUtf8(name));
  if (index < 0) {
    err << "kalmira-dat: " << file << " has no entry named \"" << name << "\"";
    if (name.find('/') != std::string::npos) err << " (folders in entry names are written with \"\\\")";
    err << "\n";
    return kFailed;
  }
  std::vector<unsigned char> bytes;
  data.ReadEntry(index, bytes);
  if (!WriteNative(out, bytes.data(), bytes.size())) {
    err << "kalmira-dat: cannot write " << out << "\n";
    return kFailed;
  }
  const FILEENTRY& e = data.Entry(index);
  // The bytes that exist are written before this test, so a damaged entry can still be rescued:
  // with 600 of 1000 bytes present OUT holds 600 and the status is 1. A negative size is compared
  // as 0.
  if (static_cast<std::int64_t>(bytes.size()) != std::max<std::int64_t>(e.size, 0)) {
    err << "kalmira-dat: entry \"" << name << "\" is cut short: " << bytes.size() << " of " << e.size
        << " bytes present; wrote what there is\n";
    return kFailed;
  }
  os << "wrote " << bytes.size() << " bytes to " << out << "\n";
  return kOk;
}

int Check(const std::string& file, std::ostream& os, std::ostream& err) {
  CheckInput in;
  if (!ReadDirectory(file, in, err)) return kFailed;
  std::vector<std::string> problems;
  // All rules run even after one has found something, so a rule must not count on an earlier one
  // having passed: offsets and sizes may still be out of range.
  for (const CheckRule& rule : CheckRules()) rule(in, problems);
  // Notes are printed but do not change the exit status. The word lists are gone through a second
  // time here because a rule can hand back problems only.
  for (const std::string& n : CheckWordLists(file).notes) err << "kalmira-dat: " << file << ": " << n << "\n";
  for (const std::string& p : problems) err << "kalmira-dat: " << file << ": " << p << "\n";
  if (!problems.empty()) {
    err << "kalmira-dat: " << file << ": " << problems.size() << " problem(s)\n";
    return kFailed;
  }
  os << file << ": " << in.records.size() << " entries, OK\n";
  return kOk;
}

}  // namespace kalmira::dattool

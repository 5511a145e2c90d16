// kalmira-dat unpack: a data file back into the folder `pack` makes it from.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <map>
#include <set>
#include <system_error>

#include "dat_commands.h"
#include "platform/files.h"
#include "text/cp1250.h"
#include "word_lists.h"

namespace kalmira::dattool {

namespace fs = std::filesystem;

namespace {

// The folder path of an entry name, or a reason why the name cannot be one that pack
// reads back to the same name: every "\"-separated part a plain file or folder name.
bool RelativePath(const AnsiString& name, fs::path& out, std::string& why) {
  out.clear();
  std::string_view rest = name.view();
  if (rest.empty()) {
    why = "an empty name";
    return false;
  }
  while (true) {
    // Without a further "\" `cut` is npos and the part is all that remains. A name that ends in
    // "\" leaves an empty rest, which the next round refuses as an empty part.
    const std::size_t cut = rest.find('\\');
    const std::string_view part = rest.substr(0, cut);
    if (part.empty() || part == "." || part == "..") {
      why = "an empty, \".\" or \"..\" part (it would not stay inside the folder)";
      return false;
    }
    if (part.find('/') != std::string_view::npos) {
      why = "a \"/\" (a folder separator of this system)";
      return false;
    }
    // Pack converts each part from UTF-8 back to Windows-1250, so a part that changes on this
    // round trip would come back under another name.
    const std::string utf8 = cp1250::ToUtf8(part);
    if (cp1250::FromUtf8(utf8) != part) {
      why = "a byte with no character in Windows-1250";
      return false;
    }
    // Joining a path that starts with "/" would replace everything gathered so far, so the test
    // for "/" has to come before this.
    out /= utf8;
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return true;
}

// What pack makes of a word list's file: the bytes it stores.
bool PackedForm(const AnsiString& name, std::vector<unsigned char> bytes, std::vector<unsigned char>& out) {
  // `bytes` is a copy, as PrepareWordList may rewrite it; the caller still needs its own bytes for
  // the comparison and for writing.
  std::string error;
  if (!PrepareWordList(name, bytes, error)) return false;
  out = std::move(bytes);
  return true;
}

}  // namespace

int Unpack(const std::string& file, const std::string& dir, bool utf8, std::ostream& os, std::ostream& err) {
  CheckInput in;
  if (!ReadDirectory(file, in, err)) return kFailed;
  std::vector<unsigned char> image;
  // The whole file is held in memory: entries are cut out of it below, and at the end the repacked
  // image is compared with it.
  if (!ReadNative(file, image)) {
    err << "kalmira-dat: cannot read " << file << "\n";
    return kFailed;
  }

  // Every name first: nothing is written for a file whose names pack could not give back.
  std::vector<std::string> problems;
  std::vector<fs::path> paths(in.records.size());
  std::set<AnsiString> lowered;
  std::set<fs::path> files, folders;
  for (std::size_t i = 0; i < in.records.size(); ++i) {
    const resdat::RawRecord& r = in.records[i];
    std::string why;
    if (!RelativePath(r.name, paths[i], why)) {
      problems.push_back("entry \"" + r.name.ToUtf8() + "\": its name has " + why);
      continue;
    }
    // Pack refuses names that differ only in case, and on some file systems the second file would
    // overwrite the first.
    if (!lowered.insert(r.name.LowerCase()).second)
      problems.push_back("entry \"" + r.name.ToUtf8() + "\": name occurs more than once");
    if (paths[i] == kOrderFileName) problems.push_back("entry \"" + r.name.ToUtf8() + "\": a name kalmira-dat uses itself");
    files.insert(paths[i]);
    // Collects every folder above the entry: a/b/c.wav adds a/b and a. The paths are relative, so
    // parent_path ends up empty and the loop stops.
    for (fs::path p = paths[i].parent_path(); !p.empty(); p = p.parent_path()) folders.insert(p);
  }
  // Entries "a" and "a\b.wav" cannot both be unpacked, since "a" would have to be a file and a
  // folder at once.
  for (const fs::path& f : files)
    if (folders.count(f)) problems.push_back("entry \"" + f.string() + "\" is also the folder of other entries");
  std::error_code ec;
  if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec)))
    problems.push_back(dir + " exists and is not an empty folder");
  if (!problems.empty()) {
    for (const std::string& p : problems) err << "kalmira-dat: " << file << ": " << p << "\n";
    err << "kalmira-dat: nothing written\n";
    return kFailed;
  }

  // The error code is not looked at here; a folder that could not be made shows up when the first
  // file in it cannot be written.
  fs::create_directories(dir, ec);
  bool complete = true;
  std::string order = "# kalmira-dat: the entries' order and kinds, for pack to make " + fs::path(file).filename().string() +
                      " again byte for byte. Files not listed follow in name order; delete this file to pack\n"
                      "# everything in name order.\n";
  for (std::size_t i = 0; i < in.records.size(); ++i) {
    const resdat::RawRecord& r = in.records[i];
    std::vector<unsigned char> bytes;
    // Cuts the range down to the bytes that exist. Offset 900 and size 200 in a file of 1000 bytes
    // give 900 to 1000, so 100 bytes are written and the entry is reported as cut short. An offset
    // past the end gives an empty file.
    const std::int64_t begin = std::max<std::int64_t>(r.offset, 0);
    const std::int64_t end = std::min<std::int64_t>(begin + std::max<std::int32_t>(r.size, 0),
                                                    static_cast<std::int64_t>(image.size()));
    if (r.offset < 0 || r.size < 0 || end - begin != r.size) {
      err << "kalmira-dat: " << file << ": entry \"" << r.name.ToUtf8() << "\" is cut short; wrote what there is\n";
      complete = false;
    }
    if (end > begin) bytes.assign(image.begin() + begin, image.begin() + end);
    if (IsWordList(r.name)) {
      // The form asked for, unless pack would not turn it back into these bytes.
      std::vector<unsigned char> asUtf8;
      const std::string text = cp1250::ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      asUtf8.assign(text.begin(), text.end());
      std::vector<unsigned char> back;
      // Both forms are run through the step pack itself uses and compared with the stored bytes.
      // Raw bytes can be ambiguous: C3 B3 is two letters in Windows-1250 but a single one in
      // UTF-8.
      const bool utf8Returns = PackedForm(r.name, asUtf8, back) && back == bytes;
      const bool rawReturns = PackedForm(r.name, bytes, back) && back == bytes;
      // UTF-8 is written when it was asked for and comes back unchanged, or when only that form
      // does. In all other cases the bytes stay as stored.
      if (utf8 && utf8Returns) {
        bytes = std::move(asUtf8);
      } else if (!rawReturns && utf8Returns) {
        bytes = std::move(asUtf8);
        err << "kalmira-dat: " << r.name.ToUtf8() << ": written in UTF-8, as pack would misread it in Windows-1250\n";
      } else if (utf8) {
        err << "kalmira-dat: " << r.name.ToUtf8() << ": kept in Windows-1250, as it holds bytes with no UTF-8 form\n";
      }
    }
    const fs::path target = fs::path(dir) / paths[i];
    fs::create_directories(target.parent_path(), ec);
    if (!WriteNative(target.string(), bytes.data(), bytes.size())) {
      err << "kalmira-dat: cannot write " << target.string() << "\n";
      return kFailed;
    }
    // The low byte keeps the number within the 0 to 255 that pack accepts: a kind word of 0x0102
    // is written as 2. Lines follow the directory, so their order is the entry order.
    order += std::to_string(r.kindWord & 0xFF) + "\t" + r.name.ToUtf8() + "\n";
  }
  // Written last, so a run that stops at an entry it cannot write leaves no order file behind.
  const std::string orderPath = (fs::path(dir) / kOrderFileName).string();
  if (!WriteNative(orderPath, order.data(), order.size())) {
    err << "kalmira-dat: cannot write " << orderPath << "\n";
    return kFailed;
  }
  os << "unpacked " << in.records.size() << " entries into " << dir << "\n";
  // Entries that were cut short are on disk by now, but the status is a failure and the repacking
  // test is skipped.
  if (!complete) return kFailed;

  // Said only when it holds: pack of this folder gives the very same bytes.
  std::string again;
  std::size_t entries = 0, directorySize = 0;
  std::ostringstream packErr;
  // The sizes have to be compared first, because memcmp reads image.size() bytes from both
  // buffers.
  if (PackImage(dir, "", again, entries, directorySize, packErr) && again.size() == image.size() &&
      std::memcmp(again.data(), image.data(), image.size()) == 0) {
    os << "kalmira-dat pack " << dir << " OUT makes " << file << " again, byte for byte\n";
  } else {
    err << "kalmira-dat: note: " << file
        << " is not laid out the way pack writes (entry data in directory order right behind the directory, "
           "reserved fields zero), so packing the folder gives a file with the same entries but other bytes\n";
  }
  // A different layout is only worth a note: every entry has been written, so the status is still
  // 0.
  return kOk;
}

}  // namespace kalmira::dattool

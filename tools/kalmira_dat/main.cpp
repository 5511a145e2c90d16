// kalmira-dat: the resource data file tool.
#include <iostream>
#include <string>
#include <vector>

#include "dat_commands.h"

namespace {

// Goes to standard output when help is asked for and to standard error when the arguments are
// wrong. Its last line has to agree with kOk, kFailed and kUsage.
const char kUsageText[] =
    "usage: kalmira-dat COMMAND ARGS\n"
    "  pack DIR OUT          pack every file under DIR into the data file OUT; entry names\n"
    "                        are the relative paths with \"\\\" separators, in Windows-1250;\n"
    "                        word lists written in UTF-8 are stored in Windows-1250\n"
    "  unpack FILE DIR [--utf8]\n"
    "                        write every entry of FILE as a file under DIR (a new or empty\n"
    "                        folder), so that pack DIR makes FILE again byte for byte; the\n"
    "                        word lists in UTF-8 with --utf8, else as stored (Windows-1250)\n"
    "  list FILE             show the entries of FILE\n"
    "  extract FILE NAME OUT write the bytes of entry NAME (any letter case) to OUT\n"
    "  check FILE            check directory bounds, entry positions and duplicate names,\n"
    "                        and name every picture and sound the word lists ask for\n"
    "                        that FILE lacks; exit status 1 when FILE is broken or\n"
    "                        lacks one of them\n"
    "exit status: 0 done, 1 failed, 2 wrong usage\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace kalmira::dattool;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help" || args[0] == "help")) {
    std::cout << kUsageText;
    return kOk;
  }
  // `n` counts the arguments after the command, so wants("pack", 2) needs three strings in all.
  // The test for empty comes first because args[0] is read next.
  auto wants = [&](const char* command, std::size_t n) { return !args.empty() && args[0] == command && args.size() == n + 1; };
  // Some filesystem calls in the commands are made without an error_code and throw on failure; the
  // handler turns that into a message and status 1.
  try {
    if (wants("pack", 2)) return Pack(args[1], args[2], std::cout, std::cerr);
    if (wants("unpack", 2)) return Unpack(args[1], args[2], false, std::cout, std::cerr);
    // A third argument other than --utf8 matches no command and so ends at the usage text with
    // status 2.
    if (wants("unpack", 3) && args[3] == "--utf8") return Unpack(args[1], args[2], true, std::cout, std::cerr);
    if (wants("list", 1)) return List(args[1], std::cout, std::cerr);
    if (wants("extract", 3)) return Extract(args[1], args[2], args[3], std::cout, std::cerr);
    if (wants("check", 1)) return Check(args[1], std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "kalmira-dat: " << e.what() << "\n";
    return kFailed;
  }
  // With no arguments at all there is nothing to complain about, so only the usage text appears,
  // still with status 2.
  if (!args.empty()) std::cerr << "kalmira-dat: unknown command or wrong number of arguments\n";
  std::cerr << kUsageText;
  return kUsage;
}

// kalmira-dat run from a shell as a user runs it, with what it printed kept, for the
// tool's tests.
#ifndef KALMIRA_TESTS_TOOLS_KALMIRA_DAT_RUN_H
#define KALMIRA_TESTS_TOOLS_KALMIRA_DAT_RUN_H

#include <sys/wait.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "media/resdat_writer.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace kalmira::testing {

struct ToolRun {
  int status = -1;
  std::string out, err;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// kalmira-dat ARGS, its output in files of `tmp`.
inline ToolRun RunKalmiraDat(const TempFolder& tmp, std::initializer_list<std::string> args) {
  std::string cmd = ShellQuote(KALMIRA_DAT_PATH);
  for (const std::string& a : args) cmd += " " + ShellQuote(a);
  cmd += " >" + ShellQuote(tmp / "stdout") + " 2>" + ShellQuote(tmp / "stderr");
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, TempFolder::Read(tmp / "stdout"), TempFolder::Read(tmp / "stderr")};
}

// `w` written as `name` in `tmp`; its path.
inline std::string WriteDat(const TempFolder& tmp, const ResDatWriter& w, const std::string& name) {
  std::string error;
  EXPECT_TRUE(w.WriteFile(ModulePath(tmp / name), error)) << error;
  return tmp / name;
}

}  // namespace kalmira::testing

#endif

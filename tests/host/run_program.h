#pragma once
// Runs another program the way a user's tools would open our files (pdftotext, pdftoppm,
// python3 with openpyxl) and hands back its exit status and what it printed.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace kalmira::host::testing {

struct ProgramOutput {
  int status = -1;     // exit code; 128 + signal when killed; 127 when it could not start
  std::string output;  // stdout, then stderr when `withErrors`
};

inline ProgramOutput RunProgram(const std::vector<std::string>& argv, bool withErrors = false) {
  ProgramOutput r;
  int fd[2];
  if (argv.empty() || pipe(fd) != 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fd[1], 1);
    if (withErrors) dup2(fd[1], 2);
    close(fd[0]);
    close(fd[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(fd[1]);
  char buf[8192];
  for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) != 0;) {
    if (n > 0) r.output.append(buf, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  }
  close(fd[0]);
  int st = 0;
  if (pid > 0 && waitpid(pid, &st, 0) == pid)
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
  return r;
}

}  // namespace kalmira::host::testing

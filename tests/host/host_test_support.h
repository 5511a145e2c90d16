#pragma once
// A scratch folder per test and results records with known values.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <filesystem>
#include <string>

#include "host/history.h"
#include "kalmira/host_abi.h"
#include "text/datetime.h"

namespace kalmira::host::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kalmira-host-XXXXXX").string();
    path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A training of `total` answers, `correct` of them right, ending on `levelStop`.
inline TRN_RESULTS Results(int day, int correct, int total, int levelStart, int levelStop,
                           const char* props = "KalmiraRBPrzymiotniki=1; KalmiraRBPrzymiotnikiRzeczowniki=0; ") {
  TRN_RESULTS r;
  std::memset(&r, 0, sizeof r);
  r.StartDateTime = EncodeDate(2026, 12, day) + EncodeTime(9, 30, 0, 0);
  r.WorkTime = 754 * kOneSecond;
  r.PauseTime = 12 * kOneSecond;
  r.HostValue1 = 7;
  r.HostValue2 = day;
  r.LevelStart = levelStart;
  r.LevelStop = levelStop;
  r.Correct = correct;
  r.Incorrect = total - correct;
  r.Total = total;
  r.TimeExp = 1;
  r.Pauses = 2;
  r.SoundPresentations = 3;
  r.Corrections = 0;
  r.Score = 37.5f;
  r.MinReaction = 2;
  r.MaxReaction = 9;
  r.AvgReaction = 4.25f;
  r.Script = nullptr;
  r.Props = props;
  r.Percent = 99;
  r.UsrBreak = 0;
  return r;
}

// A writer killed inside its transaction after it had changed the file itself: the
// journal it leaves is hot and the next reader has to roll the change back. Returns
// false when the kill did not leave such a journal.
inline bool KillAWriterInsideItsTransaction(const std::string& file) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(2);
    // A cache of a few pages spills the new rows into the file before any commit.
    const char* sql =
        "PRAGMA cache_size = 10; BEGIN IMMEDIATE;"
        "INSERT INTO patients(folded, name) VALUES ('killed', 'Killed');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
        " INSERT INTO training SELECT NULL, (SELECT id FROM patients WHERE name = 'Killed'), '', 1, 1, 1, 1, 1,"
        " 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, zeroblob(3000), zeroblob(3000), 1, 0, 0, NULL,"
        " lower(hex(randomblob(16))) FROM n;";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::error_code ec;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL &&
         std::filesystem::file_size(file + "-journal", ec) > 0 && !ec;
}

namespace detail {
inline bool WriteText(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && ok;
}
}  // namespace detail

// Runs `body` in a child process that sees a tmpfs of `kb` KiB mounted on the empty folder
// `dir`, in a mount namespace of its own: the mount goes with the child whatever happens and
// nobody else sees it. Returns what the body returned; nullopt when this machine lets a
// process make no mount namespace (as root directly, else in a user namespace).
inline std::optional<std::string> OnASmallDisk(const std::string& dir, int kb,
                                               const std::function<std::string()>& body) {
  int fd[2];
  if (pipe(fd) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    close(fd[0]);
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    bool ok = unshare(CLONE_NEWNS) == 0;
    if (!ok && unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0)
      ok = detail::WriteText("/proc/self/setgroups", "deny") &&
           detail::WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           detail::WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    ok = ok && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(kb) + "k").c_str()) == 0;
    if (!ok) _exit(77);
    const std::string out = body();
    for (std::size_t done = 0; done < out.size();) {
      ssize_t n = write(fd[1], out.data() + done, out.size() - done);
      if (n <= 0) _exit(3);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fd[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed with status " + std::to_string(status);
  return out;
}

// Fills the file system of `dir` up to `leave` bytes (rounded to its blocks) with one file.
inline void FillDisk(const std::string& dir, std::size_t leave = 0) {
  const std::string path = dir + "/filler";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  static const char block[4096] = {};
  off_t size = 0;
  for (ssize_t n; (n = write(fd, block, sizeof block)) > 0;) size += n;
  if (leave) (void)ftruncate(fd, size > static_cast<off_t>(leave) ? size - static_cast<off_t>(leave) : 0);
  close(fd);
}

}  // namespace kalmira::host::testing

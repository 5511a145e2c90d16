#pragma once
// A scratch folder per test and results records with known values.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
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

}  // namespace kalmira::host::testing

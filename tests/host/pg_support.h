#pragma once
// The PostgreSQL server of the history tests: the one the CTest fixture started
// (KALMIRA_PG_STATE names its state file), else one started here for this process and
// stopped at its end. Each test takes a database of its own; the password file reaches
// libpq, and the hosts these tests start, through PGPASSFILE.
#include <dirent.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>
#include <map>
#include <string>

#include "run_program.h"

namespace kalmira::host::testing {

class PgServer {
 public:
  // Starts a server of its own (for the tests that kill one); `state` is its state file.
  explicit PgServer(std::string state) : state_(std::move(state)), own_(true) {
    auto r = RunProgram({"bash", Script(), "start", state_}, true);
    error_ = r.status == 0 ? "" : r.output;
    Load();
  }
  ~PgServer() {
    if (own_) RunProgram({"bash", Script(), "stop", state_}, true);
  }
  PgServer(const PgServer&) = delete;
  PgServer& operator=(const PgServer&) = delete;

  // The fixture's server, or one for this process.
  static PgServer& Shared() {
    static PgServer* shared = [] {
      const char* state = std::getenv("KALMIRA_PG_STATE");
      if (state && *state) return new PgServer(std::string(state), false);
      static PgServer own("/tmp/kalmira-pg-state-" + std::to_string(getpid()));
      return &own;
    }();
    return *shared;
  }

  bool Ok() const { return !values_["URI"].empty(); }
  const std::string& Error() const { return error_; }
  std::string Port() const { return values_["PORT"]; }
  // postgresql://kalmira@127.0.0.1:PORT/NAME
  std::string Uri(const std::string& database = "kalmira") const {
    return "postgresql://kalmira@127.0.0.1:" + Port() + "/" + database;
  }
  // A new, empty database owned by the test role.
  std::string NewDatabase() {
    static std::atomic<int> n{0};
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++n);
    PGconn* c = PQconnectdb(Uri().c_str());
    PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());  // name made above, no outside input
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) error_ = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    return ok ? Uri(name) : std::string();
  }
  // SQL run by the test itself (to look at or meddle with what the host stored).
  std::string Query(const std::string& uri, const std::string& sql) {
    PGconn* c = PQconnectdb(uri.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    std::string out;
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
      for (int i = 0; i < PQntuples(r); ++i) {
        for (int j = 0; j < PQnfields(r); ++j) out += (j ? "|" : "") + std::string(PQgetvalue(r, i, j));
        out += "\n";
      }
    } else if (PQresultStatus(r) != PGRES_COMMAND_OK) {
      out = "ERROR " + std::string(PQerrorMessage(c));
    }
    PQclear(r);
    PQfinish(c);
    return out;
  }
  // SIGKILL to the postmaster and every process it started: a crash, not a shutdown.
  void Kill() {
    const std::string pid = values_["PID"];
    if (pid.empty()) return;
    std::vector<pid_t> all = {static_cast<pid_t>(std::stol(pid))};
    if (DIR* d = opendir("/proc")) {
      while (dirent* e = readdir(d)) {
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == all[0])
          all.push_back(static_cast<pid_t>(std::atol(e->d_name)));
      }
      closedir(d);
    }
    for (pid_t p : all) kill(p, SIGKILL);
  }
  bool Restart() {
    auto r = RunProgram({"bash", Script(), "restart", state_}, true);
    error_ = r.output;
    Load();
    return r.status == 0;
  }

 private:
  PgServer(std::string state, bool own) : state_(std::move(state)), own_(own) { Load(); }
  // Every server this process talks to, in one password file (their lines name their ports).
  static void AddPasswords(const std::string& file) {
    static const std::string all = "/tmp/kalmira-pgpass-" + std::to_string(getpid());
    static bool cleanup = (std::atexit([] { std::remove(all.c_str()); }), true);
    (void)cleanup;
    std::ifstream in(file);
    std::string lines((std::istreambuf_iterator<char>(in)), {});
    int fd = open(all.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
      if (write(fd, lines.data(), lines.size()) < 0) {}
      close(fd);
    }
    setenv("PGPASSFILE", all.c_str(), 1);
  }
  static std::string Script() { return std::string(KALMIRA_SOURCE_DIR) + "/tests/host/pg_server.sh"; }
  void Load() {
    std::ifstream in(state_);
    for (std::string line; std::getline(in, line);)
      if (auto eq = line.find('='); eq != std::string::npos) values_[line.substr(0, eq)] = line.substr(eq + 1);
    if (!values_["PGPASSFILE"].empty()) AddPasswords(values_["PGPASSFILE"]);
    if (!Ok() && error_.empty()) error_ = "no server state in " + state_;
  }
  std::string state_;
  bool own_;
  std::string error_;
  mutable std::map<std::string, std::string> values_;
};

}  // namespace kalmira::host::testing

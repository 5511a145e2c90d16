// The clinic's shared history: outages, a crashed server, eight hosts at once, files copied
// over, and passwords kept out of every message.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "host/history.h"
#include "host/history_pg.h"
#include "host/history_spool.h"
#include "host/host_config.h"
#include "host_test_support.h"
#include "pg_support.h"

namespace kalmira::host {
namespace {

using testing::PgServer;
using testing::Results;
using testing::RunProgram;
using testing::ScratchFolder;

PgServer& Shared() {
  PgServer& s = PgServer::Shared();
  EXPECT_TRUE(s.Ok()) << s.Error();
  return s;
}

TrainingRecord Training(int i, const std::string& patient = "Zofia Łęcka") {
  TrainingRecord t = CopyResults(Results(1, i % 10, 10, 1, 2), patient);
  t.startDateTime += i * kOneSecond * 60;
  t.hostValue2 = i;
  t.uid = NewTrainingUid();
  return t;
}

TEST(HistoryServer, AddressesNeverShowAPassword) {
  EXPECT_EQ(ShowableAddress("postgresql://ola:tajne@db.example:5433/kalmira?sslmode=require"),
            "postgresql://ola@db.example:5433/kalmira");
  EXPECT_EQ(ShowableAddress("postgres://ola@[::1]/k"), "postgresql://ola@[::1]/k");
  for (const char* uri : {"postgresql://ola:tajne@127.0.0.1/k", "postgresql://ola@127.0.0.1/k?password=tajne"}) {
    EXPECT_NE(AddressProblem(uri).find("~/.pgpass"), std::string::npos) << uri;
    PgHistory h(uri);
    EXPECT_FALSE(h.Ok());
    EXPECT_EQ(h.Message().find("tajne"), std::string::npos) << h.Message();
  }
  EXPECT_EQ(AddressProblem("postgresql://ola@127.0.0.1/k"), "");

  // From the command line and from host.conf: refused, and the password is in no message.
  ScratchFolder dir;
  auto r = RunProgram({KALMIRA_HOST_BIN, "history", "--history", "postgresql://ola:tajne@127.0.0.1:1/k"}, true);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("~/.pgpass"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("tajne"), std::string::npos) << r.output;
  std::filesystem::create_directories(dir / "conf/kalmira");
  std::ofstream(dir / "conf/kalmira/host.conf") << "# the clinic's server\nhistory = postgresql://ola:tajne@127.0.0.1:1/k\n";
  HostConfig c = ReadHostConfig(dir / "conf/kalmira/host.conf");
  EXPECT_EQ(c.history, "");
  EXPECT_NE(c.problem.find("wiersz 2"), std::string::npos) << c.problem;
  EXPECT_EQ(c.problem.find("tajne"), std::string::npos) << c.problem;
  std::ofstream(dir / "conf/kalmira/host.conf") << "history = " << Shared().Uri() << "\n";
  EXPECT_EQ(ReadHostConfig(dir / "conf/kalmira/host.conf").history, Shared().Uri());
}

TEST(HistoryServer, WaitingIsCountedInPolish) {
  const struct {
    int n;
    const char* text;
  } cases[] = {{0, ""},
               {1, "1 trening czeka na wysłanie"},
               {3, "3 treningi czekają na wysłanie"},
               {5, "5 treningów czeka na wysłanie"},
               {12, "12 treningów czeka na wysłanie"},
               {22, "22 treningi czekają na wysłanie"},
               {113, "113 treningów czeka na wysłanie"}};
  for (const auto& c : cases) EXPECT_EQ(WaitingText(c.n), c.text) << c.n;
}

// A server that cannot be reached, and one that answers but refuses (no rights, a newer
// schema): each
// training is committed to the spool, and the problem is told once, not at every training.
// The newer schema is left as it is.
TEST(HistoryServer, TrainingsWaitWhenTheServerCannotTakeThem) {
  ScratchFolder dir;
  // A database a newer host has written.
  const std::string newer = Shared().NewDatabase();
  { PgHistory made(newer); }
  Shared().Query(newer, "UPDATE kalmira_meta SET value = '99' WHERE key = 'user_version'");
  const struct {
    std::string uri;
    const char* says;
  } cases[] = {{"postgresql://kalmira@127.0.0.1:1/kalmira", "serwer nie odpowiada"},
               {"postgresql://kalmira_guest@127.0.0.1:" + Shared().Port() + "/kalmira_locked", "brak uprawnień"},
               {newer, "nowsza wersja kalmira-host"}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string spool = dir / ("spool" + std::to_string(++n) + ".sqlite");
    {
      SpooledHistory h(c.uri, spool);
      EXPECT_TRUE(h.Ok());
      const std::string notice = h.TakeNotice();
      EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
      EXPECT_LT(h.Store(Training(1)), 0);
      EXPECT_LT(h.Store(Training(2)), 0);
      EXPECT_EQ(h.TakeNotice(), "") << "told once";
      EXPECT_EQ(h.Waiting(), 2);
      EXPECT_FALSE(h.SendWaiting());
      EXPECT_EQ(h.TakeNotice(), "");
      // Listed with the patient's trainings while they wait.
      EXPECT_EQ(h.Trainings("zofia łęcka").size(), 2u);
    }
    // Committed: another host of this workstation finds them.
    SpooledHistory again(c.uri, spool);
    EXPECT_EQ(again.Waiting(), 2);
  }
  EXPECT_EQ(Shared().Query(newer, "SELECT count(*) FROM training"), "0\n");
}

// The server crashes (SIGKILL to every process of it) while trainings are being stored: what
// it had not committed waits, and once it is back every training is there exactly once, in
// the order received.
TEST(HistoryServer, ACrashedServerEndsWithEveryTrainingOnce) {
  ScratchFolder dir;
  PgServer server(dir / "server.state");
  ASSERT_TRUE(server.Ok()) << server.Error();
  const std::string uri = server.Uri();
  std::vector<std::string> uids;
  {
    SpooledHistory h(uri, dir / "spool.sqlite");
    ASSERT_TRUE(h.Ok()) << h.Message();
    std::atomic<int> stored{0};
    std::atomic<bool> killed{false};
    std::thread killer([&] {
      while (stored.load() < 10) std::this_thread::yield();
      server.Kill();
      killed = true;
    });
    // Storing on without a pause until the kill is done, then ten more into the spool.
    int after = 0;
    for (int i = 0; after < 10 && i < 100000; ++i) {
      TrainingRecord t = Training(i);
      uids.push_back(t.uid);
      EXPECT_NE(h.Store(t), 0) << h.Message();
      stored.store(i + 1);
      if (killed) ++after;
    }
    killer.join();
    // On a busy machine the kill may land only after the last of the 40; what is stored once
    // the server is certainly gone must wait all the same.
    for (int i = 40; i < 43; ++i) {
      TrainingRecord t = Training(i);
      uids.push_back(t.uid);
      EXPECT_NE(h.Store(t), 0) << h.Message();
    }
    EXPECT_GT(h.Waiting(), 0);
    EXPECT_NE(h.TakeNotice(), "");
    ASSERT_TRUE(server.Restart()) << server.Error();
    EXPECT_TRUE(h.SendWaiting()) << h.Message();
    EXPECT_EQ(h.Waiting(), 0);
  }
  const std::string rows = server.Query(uri, "SELECT uid FROM training ORDER BY id");
  std::string expected;
  for (const std::string& u : uids) expected += u + "\n";
  EXPECT_EQ(rows, expected);
}

// Eight hosts storing at the same moment into one empty database (the first ones also make
// its tables), several of them for one patient typed differently.
TEST(HistoryServer, EightHostsAtOnceLoseNothingAndDoubleNothing) {
  ScratchFolder dir;
  const std::string uri = Shared().NewDatabase();
  ASSERT_FALSE(uri.empty()) << Shared().Error();
  const std::vector<std::string> patients = {"Zofia Łęcka", "zofia łęcka", " ZOFIA ŁĘCKA", "Jan",
                                             "jan",         "Ola",         "Ala",          "Ela"};
  std::vector<pid_t> hosts;
  for (std::size_t i = 0; i < patients.size(); ++i) {
    const std::string data = dir / ("data" + std::to_string(i)), out = dir / ("out" + std::to_string(i));
    pid_t pid = fork();
    if (pid == 0) {
      setenv("XDG_DATA_HOME", data.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      const std::string seed = std::to_string(i + 1);
      execl(KALMIRA_HOST_BIN, KALMIRA_HOST_BIN, "--headless", "--simulate", "0.8", "--seed", seed.c_str(),
            "--patient", patients[i].c_str(), "--history", uri.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    hosts.push_back(pid);
  }
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    int st = 0;
    waitpid(hosts[i], &st, 0);
    std::ifstream in(dir / ("out" + std::to_string(i)));
    std::string out((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
    EXPECT_EQ(out.find("czeka"), std::string::npos) << "nothing waits: " << out;
  }
  EXPECT_EQ(Shared().Query(uri, "SELECT count(*), count(DISTINCT uid) FROM training"), "8|8\n");
  // One row per folded name (spelt as whichever host came first).
  EXPECT_EQ(Shared().Query(uri, "SELECT folded, count(t.id) FROM patients p JOIN training t ON t.patient_id = p.id"
                                " GROUP BY p.id, folded ORDER BY folded"),
            "ala|1\nela|1\njan|2\nola|1\nzofia łęcka|3\n");
}

TEST(HistoryServer, AWorkstationFileIsCopiedOverAsOftenAsWanted) {
  ScratchFolder dir;
  const std::string uri = Shared().NewDatabase();
  const std::string file = dir / "h.sqlite";
  {
    History h(file);
    ASSERT_TRUE(h.Ok()) << h.Message();
    h.Store(CopyResults(Results(1, 6, 10, 1, 2), "Zofia Łęcka"));
    TrainingRecord sim = CopyResults(Results(2, 6, 10, 1, 2), "Jan");
    sim.simulated = true;
    h.Store(sim);
    h.DeleteTraining(h.Store(CopyResults(Results(3, 6, 10, 1, 2), "Jan")));
  }
  // As a host before the uids left it (schema 2): its trainings get their uids once.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP INDEX training_uid; ALTER TABLE training DROP COLUMN uid; PRAGMA user_version = 2;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  for (int run = 0; run < 2; ++run) {
    auto r = RunProgram({KALMIRA_HOST_BIN, "history", "--history", file, "--copy-to", uri}, true);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Skopiowano 2 treningów"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Usuniętych (1) nie kopiowano."), std::string::npos) << r.output;
  }
  EXPECT_EQ(Shared().Query(uri, "SELECT count(*), sum(simulated) FROM training"), "2|1\n");
  // The server's history reads as the file's did.
  auto table = RunProgram({KALMIRA_HOST_BIN, "history", "--history", uri}, true);
  EXPECT_EQ(table.status, 0) << table.output;
  EXPECT_NE(table.output.find("Zofia Łęcka  2026-12-01 09:30"), std::string::npos) << table.output;
  EXPECT_EQ(table.output.find("Jan"), std::string::npos) << "simulated stays out";
  // The same server named in host.conf instead of on the command line.
  std::filesystem::create_directories(dir / "conf/kalmira");
  std::ofstream(dir / "conf/kalmira/host.conf") << "# the clinic's server\nhistory = " << uri << "\n";
  setenv("XDG_CONFIG_HOME", (dir / "conf").c_str(), 1);
  auto configured = RunProgram({KALMIRA_HOST_BIN, "history", "--patient", "zofia łęcka", "--csv"}, true);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(configured.status, 0) << configured.output;
  EXPECT_NE(configured.output.find(",Zofia Łęcka,2026-12-01 09:30:00,"), std::string::npos) << configured.output;
  // A server that is not there: the copy says so and nothing is claimed.
  auto down = RunProgram({KALMIRA_HOST_BIN, "history", "--history", file, "--copy-to",
                          "postgresql://kalmira@127.0.0.1:1/kalmira"},
                         true);
  EXPECT_EQ(down.status, 2) << down.output;
  EXPECT_NE(down.output.find("serwer nie odpowiada"), std::string::npos) << down.output;
}

}  // namespace
}  // namespace kalmira::host

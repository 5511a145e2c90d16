// kalmira-host with the real module: whole simulated trainings on the virtual clock, and the
// faults a therapist can meet.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "forms/render/png.h"
#include "host/history.h"
#include "host_test_support.h"

namespace kalmira::host {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

const fs::path kBin = fs::path(KALMIRA_HOST_BIN).parent_path();

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the host with `args`; `onLine` sees each stdout line and may kill the host.
Outcome RunHost(const std::string& host, const std::vector<std::string>& args,
                const std::function<bool(const std::string&)>& killOn = {},
                const std::vector<std::pair<std::string, std::string>>& env = {}) {
  Outcome o;
  int out[2], err[2];
  if (pipe(out) || pipe(err)) return o;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    std::vector<char*> argv{const_cast<char*>(host.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    // In the sanitizer build the host runs without the leak check at its exit: the check's
    // stop-the-world tracer itself crashes there in about one run of ten with some seeds
    // (--seed 1025), failing a run that leaked nothing. The host's whole training is
    // checked for leaks in this process instead (simulate_leaks_test.cpp), at a moment of
    // the test's choosing, where the tracer works. Memory errors still end the host.
    const char* a = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (a && *a ? std::string(a) + ":" : std::string()).append("detect_leaks=0").c_str(), 1);
    execv(host.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  // Both pipes at once: a host that writes much to one must not stall on the other.
  std::string pending;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::array<char, 8192> buf;
  for (int open = 2; open > 0;) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buf.data(), buf.size());
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
        continue;
      }
      if (i == 1) {
        o.err.append(buf.data(), static_cast<std::size_t>(n));
        continue;
      }
      o.out.append(buf.data(), static_cast<std::size_t>(n));
      pending.append(buf.data(), static_cast<std::size_t>(n));
      for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
        if (killOn && killOn(pending.substr(0, nl + 1))) kill(pid, SIGKILL);
    }
  }
  int st = 0;
  waitpid(pid, &st, 0);
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
  return o;
}

Outcome Simulate(const std::string& history, const std::string& patient, unsigned seed,
                 std::vector<std::string> more = {}, const std::string& host = KALMIRA_HOST_BIN) {
  std::vector<std::string> args = {"--headless", "--simulate", "0.8", "--seed", std::to_string(seed),
                                   "--patient", patient, "--history", history};
  args.insert(args.end(), more.begin(), more.end());
  return RunHost(host, args);
}

std::string Field(const std::string& json, const std::string& name) {
  std::smatch m;
  std::regex re("\"" + name + "\":(\"[^\"]*\"|[-0-9.e]+)");
  return std::regex_search(json, m, re) ? m[1].str() : "";
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Simulated trainings are listed only on request.
std::string Csv(const std::string& history) {
  return RunHost(KALMIRA_HOST_BIN, {"history", "--csv", "--include-simulated", "--history", history}).out;
}

TEST(HostProgram, ASimulatedTrainingIsPrintedStoredAndRepeatsWithItsSeed) {
  ScratchFolder dir;
  const std::string h = dir / "h.sqlite";
  Outcome a = Simulate(h, "Ola", 7);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 1) << a.out;
  EXPECT_EQ(Field(a.out, "patient"), "\"Ola\"");
  const int total = std::stoi(Field(a.out, "Total"));
  EXPECT_GT(total, 5) << a.out;
  EXPECT_EQ(std::stoi(Field(a.out, "Correct")) + std::stoi(Field(a.out, "Incorrect")), total);
  EXPECT_NE(Field(a.out, "Props").find("KalmiraRBPrzymiotniki=1"), std::string::npos) << a.out;

  Outcome b = Simulate(h, "Ola", 7);
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(Field(a.out, "id"), "1");
  EXPECT_EQ(Field(b.out, "id"), "2");
  EXPECT_EQ(a.out.substr(a.out.find(',')), b.out.substr(b.out.find(',')));

  std::string csv = Csv(h);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;
  EXPECT_NE(csv.find("\n1,Ola,"), std::string::npos) << csv;
}

// A patient who never answers right ends the training after the first pass (the level
// would fall below the first); every screen of it is kept.
TEST(HostProgram, SnapshotsKeepEveryScreenOfATraining) {
  ScratchFolder dir;
  Outcome o = RunHost(KALMIRA_HOST_BIN, {"--headless", "--simulate", "0", "--seed", "2", "--history", dir / "h.sqlite",
                                         "--snapshots", dir / "shots"});
  ASSERT_EQ(o.status, 0) << o.err;
  const int total = std::stoi(Field(o.out, "Total"));
  EXPECT_GT(total, 0);
  EXPECT_EQ(Field(o.out, "Correct"), "0");
  EXPECT_EQ(Field(o.out, "LevelStop"), "1");
  int shots = 0;
  for (const auto& e : fs::directory_iterator(dir / "shots")) shots += e.path().extension() == ".png";
  EXPECT_GT(shots, 3 * total);
}

// The disk fills during a training: the screens written so far are whole pictures, the
// failure is told once with its reason, and the training is still printed and stored.
TEST(HostProgram, SnapshotsOnAFullDiskStopWithOneMessageAndTheTrainingIsKept) {
  ScratchFolder dir;
  const std::string disk = dir / "disk", h = dir / "h.sqlite";
  fs::create_directory(disk);
  auto report = testing::OnASmallDisk(disk, 1024, [&] {
    testing::FillDisk(disk, 96 * 1024);
    Outcome o = RunHost(KALMIRA_HOST_BIN, {"--headless", "--simulate", "0", "--seed", "2", "--history", h,
                                           "--snapshots", disk + "/shots"});
    fs::remove(disk + "/filler");
    int whole = 0, other = 0;
    for (const auto& e : fs::directory_iterator(disk + "/shots")) {
      render::Bitmap b;
      (e.path().extension() == ".png" && render::LoadPng(e.path().string(), b) ? whole : other) += 1;
    }
    return std::to_string(o.status) + "|" + std::to_string(whole) + "|" + std::to_string(other) + "|" + o.out +
           "|" + o.err;
  });
  if (!report) GTEST_SKIP() << "no mount namespace on this machine";
  const std::string& r = *report;
  EXPECT_EQ(r.rfind("2|", 0), 0u) << r;
  const int whole = std::stoi(r.substr(2));
  EXPECT_GT(whole, 0) << r;
  EXPECT_NE(r.find("|" + std::to_string(whole) + "|0|{"), std::string::npos) << "only whole pictures: " << r;
  char next[32];
  std::snprintf(next, sizeof next, "/%05d.png", whole + 1);
  EXPECT_EQ(Count(r, "kalmira-host: nie można zapisać " + disk + "/shots" + next +
                         " (No space left on device). Dalszych obrazów ekranu nie zapisano.\n"), 1)
      << r;
  EXPECT_EQ(Count(r, "nie można zapisać"), 1) << r;
  EXPECT_NE(r.find(std::to_string(whole) + " obrazów ekranu w " + disk + "/shots"), std::string::npos) << r;
  History stored(h, History::Mode::ReadOnly);
  EXPECT_EQ(stored.Trainings({}, true).size(), 1u) << stored.Message();
}

TEST(HostProgram, WithoutItsDataFileTheModuleCannotStartAndNothingIsStored) {
  ScratchFolder dir;
  fs::copy_file(KALMIRA_HOST_BIN, dir / "kalmira-host");
  fs::copy_file(kBin / "libqel_Kalmira.so", dir / "libqel_Kalmira.so");
  fs::permissions(dir / "kalmira-host", fs::perms::owner_exec, fs::perm_options::add);
  Outcome o = Simulate(dir / "h.sqlite", "Ola", 1, {}, dir / "kalmira-host");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("brak pliku danych qel_Kalmira.dat"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
  const std::string csv = Csv(dir / "h.sqlite");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1) << csv;
}

TEST(HostProgram, AnUnusableHistoryStillLetsTheTrainingRunAndIsLeftAlone) {
  ScratchFolder dir;
  const std::string junk = dir / "junk.sqlite";
  std::ofstream(junk, std::ios::binary) << std::string(3000, 'q');
  Outcome o = Simulate(junk, "Ola", 3);
  EXPECT_EQ(o.status, 6) << o.err;
  // Said once, in Polish, with what happens to the training.
  EXPECT_EQ(Count(o.err, "Historia wyników " + junk + ": plik nie jest historią wyników"), 1) << o.err;
  EXPECT_EQ(Count(o.err, "Historia wyników"), 1) << o.err;
  EXPECT_NE(o.err.find("Trening odbędzie się bez zapisu"), std::string::npos) << o.err;
  EXPECT_NE(Field(o.out, "Total"), "") << "the results are still printed";
  std::ifstream in(junk, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(3000, 'q'));
}

TEST(HostProgram, SigkillDuringATrainingLeavesTheEarlierOnesIntact) {
  ScratchFolder dir;
  const std::string h = dir / "h.sqlite";
  ASSERT_EQ(Simulate(h, "Ola", 1).status, 0);
  ASSERT_EQ(Simulate(h, "Jan", 2).status, 0);
  const std::string before = Csv(h);
  // Killed while the exercise window shows its first screens.
  int lines = 0;
  Outcome k = RunHost(KALMIRA_HOST_BIN,
                      {"--headless", "--simulate", "0.5", "--seed", "3", "--trace", "--history", h, "--patient", "Ola"},
                      [&](const std::string& line) { return line.rfind("text ", 0) == 0 && ++lines == 3; });
  EXPECT_EQ(k.status, 128 + SIGKILL) << k.out;
  EXPECT_EQ(Csv(h), before);
  History again(h);
  EXPECT_TRUE(again.Ok()) << again.Message();
  EXPECT_EQ(again.Trainings("", true).size(), 2u);
}

// Scripts can wait on sounds: each one started is a trace line with its name.
TEST(HostProgram, TheTraceNamesEverySoundStarted) {
  ScratchFolder dir;
  Outcome o = RunHost(KALMIRA_HOST_BIN, {"--headless", "--simulate", "0.8", "--seed", "5", "--trace", "--history",
                                         dir / "h.sqlite"});
  ASSERT_EQ(o.status, 0) << o.err;
  // The question word and the pause after it (the page's audible feedback is off by default).
  EXPECT_NE(o.out.find("\nsound jaki.wav\n"), std::string::npos) << o.out.substr(0, 2000);
  EXPECT_NE(o.out.find("\nsound _silence_0_5.wav\n"), std::string::npos);
  std::size_t sounds = 0;
  for (std::size_t p = o.out.find("\nsound "); p != std::string::npos; p = o.out.find("\nsound ", p + 1)) ++sounds;
  EXPECT_GT(sounds, 10u);
}

// Simulated trainings go to a history of their own, never among the patients' trainings.
TEST(HostProgram, ASimulatedTrainingStaysOutOfTheRealHistory) {
  ScratchFolder dir;
  const std::vector<std::pair<std::string, std::string>> env = {{"XDG_DATA_HOME", dir.path()}};
  const std::string real = dir / "kalmira/history.sqlite", simulated = dir / "kalmira/simulated.sqlite";
  {
    History h(real);  // a real patient of the same name already has a training
    ASSERT_NE(h.Store(CopyResults(testing::Results(3, 4, 5, 1, 2), "Ola")), 0);
  }
  Outcome s = RunHost(KALMIRA_HOST_BIN, {"--headless", "--simulate", "0.8", "--seed", "4", "--patient", "Ola"}, {}, env);
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_NE(s.out.find("\"simulated\":true"), std::string::npos) << s.out;

  History h(real, History::Mode::ReadOnly);
  ASSERT_EQ(h.Trainings("", true).size(), 1u) << "nothing simulated in the real history";
  History sim(simulated, History::Mode::ReadOnly);
  ASSERT_EQ(sim.Trainings("Ola", true).size(), 1u);
  EXPECT_TRUE(sim.Trainings("Ola", true)[0].simulated);
  EXPECT_TRUE(sim.Trainings("Ola").empty());

  struct {
    std::vector<std::string> args;
    int rows;
  } cases[] = {
      {{"history", "--csv", "--patient", "Ola"}, 1},
      {{"history", "--csv", "--patient", "Ola", "--include-simulated"}, 2},
      {{"history", "--csv", "--history", simulated}, 0},
      {{"history", "--csv", "--history", simulated, "--include-simulated"}, 1},
  };
  for (const auto& c : cases) {
    Outcome o = RunHost(KALMIRA_HOST_BIN, c.args, {}, env);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1 + c.rows) << c.args.back() << "\n" << o.out;
  }
}

}  // namespace
}  // namespace kalmira::host

/*
 * Tests the host's command line first through ParseOptions in this process, then by running the
 * built program and reading its exit status and text. Most program tests fill a history file in a
 * scratch folder through History, close it, and then let the host read it, so each run starts from
 * known trainings. The later tests cover faults: files that are no history, a writer killed in
 * mid-transaction, a full disk, wrong arguments and a missing display. Messages are matched in
 * Polish, as the host prints them.
 */
#include "host/cli.h"

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/history.h"
#include "host_test_support.h"
#include "run_program.h"

namespace kalmira::host {
namespace {

TEST(Cli, ReadsEachCommand) {
  std::string error;
  auto o = ParseOptions({"--headless", "--simulate", "0.75", "--seed", "42", "--snapshots", "out"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->command, Command::Simulate);
  EXPECT_DOUBLE_EQ(o->shareRight, 0.75);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->snapshotsDir, "out");
  // Nobody was named with --patient, so a simulated run is given this name instead of an empty
  // one.
  EXPECT_EQ(o->patient, "simulated");

  o = ParseOptions({"history", "--patient", "Anna K", "--csv", "--history", "h.db"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->command, Command::History);
  EXPECT_TRUE(o->csv);
  EXPECT_EQ(o->patient, "Anna K");
  EXPECT_EQ(o->historyPath, "h.db");

  o = ParseOptions({"progress", "--patient", "P", "--png", "p.png", "--size", "640x360"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->command, Command::Progress);
  EXPECT_EQ(o->pngWidth, 640);
  EXPECT_EQ(o->pngHeight, 360);

  o = ParseOptions({"--module", "/x/lib.so", "--trace"}, error);
  ASSERT_TRUE(o) << error;
  // With neither a command word nor --headless the host opens its window.
  EXPECT_EQ(o->command, Command::Window);
  EXPECT_TRUE(o->trace);
}

TEST(Cli, MistakesAreNamed) {
  // Each row is a faulty call and a fragment its message must contain. The two broken names differ
  // in kind: \xb3 is a UTF-8 continuation byte with no lead byte before it, and \xc5 is a lead
  // byte with nothing after it. The first row of that pair also asks for the bad byte to be shown
  // escaped.
  struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--headless"}, "--headless wymaga --simulate"},
      {{"--simulate", "0.5"}, "tylko z --headless"},
      {{"--headless", "--simulate", "1.5"}, "od 0 do 1"},
      {{"--headless", "--simulate", "abc"}, "od 0 do 1"},
      {{"--headless", "--simulate", "0.5", "--seed", "-3"}, "liczbę całkowitą"},
      {{"progress", "--patient", "P"}, "--png FILE"},
      {{"progress", "--patient", "P", "--png", "x.png", "--size", "10x10"}, "--size"},
      {{"history", "--png", "x.png"}, "polecenia progress"},
      {{"history", "--seed", "1"}, "--seed"},
      {{"--history"}, "wymaga wartości"},
      {{"history", "--history", ""}, "--history wymaga ścieżki pliku historii"},
      {{"history", "--patient", "Zofia \xb3"}, "\"Zofia \\xb3\" nie jest poprawnym tekstem UTF-8"},
      {{"--headless", "--simulate", "0.5", "--patient", "\xc5"}, "nie jest poprawnym tekstem UTF-8"},
      {{"--bogus"}, "nieznany argument \"--bogus\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// The commands as a therapist runs them.
struct HostRun {
  // Stays -1 when the program could not be started, and becomes -1 when a signal ended it, so
  // neither can pass for a real exit status.
  int status = -1;
  std::string out;
};
// Runs the host through the shell and collects standard output and standard error in one string.
// The arguments are pasted in as they are, so a caller must quote names with spaces, and a prefix
// must end in a space of its own.
HostRun Host(const std::string& args, const std::string& prefix = "") {
  HostRun r;
  std::string cmd = prefix + std::string(KALMIRA_HOST_BIN) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  // Closed only after the output has been read to its end; a child with much to say would
  // otherwise be cut off. pclose returns a wait status, from which the exit code still has to be
  // taken.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(Cli, HistoryAndProgressCommands) {
  testing::ScratchFolder dir;
  const std::string file = dir / "h.sqlite";
  {
    // The inner scope closes the database before the host opens it from another process.
    History h(file);
    ASSERT_NE(h.Store(CopyResults(testing::Results(1, 6, 10, 1, 2), "Anna")), 0);
    // The first argument is the day of December 2026, so this training shows up as 2026-12-02 in
    // the outputs below.
    ASSERT_NE(h.Store(CopyResults(testing::Results(2, 9, 10, 2, 3), "Anna")), 0);
    ASSERT_NE(h.Store(CopyResults(testing::Results(2, 1, 2, 1, 1), "Jan")), 0);
  }
  HostRun table = Host("history --history " + file + " --patient Anna");
  EXPECT_EQ(table.status, 0) << table.out;
  EXPECT_NE(table.out.find("2026-12-02 09:30  12:34  przymiotniki"), std::string::npos) << table.out;
  EXPECT_EQ(table.out.find("Jan"), std::string::npos);

  // Without --patient the list covers everyone, so Jan's row is expected here though it was absent
  // above.
  HostRun csv = Host("history --history " + file + " --csv");
  EXPECT_EQ(csv.status, 0);
  EXPECT_NE(csv.out.find(",Jan,2026-12-02 09:30:00,"), std::string::npos) << csv.out;

  // The / of the scratch folder binds tighter than +, so the path is built first and then joined
  // to the command.
  HostRun plot = Host("progress --history " + file + " --patient Anna --png " + dir / "p.png");
  EXPECT_EQ(plot.status, 0) << plot.out;
  EXPECT_TRUE(std::filesystem::file_size(dir / "p.png") > 1000);

  // Faults: one clear line, nothing created.
  std::ofstream(dir / "junk.sqlite") << std::string(2048, 'j');
  // The temporary stream above is closed at the end of its statement, so the 2048 bytes are on
  // disk by now. They do not begin with an SQLite header.
  HostRun junk = Host("history --history " + dir / "junk.sqlite");
  EXPECT_EQ(junk.status, 2);
  EXPECT_NE(junk.out.find("nie jest historią wyników"), std::string::npos) << junk.out;
  HostRun missing = Host("history --history " + dir / "none.sqlite");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("plik nie istnieje"), std::string::npos) << missing.out;
  // SQLite creates a missing file on opening unless told not to, so a mistyped path could leave an
  // empty history behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "none.sqlite"));

  // No module: the simulation says which file it looked for.
  HostRun noModule = Host("--headless --simulate 0.8 --module " + dir / "nothing.so" + " --history " + file);
  EXPECT_EQ(noModule.status, 2);
  EXPECT_NE(noModule.out.find("Nie znaleziono modułu " + dir / "nothing.so"), std::string::npos) << noModule.out;
  // A library that is not a module lists the entry points it lacks.
  Dl_info lib{};
  // dladdr gives the path of the file that sqlite3_libversion was loaded from: a real library that
  // can be opened, but with none of the entry points a module needs.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &lib), 0);
  HostRun notModule = Host("--headless --simulate 0.8 --module " + std::string(lib.dli_fname) + " --history " + file);
  EXPECT_EQ(notModule.status, 2);
  EXPECT_NE(notModule.out.find("brak w nim punktów wejścia @InitializeScriptForms$qp18Forms@TApplicationp13Forms@TScreen, "
                               "@ShowExerForm$qll"),
            std::string::npos)
      << notModule.out;
}


// After a host was killed inside a store, the reading commands recover the file and show
// what was committed instead of pointing at permissions.
TEST(Cli, HistoryAndProgressReadAFileLeftByAHostKilledInsideAStore) {
  testing::ScratchFolder dir;
  const std::string file = dir / "h.sqlite";
  {
    History h(file);
    ASSERT_NE(h.Store(CopyResults(testing::Results(1, 6, 10, 1, 2), "Anna")), 0);
  }
  // The stored training is committed before this, so it has to survive, while the row of the
  // killed writer must not appear.
  ASSERT_TRUE(testing::KillAWriterInsideItsTransaction(file));
  HostRun table = Host("history --history " + file);
  EXPECT_EQ(table.status, 0) << table.out;
  EXPECT_NE(table.out.find("Anna     2026-12-01 09:30  12:34"), std::string::npos) << table.out;
  EXPECT_EQ(table.out.find("Killed"), std::string::npos) << table.out;

  // Done again because the history command may already have recovered the file, and progress has
  // to manage that by itself.
  ASSERT_TRUE(testing::KillAWriterInsideItsTransaction(file));
  HostRun plot = Host("progress --history " + file + " --patient Anna --png " + dir / "p.png");
  EXPECT_EQ(plot.status, 0) << plot.out;
  EXPECT_NE(plot.out.find("treningów: 1"), std::string::npos) << plot.out;
}

// A pipe or a device named as the history is refused at once; reading it would block.
TEST(Cli, AHistoryThatIsNoPlainFileIsRefused) {
  testing::ScratchFolder dir;
  // Opening a pipe for reading waits for a writer, and none ever comes here, so a host that simply
  // opened the path would hang the test.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const std::string& path : {dir / "fifo", std::string("/dev/null")}) {
    // The module does not exist either, yet the message about the history has to appear: a missing
    // module must not hide it.
    for (const std::string& command : {"history --history " + path, "--headless --simulate 0.8 --history " + path +
                                                                         " --module " + dir / "nothing.so"}) {
      SCOPED_TRACE(command);
      HostRun r = Host(command);
      EXPECT_NE(r.status, 0);
      EXPECT_NE(r.out.find("Historia wyników " + path + ": to nie jest zwykły plik"), std::string::npos) << r.out;
    }
  }
}

// The patient file and the spreadsheet from the command line, with a name in Polish letters.
TEST(Cli, ReportAndSpreadsheetCommands) {
  testing::ScratchFolder dir;
  const std::string file = dir / "h.sqlite";
  {
    History h(file);
    // Days 1, 5 and 9, so that the period asked for below leaves out the first one.
    for (int day : {1, 5, 9}) ASSERT_NE(h.Store(CopyResults(testing::Results(day, 6, 10, 1, 2), "Zofia Łęcka")), 0);
    ASSERT_NE(h.Store(CopyResults(testing::Results(2, 1, 2, 1, 1), "Jan")), 0);
  }
  // Passes the arguments as a list, without a shell, so names with spaces need no quotes. Every
  // call gets the same history file at its end.
  auto host = [&](std::vector<std::string> args) {
    args.insert(args.begin(), KALMIRA_HOST_BIN);
    args.insert(args.end(), {"--history", file});
    return testing::RunProgram(args, true);
  };
  auto r = host({"report", "--patient", "Zofia Łęcka", "--pdf", dir / "z.pdf", "--from", "2026-12-02", "--to",
                 "2026-12-09"});
  ASSERT_EQ(r.status, 0) << r.output;
  // Days 5 and 9 count. The last day of the period belongs to it, since 9 December is also the
  // --to date.
  EXPECT_EQ(r.output, dir / "z.pdf" + ": treningów: 2\n");
  // pdftotext with "-" writes the text of the PDF to its standard output, so the test sees what a
  // reader would see, Polish letters included.
  std::string text = testing::RunProgram({"pdftotext", dir / "z.pdf", "-"}).output;
  EXPECT_NE(text.find("Zofia Łęcka"), std::string::npos) << text;
  EXPECT_NE(text.find("2026-12-09 09:30"), std::string::npos) << text;
  EXPECT_EQ(text.find("2026-12-01 09:30"), std::string::npos) << "outside the period";

  r = host({"history", "--xlsx", dir / "all.xlsx"});
  EXPECT_EQ(r.status, 0) << r.output;
  // Three trainings of Zofia and one of Jan; the next call narrows the sheet to Jan's single one.
  EXPECT_EQ(r.output, dir / "all.xlsx" + ": treningów: 4\n");
  r = host({"history", "--patient", "Jan", "--xlsx", dir / "jan.xlsx"});
  EXPECT_EQ(r.output, dir / "jan.xlsx" + ": treningów: 1\n");

  // Calls that must fail, with status and message fragment: 64 for a wrong call, 7 for an unknown
  // patient, 2 for a file that cannot be written. 2026-02-30 has the right shape but is no date,
  // so the check has to look at the calendar as well as the digits.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } faults[] = {
      {{"report", "--patient", "Nikt", "--pdf", dir / "n.pdf"}, 7, "nie ma pacjenta Nikt"},
      {{"report", "--patient", "Jan", "--pdf", dir / "j.pdf", "--from", "2026-02-30"}, 64, "RRRR-MM-DD"},
      {{"report", "--patient", "Jan", "--pdf", dir / "j.pdf", "--from", "2026-12-05", "--to", "2026-12-01"}, 64,
       "wcześniej"},
      {{"report", "--patient", "Jan", "--pdf", dir / "no/j.pdf"}, 2, "nie można zapisać"},
      {{"report", "--pdf", dir / "j.pdf"}, 64, "report wymaga --patient P i --pdf FILE"},
      {{"history", "--pdf", dir / "j.pdf"}, 64, "tylko do polecenia report"},
      {{"history", "--csv", "--xlsx", dir / "j.xlsx"}, 64, "wykluczają się"},
      {{"progress", "--patient", "Jan", "--png", dir / "j.png", "--xlsx", dir / "j.xlsx"}, 64, "polecenia history"},
      {{"history", "--copy-to", "pgsql://ola:tajne@h/k"}, 64, "zaczynający się od postgresql://"},
      {{"history", "--patient", "Jan", "--copy-to", "postgresql://ola@h/k"}, 64, "bez innych opcji"},
  };
  for (const auto& f : faults) {
    r = host(f.args);
    EXPECT_EQ(r.status, f.status) << f.args[0] << " " << f.args.back() << ": " << r.output;
    EXPECT_NE(r.output.find(f.says), std::string::npos) << r.output;
    // One of the addresses carries a password, which must not be repeated in an error message that
    // may end up in a log.
    EXPECT_EQ(r.output.find("tajne"), std::string::npos) << r.output;
  }
  // A refused call must not leave an empty or partial output file.
  for (const char* name : {"n.pdf", "j.pdf", "j.xlsx", "j.png"}) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}


// A full disk: every file the host writes is refused with the system's reason, and an older
// file of that name stays whole, with nothing half-written left beside it.
TEST(Cli, OnAFullDiskNoFileIsCutAndNoOlderOneReplaced) {
  testing::ScratchFolder dir;
  // The history lies outside the small disk, so that lack of space can hit the output files but
  // not the reading of the trainings.
  const std::string history = dir / "h.sqlite", disk = dir / "disk";
  {
    History h(history);
    for (int day = 1; day <= 12; ++day)
      ASSERT_NE(h.Store(CopyResults(testing::Results(day, day % 10, 10, 1, 1 + day % 5), "Anna")), 0);
  }
  std::filesystem::create_directory(disk);
  struct Case {
    const char* file;
    std::vector<std::string> args;
  } cases[] = {
      {"p.png", {"progress", "--patient", "Anna", "--png", disk + "/p.png"}},
      {"r.pdf", {"report", "--patient", "Anna", "--pdf", disk + "/r.pdf"}},
      {"h.xlsx", {"history", "--xlsx", disk + "/h.xlsx"}},
  };
  const std::string older = "an older file that must stay as it is";
  // The body reports its findings as text, one line per case, and the expectations follow once it
  // has returned. A good line begins "p.png|2|1||": exit status 2, older file kept, no other files
  // left, then the host's message.
  auto report = testing::OnASmallDisk(disk, 256, [&] {
    std::string out;
    for (const Case& c : cases) {
      const std::string target = disk + "/" + c.file;
      // Written before the disk is filled, while there is still room for it.
      std::ofstream(target, std::ios::binary) << older;
      testing::FillDisk(disk, 4096);  // room for the start of the file, not for all of it
      std::vector<std::string> argv = {KALMIRA_HOST_BIN};
      argv.insert(argv.end(), c.args.begin(), c.args.end());
      argv.insert(argv.end(), {"--history", history});
      testing::ProgramOutput r = testing::RunProgram(argv, true);
      // The filler goes before the folder is listed, or it would count as a leftover, and it frees
      // the space for the next case.
      std::filesystem::remove(disk + "/filler");
      std::ifstream in(target, std::ios::binary);
      const bool kept = std::string(std::istreambuf_iterator<char>(in), {}) == older;
      std::string left;
      for (const auto& e : std::filesystem::directory_iterator(disk))
        if (e.path().filename() != c.file) left += e.path().filename().string() + " ";
      // Otherwise this file would be listed as a leftover of the next case.
      std::filesystem::remove(target);
      // Line breaks in the message become slashes, because the lines are taken apart at '\n'
      // afterwards.
      std::replace(r.output.begin(), r.output.end(), '\n', '/');
      out += std::string(c.file) + "|" + std::to_string(r.status) + "|" + std::to_string(kept) + "|" + left + "|" +
             r.output + "\n";
    }
    return out;
  });
  // An empty result means the small disk could not be set up, so the test is skipped instead of
  // failed.
  if (!report) GTEST_SKIP() << "no mount namespace on this machine";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::size_t at = report->find(std::string(c.file) + "|");
    ASSERT_NE(at, std::string::npos) << *report;
    const std::string line = report->substr(at, report->find('\n', at) - at);
    EXPECT_EQ(line.rfind(std::string(c.file) + "|2|1||", 0), 0u) << line;
    EXPECT_NE(line.find("kalmira-host: nie można zapisać " + disk + "/" + c.file + " ("), std::string::npos) << line;
    EXPECT_NE(line.find("No space left on device"), std::string::npos) << line;
  }

  // What goes to the standard output is checked as well.
  for (const char* command : {"history --csv", "history"}) {
    SCOPED_TRACE(command);
    // Each write to /dev/full fails for lack of space. Short output may sit in a buffer until the
    // program ends, so the host has to check the final flush too, not just the single writes.
    const std::string cmd = std::string(KALMIRA_HOST_BIN) + " " + command + " --history " + history + " >/dev/full 2>" +
                            dir / "err.txt";
    const int st = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2) << st;
    std::ifstream err(dir / "err.txt");
    const std::string said(std::istreambuf_iterator<char>(err), {});
    // Compared as a whole, so any further line on standard error fails the test.
    EXPECT_EQ(said, "kalmira-host: nie można zapisać wyniku na standardowe wyjście (No space left on device).\n");
  }
}

}  // namespace
}  // namespace kalmira::host

namespace kalmira::host {
namespace {

// What a therapist meets at the command line: one line per mistake with the way to the
// help, and a status that tells a script what happened.
TEST(Cli, StatusesAndOneLineMessages) {
  testing::ScratchFolder dir;
  const std::string file = dir / "h.sqlite";
  // Declared outside the scope, because the cases need the number after the history has been
  // closed.
  std::int64_t id = 0;
  {
    History h(file);
    ASSERT_NE(h.Store(CopyResults(testing::Results(1, 6, 10, 1, 2), "Zofia Łęcka")), 0);
    id = h.Store(CopyResults(testing::Results(2, 1, 10, 2, 1), "Zofia Łęcka"));
    // A deleted training can still be listed and restored, and the cases below depend on that.
    ASSERT_TRUE(h.DeleteTraining(id));
  }
  const std::string ids = std::to_string(id);
  // The rows run in order against one file and build on each other: the training is listed as
  // deleted, an unknown number is refused, the right one is restored, and a second attempt finds
  // nothing left to restore. The oddly spaced 'zofia  ŁĘCKA' must find Zofia Łęcka, so letter case
  // and repeated spaces do not count in a name.
  struct {
    std::string args;
    int status;
    // A std::string because some texts are joined with the training's number at run time; a plain
    // pointer into such a temporary would dangle.
    std::string says;
  } cases[] = {
      {"--bogus", kExitUsage, "kalmira-host: nieznany argument \"--bogus\". Pomoc: kalmira-host --help\n"},
      {"progress --patient P", kExitUsage, "Pomoc: kalmira-host --help\n"},
      {"history --history " + file + " --patient 'zofia  ŁĘCKA'", kExitOk, "2026-12-01 09:30"},
      {"history --history " + file + " --patient Nikt", kExitNotFound, "Brak zapisanych treningów pacjenta Nikt."},
      {"progress --history " + file + " --patient Nikt --png " + dir / "n.png", kExitNotFound, "nie ma pacjenta Nikt"},
      {"progress --history " + file + " --patient 'zofia łęcka' --png " + dir / "missing/p.png", kExitFailed,
       "(No such file or directory)"},
      {"history --history " + file + " --deleted", kExitOk, ids + "  Zofia Łęcka"},
      {"history --history " + file + " --undelete 999", kExitNotFound, "nie ma usuniętego treningu nr 999"},
      {"history --history " + file + " --undelete " + ids, kExitOk, "Przywrócono trening nr " + ids},
      {"history --history " + file + " --undelete " + ids, kExitNotFound, "nie ma usuniętego treningu nr " + ids},
      {"history --history " + file + " --undelete x", kExitUsage, "--undelete przyjmuje numer treningu"},
      {"--help", kExitOk, "7 nie ma takiego pacjenta albo usuniętego treningu   64 błędne wywołanie"},
      {"--help", kExitOk, "Pause    przerwa i powrót"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    HostRun r = Host(c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // A wrong call gets exactly one line, so the long help text must not be printed with it.
    if (c.status == kExitUsage) EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
}

// Without a display the window cannot open: at once, one line naming the way without it.
TEST(Cli, TheWindowWithoutADisplayEndsAtOnce) {
  testing::ScratchFolder dir;
  // env -u removes both variables for this one run, so the result is the same on a machine with a
  // desktop. The space at the end separates the prefix from the program's path.
  HostRun r = Host("--history " + dir / "h.sqlite", "env -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(r.status, kExitNoDisplay);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  // The message has to name the options that work without a window.
  EXPECT_NE(r.out.find("--headless --simulate"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kalmira::host

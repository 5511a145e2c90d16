/*
 * Exercises the SQLite history of training results, and the tidying and folding of patient names.
 * A record usually goes from a TRN_RESULTS through CopyResults into History::Store, or through the
 * ResultsKeeper callback as it does when the module reports, and is then read back, often by a
 * second History on the same file. Store answers with the number of the new training, and 0 means
 * it was not stored. Other tests disturb the file from outside, with a plain sqlite3 connection,
 * forked processes that get killed or a full disk, and then check both the message and what the
 * file still holds.
 */
#include "host/history.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "host/patient_name.h"
#include "host/results_keeper.h"
#include "host_test_support.h"

namespace kalmira::host {
namespace {

using testing::Results;
using testing::ScratchFolder;

// Binary mode keeps the bytes unchanged, so two calls can show that a file was not touched. A file
// that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs one or more statements, separated by semicolons, on a connection of its own that is closed
// before returning. The ASSERT leaves only this function, so the calling test goes on after a
// failed open.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

TEST(History, KeepsEveryFieldAndTheTextsOfTheRecord) {
  ScratchFolder dir;
  const std::string file = dir / "sub/folder/history.sqlite";  // folders are made
  // Props with Windows-1250 letters ("ą" is 0xB9) and a Script text.
  char props[] = "KalmiraEPoziom=3; KalmiraLNazwa=\xB9; KalmiraRBPrzymiotnikiRzeczowniki=1; ";
  TRN_RESULTS r = Results(5, 8, 10, 2, 4, props);
  r.Script = "skrypt";
  r.UsrBreak = 1;
  // This value has no exact binary form, so a store that went through rounded decimal text would
  // be caught by the comparison with the expected record.
  r.Score = -55.5555f;
  r.WorkTime = 1234.5 * kOneSecond;
  std::int64_t id = 0;
  std::string uid;
  {
    // The inner block closes this history before the file is opened again, so what is read back
    // comes from the file and not from the object that wrote it. The keeper holds a pointer to the
    // history and is declared after it, so it is destroyed first.
    History h(file);
    ASSERT_TRUE(h.Ok()) << h.Message();
    ResultsKeeper keeper(&h);
    keeper.SetPatient("Zofia Ł.");
    // The callback is given only the results, with no keeper, so the keeper has to be alive by now
    // to receive them.
    ResultsKeeper::Callback()(&r);
    ASSERT_EQ(keeper.Received().size(), 1u);
    id = keeper.Received()[0].id;
    uid = keeper.Received()[0].uid;
    EXPECT_EQ(uid.size(), 32u);
    EXPECT_NE(id, 0);
    EXPECT_EQ(keeper.TakeProblem(), "");
  }
  // The module frees its texts right after the callback.
  std::memset(props, 'X', sizeof props - 1);

  History again(file);
  ASSERT_TRUE(again.Ok()) << again.Message();
  auto all = again.Trainings();
  ASSERT_EQ(all.size(), 1u);
  // The texts are passed as null here and filled in by hand below. The id and uid are given to the
  // record on its way in, so they are taken from what the keeper received.
  TrainingRecord expected = CopyResults(Results(5, 8, 10, 2, 4, nullptr), "Zofia Ł.");
  expected.id = id;
  expected.uid = uid;
  // The same single byte 0xB9 is expected back: the text is kept as raw bytes and not converted to
  // UTF-8.
  expected.props = "KalmiraEPoziom=3; KalmiraLNazwa=\xB9; KalmiraRBPrzymiotnikiRzeczowniki=1; ";
  expected.script = "skrypt";
  expected.usrBreak = 1;
  expected.score = -55.5555f;
  expected.workTime = 1234.5 * kOneSecond;
  EXPECT_EQ(all[0], expected);
  EXPECT_EQ(all[0].Material(), "przymiotniki-rzeczowniki");

  // The file says what it is and which schema it has.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT (SELECT application_id FROM pragma_application_id),"
                         " (SELECT user_version FROM pragma_user_version)", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), History::kApplicationId);
  EXPECT_EQ(sqlite3_column_int(st, 1), History::kSchemaVersion);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST(History, ListsByPatientInTrainingOrderAndPatientsLatestFirst) {
  ScratchFolder dir;
  History h(dir / "h.sqlite");
  ASSERT_TRUE(h.Ok()) << h.Message();
  // Stored out of order; names with quotes and SQL in them are plain data.
  struct {
    const char* patient;
    // Passed as the first argument of Results, which sets the time of the training and comes back
    // as hostValue2, so the checks below can tell the rows apart.
    int day;
  } rows[] = {{"Anna", 10}, {"Bob'; DROP TABLE training; --", 3}, {"Anna", 2}, {"anna", 6}};
  for (const auto& row : rows) ASSERT_NE(h.Store(CopyResults(Results(row.day, 5, 10, 1, 2), row.patient)), 0);

  auto anna = h.Trainings(" ANNA ");  // a patient's name matches without regard to case or spaces
  // Three of the four rows belong to her, the one typed in lower case included. They were stored
  // as 10, 2, 6 and must be listed as 2, 6, 10.
  ASSERT_EQ(anna.size(), 3u);
  EXPECT_EQ(anna[0].hostValue2, 2);
  EXPECT_EQ(anna[1].hostValue2, 6);
  EXPECT_EQ(anna[2].hostValue2, 10);
  // Without a name the list covers all patients.
  EXPECT_EQ(h.Trainings().size(), 4u);
  // Her latest training is day 10 and his is day 3, so she comes first. The lower-case row adds no
  // patient of its own, and the spelling stored first is the one shown.
  EXPECT_EQ(h.Patients(), (std::vector<std::string>{"Anna", "Bob'; DROP TABLE training; --"}));
  EXPECT_TRUE(h.Trainings("Nobody").empty());
  EXPECT_EQ(h.PatientNumber("anna"), h.PatientNumber("Anna"));
  EXPECT_NE(h.PatientNumber("Anna"), h.PatientNumber("Bob'; DROP TABLE training; --"));
}

// Each fault: one clear message, the file left exactly as it was.
TEST(History, FaultyFilesAreReportedAndLeftUntouched) {
  // One faulty path per row: `make` creates it, `fault` is the kind History must report, and
  // `says` is a part of the message that must appear.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    HistoryFault fault;
    const char* says;
  } cases[] = {
      {"not a database", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(4096, 'z'); },
       HistoryFault::NotADatabase, "nie jest historią wyników"},
      {"another program's database", [](const std::string& p) { Exec(p, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('x');"); },
       HistoryFault::NotOurs, "bazą danych innego programu"},
      {"newer schema",
       [](const std::string& p) {
         // The application id is the right one, so only the version can be refused. The row holds
         // as long as kSchemaVersion stays below 9, and the message is expected to quote that 9.
         std::string sql = "CREATE TABLE future(x); PRAGMA application_id = " + std::to_string(History::kApplicationId) +
                           "; PRAGMA user_version = 9;";
         Exec(p, sql.c_str());
       },
       HistoryFault::NewerSchema, "nowsza wersja kalmira-host (schemat 9"},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, HistoryFault::CannotOpen, "to jest folder, a nie plik"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    const std::string file = dir / "history.sqlite";
    c.make(file);
    // The folder row has no bytes to compare, so `before` stays empty and the comparison after the
    // loop is skipped. The other rows make files that are not empty.
    const std::string before = std::filesystem::is_regular_file(file) ? ReadBytes(file) : "";
    // Both modes open the same path one after the other, so the final comparison covers the reader
    // and the writer together.
    for (History::Mode mode : {History::Mode::ReadWrite, History::Mode::ReadOnly}) {
      History h(file, mode);
      EXPECT_FALSE(h.Ok());
      EXPECT_EQ(h.Fault(), c.fault);
      EXPECT_NE(h.Message().find(c.says), std::string::npos) << h.Message();
      EXPECT_NE(h.Message().find(file), std::string::npos) << h.Message();
      // A history that failed to open can still be called: storing answers 0 and listing gives
      // nothing.
      EXPECT_EQ(h.Store(CopyResults(Results(1, 1, 1, 1, 1), "P")), 0);
      EXPECT_TRUE(h.Trainings().empty());
    }
    if (!before.empty()) {
      EXPECT_EQ(ReadBytes(file), before);
    }
  }
}

TEST(History, AFolderThatCannotBeMadeOrAMissingFileIsReported) {
  ScratchFolder dir;
  // A regular file stands where the path below needs a folder, so creating that folder must fail
  // whatever rights the test runs with. The temporary stream is closed at the end of this
  // statement, so the file exists before the history is opened.
  std::ofstream(dir / "plain") << "x";
  History h(dir / "plain/history.sqlite");
  EXPECT_EQ(h.Fault(), HistoryFault::CannotOpen);
  EXPECT_NE(h.Message().find("nie można utworzyć jej folderu"), std::string::npos) << h.Message();

  // Reading never creates a file.
  History r(dir / "absent.sqlite", History::Mode::ReadOnly);
  EXPECT_EQ(r.Fault(), HistoryFault::CannotOpen);
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.sqlite"));
}

TEST(History, ALockedFileIsReportedAndATrainingRefusedThenIsKeptAside) {
  ScratchFolder dir;
  const std::string file = dir / "h.sqlite";
  {
    History h(file);
    ASSERT_NE(h.Store(CopyResults(Results(1, 3, 4, 1, 1), "Ewa")), 0);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);

  // Another host holds the file outright: opening says so.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    // The last argument is how long to wait for a lock. It is short here because the lock is held
    // on purpose for the whole attempt and waiting longer could not help.
    History h(file, History::Mode::ReadWrite, 50);
    EXPECT_EQ(h.Fault(), HistoryFault::Locked);
    EXPECT_NE(h.Message().find("zablokowany przez inny program"), std::string::npos) << h.Message();
  }
  // Ends the exclusive lock, without which the next History could not open either.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);

  // Opened fine, but another host is writing when the training ends.
  History h(file, History::Mode::ReadWrite, 50);
  ASSERT_TRUE(h.Ok()) << h.Message();
  ResultsKeeper keeper(&h);
  keeper.SetPatient("Ewa");
  // BEGIN IMMEDIATE takes the write lock only, so others may still read but a second writer has to
  // wait. It comes after the history is opened, so that the store is what fails and not the
  // opening.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  TRN_RESULTS r = Results(2, 4, 4, 1, 2);
  ResultsKeeper::Callback()(&r);
  // The lock must be gone before the checks below, which store another training through the same
  // history.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // A failed write does not end the use of the history, unlike a fault at opening: the Store at
  // the end of this test succeeds on the same object.
  EXPECT_EQ(h.Fault(), HistoryFault::WriteFailed);
  EXPECT_NE(keeper.TakeProblem().find("nie został zapisany"), std::string::npos);
  // The refused training is still in the keeper's memory, so it is not lost with the failed write.
  ASSERT_EQ(keeper.Unsaved().size(), 1u);
  EXPECT_EQ(keeper.Unsaved()[0].hostValue2, 2);
  // The earlier training is there, unchanged, and the history takes the next one.
  auto all = h.Trainings();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].hostValue2, 1);
  EXPECT_NE(h.Store(CopyResults(Results(3, 4, 4, 1, 2), "Ewa")), 0);
  EXPECT_EQ(h.Trainings().size(), 2u);
}

// The callback is the module's way back into the host: what the host's own handling
// raises is said on stderr and stays on this side, the training is kept, and the next
// one is received as usual.
TEST(History, AnExceptionInTheHostsHandlingIsReportedAndTheNextTrainingIsReceived) {
  ScratchFolder dir;
  History h(dir / "history.sqlite");
  ASSERT_TRUE(h.Ok()) << h.Message();
  ResultsKeeper keeper(&h);
  keeper.SetPatient("Ewa");
  const struct {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing. The second
    // one throws an int, which is not a std::exception and has no text to quote, so its message
    // says that the exception is unknown.
    void (*raise)();
    const char* said;
  } cases[] = {
      {"std::exception", [] { throw std::runtime_error("brak miejsca na ekranie"); },
       "błąd przy odbiorze wyników treningu: brak miejsca na ekranie"},
      {"anything else", [] { throw 7; }, "błąd przy odbiorze wyników treningu (nieznany wyjątek)"},
  };
  // Counts the trainings sent so far and also marks each one, so it must equal the number the
  // keeper has received: 1 and 2 in the loop, 3 for the last one.
  int hostValue = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    keeper.OnReceived = [&](const TrainingRecord&) { c.raise(); };
    TRN_RESULTS r = Results(++hostValue, 4, 4, 1, 2);
    ::testing::internal::CaptureStderr();
    ResultsKeeper::Callback()(&r);  // returns to the module
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    ASSERT_EQ(keeper.Received().size(), static_cast<std::size_t>(hostValue));
    // A number other than 0 shows that the training reached the file although the handler threw.
    EXPECT_NE(keeper.Received().back().id, 0);
  }
  // With no handler set, the same path must print nothing at all, so the messages above came from
  // the exceptions alone.
  keeper.OnReceived = nullptr;
  TRN_RESULTS r = Results(++hostValue, 4, 4, 1, 2);
  ::testing::internal::CaptureStderr();
  ResultsKeeper::Callback()(&r);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(h.Trainings().size(), 3u);
}

// A host killed at any moment keeps every training it had stored.
TEST(History, SigkillLeavesEveryStoredTrainingIntact) {
  ScratchFolder dir;
  const std::string file = dir / "h.sqlite";
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipefd[0]);
    History h(file);
    // The loop has no end of its own: the child leaves through _exit or is killed, and so never
    // returns into the test runner. If the history did not open, the first Store gives 0 and the
    // child exits with 3.
    for (int i = 1;; ++i) {
      // The fields follow from i, so each record can later be checked against its own number. For
      // i = 30 the first argument is 1 + 2 = 3, the last is 1 + 14 = 15, and the props are 2000
      // times 'e'.
      TrainingRecord t = CopyResults(Results(1 + i % 28, i % 10, 10, 1, 1 + i % 16), "Kill");
      t.props.assign(2000, static_cast<char>('a' + i % 26));  // transactions of several pages
      // The first argument above repeats after 28 trainings, so the running number is written here
      // to keep it unique.
      t.hostValue2 = i;
      if (h.Store(t) == 0) _exit(3);
      // Reported only once committed.
      if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  // The parent must give up its own copy of the write end. Otherwise the reading loop after the
  // kill would never see the end of the pipe and would wait forever.
  close(pipefd[1]);
  int last = 0, got = 0;
  while (last < 40 && read(pipefd[0], &got, sizeof got) == sizeof got) last = got;
  // The kill comes at whatever point the child has reached. Numbers it had written before dying
  // are still in the pipe, and the second loop drains them so that `last` is the highest one
  // reported.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  while (read(pipefd[0], &got, sizeof got) == sizeof got) last = got;
  close(pipefd[0]);
  // Fails if the child ended by itself, for example because a store was refused, as it then has an
  // exit code and no signal.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 40);

  History h(file);
  ASSERT_TRUE(h.Ok()) << h.Message();
  auto all = h.Trainings("Kill");
  // More than `last` is allowed: the child may die after a commit but before writing its number,
  // so with 57 reported the file may hold 58.
  ASSERT_GE(static_cast<int>(all.size()), last);
  std::set<int> seen;
  for (const TrainingRecord& t : all) {
    seen.insert(t.hostValue2);
    // A transaction applied only in part would show up as props that do not belong to the
    // training's number.
    EXPECT_EQ(t.props, std::string(2000, static_cast<char>('a' + t.hostValue2 % 26)));
    EXPECT_EQ(t.levelStop, 1 + t.hostValue2 % 16);
  }
  for (int i = 1; i <= last; ++i) EXPECT_TRUE(seen.count(i)) << "training " << i << " lost";
}

TEST(PatientName, FoldsPolishCaseAndSpacing) {
  struct {
    const char* typed;
    const char* tidy;
    const char* folded;
  } cases[] = {
      {"Zofia Łęcka", "Zofia Łęcka", "zofia łęcka"},
      {"  zofia   ŁĘCKA\t", "zofia ŁĘCKA", "zofia łęcka"},
      {"ŻÓŁW ŚĆŹŃĄ", "ŻÓŁW ŚĆŹŃĄ", "żółw śćźńą"},
      {"Lecka", "Lecka", "lecka"},  // the letters stay what they are: not "łęcka"
      {"Ürsula Ö", "Ürsula Ö", "ürsula ö"},
      {"   ", "", ""},
      {"Ewa\xC2\xA0Nowak", "Ewa Nowak", "ewa nowak"},  // a no-break space is a space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Tidying trims the ends and turns each run of spaces or tabs into one space, but keeps the
    // case as typed.
    EXPECT_EQ(TidyPatientName(c.typed), c.tidy);
    // Folding is given the raw name and not the tidied one, so it has to do the spacing itself as
    // well as the lower case.
    EXPECT_EQ(FoldPatientName(c.typed), c.folded);
  }
}

TEST(History, OnePatientHoweverTheNameIsTyped) {
  ScratchFolder dir;
  History h(dir / "h.sqlite");
  ASSERT_TRUE(h.Ok()) << h.Message();
  ASSERT_NE(h.Store(CopyResults(Results(1, 5, 10, 1, 2), "Zofia Łęcka")), 0);
  ASSERT_NE(h.Store(CopyResults(Results(2, 5, 10, 1, 2), "  zofia  łęcka ")), 0);
  // The plain L makes this another patient, so the three trainings belong to two people.
  ASSERT_NE(h.Store(CopyResults(Results(3, 5, 10, 1, 2), "Zofia Lecka")), 0);
  EXPECT_EQ(h.Trainings("ZOFIA ŁĘCKA").size(), 2u);
  EXPECT_EQ(h.PatientName("zofia łęcka"), "Zofia Łęcka");  // as first written
  EXPECT_EQ(h.PatientName("Nobody"), "");
  // Latest first again: the last training stored is of day 3 and the other patient's latest is of
  // day 2.
  EXPECT_EQ(h.Patients(), (std::vector<std::string>{"Zofia Lecka", "Zofia Łęcka"}));
  // The second of these was stored under a lower-case name with extra spaces, yet it comes back
  // with the patient's first spelling.
  for (const TrainingRecord& t : h.Trainings("zofia łęcka")) EXPECT_EQ(t.patient, "Zofia Łęcka");
  // A name of spaces only belongs to nobody, and 0 is the number that says so.
  EXPECT_EQ(h.PatientNumber("  "), 0);
}

TEST(History, RenameMergesOnlyWhenAllowed) {
  ScratchFolder dir;
  History h(dir / "h.sqlite");
  ASSERT_NE(h.Store(CopyResults(Results(1, 5, 10, 1, 2), "Jan Kowalsky")), 0);
  ASSERT_NE(h.Store(CopyResults(Results(2, 5, 10, 1, 2), "Jan Kowalski")), 0);
  ASSERT_NE(h.Store(CopyResults(Results(3, 5, 10, 1, 2), "Ewa")), 0);
  // Remembered to show, after the merge, that the patient merged into keeps its number.
  const std::int32_t kept = h.PatientNumber("Jan Kowalski");

  EXPECT_EQ(h.RenamePatient("ewa", "EWA Nowak", false), RenameOutcome::Renamed);
  EXPECT_EQ(h.PatientName("ewa nowak"), "EWA Nowak");
  // The new name folds to the same patient as the old one, so this is no merge and needs no
  // permission.
  EXPECT_EQ(h.RenamePatient("EWA NOWAK", "Ewa Nowak", false), RenameOutcome::Renamed);  // only the spelling
  EXPECT_EQ(h.PatientName("ewa nowak"), "Ewa Nowak");
  EXPECT_TRUE(h.Trainings("Ewa").empty());
  EXPECT_EQ(h.Trainings("Ewa Nowak").size(), 1u);

  // The target is recognised although it is typed in lower case. With merging not allowed the call
  // only says what would happen, and the next check shows that nothing was moved.
  EXPECT_EQ(h.RenamePatient("Jan Kowalsky", "jan kowalski", false), RenameOutcome::WouldMerge);
  EXPECT_EQ(h.Trainings("Jan Kowalsky").size(), 1u);
  EXPECT_EQ(h.RenamePatient("Jan Kowalsky", "jan kowalski", true), RenameOutcome::Merged);
  EXPECT_TRUE(h.Trainings("Jan Kowalsky").empty());
  ASSERT_EQ(h.Trainings("Jan Kowalski").size(), 2u);
  // The merged trainings take the spelling the target already had, not the lower-case one passed
  // to RenamePatient.
  EXPECT_EQ(h.Trainings("Jan Kowalski")[0].patient, "Jan Kowalski");
  EXPECT_EQ(h.PatientNumber("jan kowalski"), kept);
  // The patient merged away is gone and does not remain as a name without trainings.
  EXPECT_EQ(h.PatientName("Jan Kowalsky"), "");

  EXPECT_EQ(h.RenamePatient("Nobody", "X", true), RenameOutcome::NoSuchPatient);
  EXPECT_EQ(h.RenamePatient("Jan Kowalski", "  ", true), RenameOutcome::EmptyName);
}

TEST(History, ADeletedTrainingIsKeptAsideAndComesBack) {
  ScratchFolder dir;
  const std::string file = dir / "h.sqlite";
  std::int64_t mistaken = 0;
  {
    History h(file);
    ASSERT_NE(h.Store(CopyResults(Results(1, 5, 10, 1, 2), "Ola")), 0);
    mistaken = h.Store(CopyResults(Results(2, 1, 10, 2, 1), "Ola"));
    ASSERT_TRUE(h.DeleteTraining(mistaken));
    EXPECT_FALSE(h.DeleteTraining(mistaken));  // once
    EXPECT_FALSE(h.DeleteTraining(999));
    ASSERT_EQ(h.Trainings("Ola").size(), 1u);
    EXPECT_NE(h.Trainings("Ola")[0].id, mistaken);
  }
  // Opened after the block has closed the writer, so the deletion is read from the file. This
  // reader stays open while `w` writes below, which works only if it holds no lock between its
  // calls.
  History h(file, History::Mode::ReadOnly);
  ASSERT_EQ(h.DeletedTrainings().size(), 1u);
  EXPECT_EQ(h.DeletedTrainings()[0].id, mistaken);
  EXPECT_EQ(h.DeletedTrainings()[0].hostValue2, 2);
  History w(file);
  EXPECT_FALSE(w.UndeleteTraining(1));  // never deleted
  // The training returns to the patient's list and leaves the deleted ones, so it is never in
  // both.
  ASSERT_TRUE(w.UndeleteTraining(mistaken));
  EXPECT_EQ(w.Trainings("Ola").size(), 2u);
  EXPECT_TRUE(w.DeletedTrainings().empty());
}

// A history written before patients were folded: its patients merge by folded name, its
// trainings keep their numbers and fields, and a reader upgrades only a copy in memory.
TEST(History, AVersionOneFileIsUpgraded) {
  ScratchFolder dir;
  const std::string file = dir / "v1.sqlite";
  // The old tables are written out in full, since the present code no longer makes them. NOCASE
  // folds only ASCII letters, so patients 3 and 5 could both exist under the UNIQUE rule although
  // they are one person. Training 10 belongs to 5 and training 11 to 3, so the upgrade has to join
  // them. The application id must equal History::kApplicationId, or the file would be taken for
  // another program's.
  Exec(file,
       "CREATE TABLE patient(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE);"
       "CREATE TABLE training(id INTEGER PRIMARY KEY, patient_id INTEGER NOT NULL REFERENCES patient(id),"
       " stored_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')), start_datetime REAL NOT NULL,"
       " work_time REAL NOT NULL, pause_time REAL NOT NULL, host_value1 INTEGER NOT NULL, host_value2 INTEGER NOT NULL,"
       " level_start INTEGER NOT NULL, level_stop INTEGER NOT NULL, correct INTEGER NOT NULL,"
       " incorrect INTEGER NOT NULL, total INTEGER NOT NULL, time_exp INTEGER NOT NULL, pauses INTEGER NOT NULL,"
       " sound_presentations INTEGER NOT NULL, corrections INTEGER NOT NULL, score REAL NOT NULL,"
       " min_reaction REAL NOT NULL, max_reaction REAL NOT NULL, avg_reaction REAL NOT NULL, script BLOB NOT NULL,"
       " props BLOB NOT NULL, percent REAL NOT NULL, usr_break INTEGER NOT NULL);"
       "CREATE INDEX training_by_patient ON training(patient_id, start_datetime);"
       "INSERT INTO patient VALUES (3, 'Zofia Łęcka'), (5, 'ZOFIA ŁĘCKA'), (8, 'Jan');"
       "INSERT INTO training VALUES (10, 5, '2026-12-01T10:00:00Z', 46000.5, 0.01, 0.001, 7, 1, 2, 4, 8, 2, 10, 1,"
       " 0, 3, 0, 60, 2, 9, 4.5, x'', x'4b616c6d697261', 99, 0);"
       "INSERT INTO training VALUES (11, 3, '2026-12-02T10:00:00Z', 46001.5, 0.01, 0.001, 7, 2, 4, 5, 5, 5, 10, 0,"
       " 0, 0, 0, 0, 1, 7, 3, x'', x'', 0, 1);"
       "INSERT INTO training VALUES (12, 8, '2026-12-03T10:00:00Z', 46002.5, 0.01, 0.001, 8, 3, 1, 1, 1, 0, 1, 0,"
       " 0, 0, 0, 100, 1, 1, 1, x'', x'', 0, 0);"
       "PRAGMA application_id = 1263291720; PRAGMA user_version = 1;");
  const std::string before = ReadBytes(file);
  {
    History reader(file, History::Mode::ReadOnly);
    ASSERT_TRUE(reader.Ok()) << reader.Message();
    // The reader already sees both patients as one, although the file is still in the old form, as
    // the next comparison shows.
    EXPECT_EQ(reader.Trainings("zofia łęcka").size(), 2u);
  }
  EXPECT_EQ(ReadBytes(file), before);

  History h(file);
  ASSERT_TRUE(h.Ok()) << h.Message();
  auto zofia = h.Trainings("Zofia Łęcka");
  ASSERT_EQ(zofia.size(), 2u);
  EXPECT_EQ(zofia[0].id, 10);
  // This training was under patient 5, spelled in capitals. After the merge it shows the spelling
  // of patient 3, whose number is the one that stays.
  EXPECT_EQ(zofia[0].patient, "Zofia Łęcka");
  EXPECT_EQ(zofia[0].levelStop, 4);
  EXPECT_EQ(zofia[0].props, "Kalmira");
  EXPECT_FLOAT_EQ(zofia[0].avgReaction, 4.5f);
  // The old table has no such column, so trainings from it count as not simulated.
  EXPECT_FALSE(zofia[0].simulated);
  EXPECT_EQ(zofia[1].id, 11);
  EXPECT_EQ(zofia[1].usrBreak, 1);
  EXPECT_EQ(h.PatientNumber("zofia łęcka"), 3);
  EXPECT_EQ(h.PatientNumber("jan"), 8);
  EXPECT_EQ(h.Trainings().size(), 3u);
  ASSERT_NE(h.Store(CopyResults(Results(9, 1, 1, 1, 1), "Nowy")), 0);
  // Three upgraded trainings and the new one make four, read from the file by a separate history.
  History again(file, History::Mode::ReadOnly);
  EXPECT_EQ(again.Trainings().size(), 4u);
}


// Hosts started together on a file that does not exist yet: each one must see either no
// schema or all of it, and store its training.
TEST(History, HostsStartingTogetherOnANewFileAllStore) {
  constexpr int kHosts = 8, kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchFolder dir;
    // The path is new in each round and nothing opens it before the fork, so making the schema is
    // part of the race.
    const std::string file = dir / "h.sqlite";
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> hosts;
    for (int i = 0; i < kHosts; ++i) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // The read below ends only when every copy of the write end is closed, and each child
        // inherits one. A child that kept its own would wait for itself forever.
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) != 0) _exit(5);  // all start when the pipe closes
        // A long wait for the lock: on a loaded machine eight commits in a row may take a
        // while, and the race, not the timeout, is what is tested here.
        History h(file, History::Mode::ReadWrite, 30000);
        if (!h.Ok()) {
          // The message goes straight to stderr, because the child leaves through _exit and the
          // parent sees only its exit code.
          std::fprintf(stderr, "host %d: %s\n", i, h.Message().c_str());
          _exit(2);
        }
        TrainingRecord t = CopyResults(Results(1 + i, 3, 4, 1, 2), "Host " + std::to_string(i));
        // _exit skips the destructors, so the child does not run the one of `dir`, which belongs
        // to the parent. The code tells what failed: 2 for opening, 3 for storing, 5 for the
        // starting signal.
        _exit(h.Store(t) != 0 ? 0 : 3);
      }
      hosts.push_back(pid);
    }
    close(go[0]);
    // This is the start: the parent holds the last write end, and closing it lets the waiting
    // children go on together.
    close(go[1]);
    for (pid_t pid : hosts) {
      int status = 0;
      waitpid(pid, &status, 0);
      // The number printed is the raw wait status, not the exit code: on Linux an exit with 3
      // shows as 768.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    History h(file, History::Mode::ReadOnly);
    ASSERT_TRUE(h.Ok()) << h.Message();
    EXPECT_EQ(h.Trainings().size(), static_cast<std::size_t>(kHosts));
  }
}


// A host killed inside a store leaves a hot journal: the next reader rolls it back and reads
// what was committed, and the file is a good history again.
TEST(History, AReaderRecoversTheJournalOfAHostKilledInsideItsTransaction) {
  ScratchFolder dir;
  const std::string file = dir / "h.sqlite";
  {
    History h(file);
    ASSERT_NE(h.Store(CopyResults(Results(1, 3, 4, 1, 2), "Ewa")), 0);
    ASSERT_NE(h.Store(CopyResults(Results(2, 4, 4, 2, 3), "Ewa")), 0);
  }
  const auto committedSize = std::filesystem::file_size(file);
  ASSERT_TRUE(testing::KillAWriterInsideItsTransaction(file));
  // A larger file means that pages of the unfinished transaction have reached it, so a reader that
  // ignored the journal would not find the committed state.
  ASSERT_GT(std::filesystem::file_size(file), committedSize) << "the killed writer changed the file itself";

  // Rolling back changes the file, so even a history opened for reading must manage it. The
  // journal being gone further down shows that it was done.
  History r(file, History::Mode::ReadOnly);
  ASSERT_TRUE(r.Ok()) << r.Message();
  auto all = r.Trainings();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].hostValue2, 2);
  EXPECT_EQ(r.Patients(), std::vector<std::string>{"Ewa"});
  EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
  History w(file);
  ASSERT_TRUE(w.Ok()) << w.Message();
  EXPECT_NE(w.Store(CopyResults(Results(3, 4, 4, 3, 4), "Ewa")), 0);
}


// A full disk: the message is Polish and names the error that happened, not what the
// rollback after it said; what was stored stays, and the next training is stored once there
// is room again.
TEST(History, AFullDiskIsReportedWithItsOwnError) {
  ScratchFolder dir;
  // The body makes no checks of its own. It writes one line per step into a text, and the checks
  // are made on that text afterwards, when there is one.
  auto report = testing::OnASmallDisk(dir.path(), 256, [&] {
    std::string out;
    {
      // Room for some pages but not the schema: SQLite has rolled back by itself when the
      // error comes, and a ROLLBACK after it only says that there is no transaction.
      testing::FillDisk(dir.path(), 12 * 1024);
      History fresh(dir / "new.sqlite");
      out += "new " + std::to_string(fresh.Ok()) + " " + fresh.Message() + "\n";
      std::filesystem::remove(dir / "filler");
    }
    History h(dir / "h.sqlite");
    // Stored while there is still room, so that the disk fills under a history that is already
    // open and in use.
    out += "first " + std::to_string(h.Store(CopyResults(Results(1, 3, 4, 1, 2), "Ewa")) != 0) + "\n";
    testing::FillDisk(dir.path());
    ResultsKeeper keeper(&h);
    keeper.SetPatient("Ewa");
    TRN_RESULTS r = Results(2, 4, 4, 1, 2);
    r.Props = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
    ResultsKeeper::Callback()(&r);
    // The id is 0 for a training that did not reach the file, so this line must begin with "full
    // 0".
    out += "full " + std::to_string(keeper.Received().back().id) + " " + keeper.TakeProblem() + "\n";
    out += "kept " + std::to_string(h.Trainings().size()) + "\n";
    // Gives the room back, so the next store can succeed through the same history.
    std::filesystem::remove(dir / "filler");
    out += "later " + std::to_string(h.Store(CopyResults(Results(3, 4, 4, 1, 2), "Ewa")) != 0) + "\n";
    return out;
  });
  if (!report) GTEST_SKIP() << "no mount namespace on this machine";
  const std::string& out = *report;
  EXPECT_NE(out.find("new 0 Historia wyników " + dir / "new.sqlite" + ": "), std::string::npos) << out;
  EXPECT_NE(out.find("first 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("full 0 Historia wyników " + dir / "h.sqlite" +
                     ": błąd zapisu (database or disk is full); ten trening nie został zapisany.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("kept 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("later 1\n"), std::string::npos) << out;
  // One line for each of the five steps, so none of the messages may contain a line break.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << out;
  EXPECT_EQ(out.find("rollback"), std::string::npos) << out;
  // SQLite's own text stands in brackets, once in the "new" line and once in the "full" line. A
  // third bracket would mean that a second error had been added.
  EXPECT_EQ(std::count(out.begin(), out.end(), '('), 2) << "one error each: " << out;
  // Only the first line is searched, since the "full" line holds the same words and would hide a
  // wrong message from the opening.
  const std::string fresh = out.substr(0, out.find('\n'));
  EXPECT_NE(fresh.find("(database or disk is full)"), std::string::npos) << fresh;
}

}  // namespace
}  // namespace kalmira::host

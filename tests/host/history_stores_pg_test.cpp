// The same history behaviour from both stores: the SQLite file and the PostgreSQL server.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

#include "host/history.h"
#include "host/history_pg.h"
#include "host/history_store.h"
#include "host/results_keeper.h"
#include "host_test_support.h"
#include "pg_support.h"

namespace kalmira::host {
namespace {

using testing::PgServer;
using testing::Results;
using testing::ScratchFolder;

class Stores : public ::testing::TestWithParam<const char*> {
 protected:
  bool Server() const { return std::string(GetParam()) == "postgresql"; }
  void SetUp() override {
    if (Server()) {
      ASSERT_TRUE(PgServer::Shared().Ok()) << PgServer::Shared().Error();
      where_ = PgServer::Shared().NewDatabase();
      ASSERT_FALSE(where_.empty()) << PgServer::Shared().Error();
    } else {
      where_ = dir_ / "history.sqlite";
    }
  }
  std::unique_ptr<HistoryStore> Open(HistoryStore::Mode mode = HistoryStore::Mode::ReadWrite) {
    // The server store itself, without a spool: what it does, not what the spool hides.
    if (Server()) return std::make_unique<PgHistory>(where_, mode);
    return std::make_unique<History>(where_, mode);
  }
  // Sets the stored schema version, as a newer host would have left it.
  void SetSchemaVersion(int v) {
    if (Server()) {
      PgServer::Shared().Query(where_, "UPDATE kalmira_meta SET value = '" + std::to_string(v) + "' WHERE key = 'user_version'");
    } else {
      sqlite3* db = nullptr;
      sqlite3_open(where_.c_str(), &db);
      sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(v)).c_str(), nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
  }
  ScratchFolder dir_;
  std::string where_;
};

TEST_P(Stores, KeepEveryFieldInOrderWithPatientsByFoldedName) {
  std::int64_t id = 0;
  std::string uid;
  {
    auto h = Open();
    ASSERT_TRUE(h->Ok()) << h->Message();
    char props[] = "KalmiraEPoziom=3; KalmiraLNazwa=\xB9\xEA; KalmiraRBPrzymiotnikiRzeczowniki=1; ";
    TRN_RESULTS r = Results(5, 8, 10, 2, 4, props);
    r.Script = "skrypt\t\x01";
    r.UsrBreak = 1;
    r.Score = -55.5555f;
    r.WorkTime = 1234.5 * kOneSecond;
    ResultsKeeper keeper(h.get());
    keeper.SetPatient("Zofia Łęcka");
    ResultsKeeper::Callback()(&r);
    ASSERT_EQ(keeper.Received().size(), 1u);
    id = keeper.Received()[0].id;
    uid = keeper.Received()[0].uid;
    ASSERT_GT(id, 0) << keeper.TakeProblem();
    // An earlier training of the same patient typed differently, and another patient.
    ASSERT_GT(h->Store(CopyResults(Results(1, 3, 10, 1, 1), "  zofia   ŁĘCKA ")), 0) << h->Message();
    ASSERT_GT(h->Store(CopyResults(Results(3, 6, 10, 1, 2), "Jan")), 0) << h->Message();
    TrainingRecord sim = CopyResults(Results(4, 6, 10, 1, 2), "Jan");
    sim.simulated = true;
    ASSERT_GT(h->Store(sim), 0);
  }
  auto h = Open(HistoryStore::Mode::ReadOnly);
  ASSERT_TRUE(h->Ok()) << h->Message();
  auto zofia = h->Trainings("ZOFIA łęcka");
  ASSERT_EQ(zofia.size(), 2u);
  EXPECT_EQ(zofia[0].hostValue2, 1) << "ordered by start";
  TrainingRecord expected = CopyResults(Results(5, 8, 10, 2, 4, nullptr), "Zofia Łęcka");
  expected.id = id;
  expected.uid = uid;
  expected.props = "KalmiraEPoziom=3; KalmiraLNazwa=\xB9\xEA; KalmiraRBPrzymiotnikiRzeczowniki=1; ";
  expected.script = "skrypt\t\x01";
  expected.usrBreak = 1;
  expected.score = -55.5555f;
  expected.workTime = 1234.5 * kOneSecond;
  EXPECT_EQ(zofia[1], expected);
  EXPECT_EQ(zofia[0].patient, "Zofia Łęcka") << "one patient, named as first written";
  EXPECT_EQ(h->Trainings().size(), 3u);
  EXPECT_EQ(h->Trainings({}, true).size(), 4u);
  EXPECT_EQ(h->Patients(), (std::vector<std::string>{"Zofia Łęcka", "Jan"}));
  EXPECT_EQ(h->PatientName("zofia łęcka"), "Zofia Łęcka");
  EXPECT_EQ(h->PatientName("Nikt"), "");
}

TEST_P(Stores, OneCopyPerUidAndStableNumbers) {
  auto h = Open();
  ASSERT_TRUE(h->Ok()) << h->Message();
  TrainingRecord t = CopyResults(Results(2, 5, 10, 1, 2), "Ola");
  t.uid = NewTrainingUid();
  const std::int64_t first = h->Store(t);
  ASSERT_GT(first, 0) << h->Message();
  t.correct = 9;  // a copy sent again is the same training, whatever it says now
  EXPECT_EQ(h->Store(t), first);
  ASSERT_EQ(h->Trainings("Ola").size(), 1u);
  EXPECT_EQ(h->Trainings("Ola")[0].correct, 5);
  t.uid = NewTrainingUid();
  EXPECT_GT(h->Store(t), first);
  const std::int32_t n = h->PatientNumber("Ola");
  EXPECT_GT(n, 0);
  EXPECT_EQ(h->PatientNumber(" ola "), n);
  EXPECT_NE(h->PatientNumber("Ala"), n);
  EXPECT_EQ(h->PatientNumber("   "), 0);
}

TEST_P(Stores, RenameMergeDeleteAndUndelete) {
  auto h = Open();
  ASSERT_TRUE(h->Ok()) << h->Message();
  const std::int64_t a = h->Store(CopyResults(Results(1, 5, 10, 1, 2), "Ola"));
  h->Store(CopyResults(Results(2, 5, 10, 1, 2), "Ala"));
  EXPECT_EQ(h->RenamePatient("ola", "Aleksandra", false), RenameOutcome::Renamed);
  EXPECT_EQ(h->RenamePatient("Aleksandra", "ALA", false), RenameOutcome::WouldMerge);
  EXPECT_EQ(h->Trainings("Aleksandra").size(), 1u);
  EXPECT_EQ(h->RenamePatient("Aleksandra", "ALA", true), RenameOutcome::Merged);
  EXPECT_EQ(h->Trainings("Ala").size(), 2u);
  EXPECT_EQ(h->RenamePatient("Nikt", "Ktoś", false), RenameOutcome::NoSuchPatient);
  EXPECT_EQ(h->RenamePatient("Ala", "  ", false), RenameOutcome::EmptyName);

  EXPECT_TRUE(h->DeleteTraining(a));
  EXPECT_FALSE(h->DeleteTraining(a));
  EXPECT_EQ(h->Trainings("Ala").size(), 1u);
  ASSERT_EQ(h->DeletedTrainings().size(), 1u);
  EXPECT_EQ(h->DeletedTrainings()[0].id, a);
  EXPECT_TRUE(h->UndeleteTraining(a));
  EXPECT_FALSE(h->UndeleteTraining(a));
  EXPECT_EQ(h->Trainings("Ala").size(), 2u);
}

// A reader of a store nothing was written to creates nothing; a store a newer host wrote is
// refused and left as it is.
TEST_P(Stores, EmptyAndNewerStoresAreReportedAndLeftAlone) {
  {
    auto reader = Open(HistoryStore::Mode::ReadOnly);
    EXPECT_FALSE(reader->Ok());
    EXPECT_EQ(reader->Fault(), HistoryFault::CannotOpen) << reader->Message();
  }
  {
    auto h = Open();
    ASSERT_TRUE(h->Ok()) << h->Message();
    ASSERT_GT(h->Store(CopyResults(Results(1, 5, 10, 1, 2), "Ola")), 0);
  }
  SetSchemaVersion(History::kSchemaVersion + 1);
  for (auto mode : {HistoryStore::Mode::ReadWrite, HistoryStore::Mode::ReadOnly}) {
    auto h = Open(mode);
    EXPECT_FALSE(h->Ok());
    EXPECT_EQ(h->Fault(), HistoryFault::NewerSchema);
    EXPECT_NE(h->Message().find("nowsza wersja kalmira-host"), std::string::npos) << h->Message();
  }
  SetSchemaVersion(History::kSchemaVersion);
  auto h = Open(HistoryStore::Mode::ReadOnly);
  ASSERT_TRUE(h->Ok()) << h->Message();
  EXPECT_EQ(h->Trainings().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothStores, Stores, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kalmira::host

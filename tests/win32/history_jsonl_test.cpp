// The Windows host's JSON-lines history: renaming and merging patients, setting a training
// aside and back, all as lines appended after the trainings, so a restarted host (or one
// reading the file later) sees the same patients and trainings, and the file only grows.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "host/history.h"
#include "platform/temp_folder.h"
#include "text/datetime.h"

namespace kalmira::host {
namespace {

using kalmira::testing::TempFolder;

TrainingRecord Training(int day, const char* patient) {
  TRN_RESULTS r;
  std::memset(&r, 0, sizeof r);
  r.StartDateTime = EncodeDate(2026, 12, day) + EncodeTime(9, 30, 0, 0);
  r.HostValue2 = day;
  r.Correct = 5;
  r.Total = 10;
  r.Props = "KalmiraEPoziom=3; ";
  return CopyResults(r, patient);
}

std::string Bytes(const std::string& path) {
  std::ifstream in(TempFolder::P(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(JsonLinesHistory, RenamesAndMergesLastAcrossRestarts) {
  TempFolder tmp;
  const std::string file = tmp / "h.jsonl";
  std::int32_t kept = 0;
  {
    History h(file);
    ASSERT_TRUE(h.Ok()) << h.Message();
    ASSERT_NE(h.Store(Training(1, "Jan Kowalsky")), 0);
    ASSERT_NE(h.Store(Training(2, "Jan Kowalski")), 0);
    ASSERT_NE(h.Store(Training(3, "Ewa")), 0);
    kept = h.PatientNumber("Jan Kowalski");
    EXPECT_EQ(h.RenamePatient("ewa", "EWA Nowak", false), RenameOutcome::Renamed);
    EXPECT_EQ(h.RenamePatient("EWA NOWAK", "Ewa Nowak", false), RenameOutcome::Renamed);  // only the spelling
    EXPECT_EQ(h.RenamePatient("Jan Kowalsky", "jan kowalski", false), RenameOutcome::WouldMerge);
    EXPECT_EQ(h.Trainings("Jan Kowalsky").size(), 1u);
    EXPECT_EQ(h.RenamePatient("Jan Kowalsky", "jan kowalski", true), RenameOutcome::Merged);
    EXPECT_EQ(h.RenamePatient("Nobody", "X", true), RenameOutcome::NoSuchPatient);
    EXPECT_EQ(h.RenamePatient("Jan Kowalski", "  ", true), RenameOutcome::EmptyName);
  }
  for (History::Mode mode : {History::Mode::ReadOnly, History::Mode::ReadWrite}) {
    History h(file, mode);
    ASSERT_TRUE(h.Ok()) << h.Message();
    EXPECT_EQ(h.Message(), "");  // the change lines are read, not skipped
    EXPECT_TRUE(h.Trainings("Ewa").empty());
    ASSERT_EQ(h.Trainings("ewa nowak").size(), 1u);
    EXPECT_EQ(h.Trainings("ewa nowak")[0].patient, "Ewa Nowak");
    EXPECT_TRUE(h.Trainings("Jan Kowalsky").empty());
    ASSERT_EQ(h.Trainings("Jan Kowalski").size(), 2u);
    EXPECT_EQ(h.Trainings("Jan Kowalski")[0].hostValue2, 1);
    EXPECT_EQ(h.PatientNumber("jan kowalski"), kept);
    EXPECT_EQ(h.Patients(), (std::vector<std::string>{"Ewa Nowak", "Jan Kowalski"}));
  }
  // The merged-away name is free again.
  History h(file);
  ASSERT_NE(h.Store(Training(4, "Jan Kowalsky")), 0);
  EXPECT_EQ(h.Trainings("Jan Kowalsky").size(), 1u);
  EXPECT_EQ(h.Trainings("Jan Kowalski").size(), 2u);
}

TEST(JsonLinesHistory, ADeletedTrainingIsKeptAsideAndComesBack) {
  TempFolder tmp;
  const std::string file = tmp / "h.jsonl";
  std::int64_t mistaken = 0;
  std::string before;
  {
    History h(file);
    ASSERT_NE(h.Store(Training(1, "Ola")), 0);
    mistaken = h.Store(Training(2, "Ola"));
    before = Bytes(file);
    ASSERT_TRUE(h.DeleteTraining(mistaken));
    EXPECT_FALSE(h.DeleteTraining(mistaken));  // once
    EXPECT_FALSE(h.DeleteTraining(999));
    EXPECT_FALSE(h.UndeleteTraining(1));  // never deleted
    ASSERT_EQ(h.Trainings("Ola").size(), 1u);
  }
  // Nothing written before was changed: the file only grew.
  EXPECT_EQ(Bytes(file).substr(0, before.size()), before);
  {
    History h(file, History::Mode::ReadOnly);
    ASSERT_EQ(h.DeletedTrainings().size(), 1u);
    EXPECT_EQ(h.DeletedTrainings()[0].id, mistaken);
    EXPECT_EQ(h.DeletedTrainings()[0].hostValue2, 2);
    EXPECT_EQ(h.Trainings("Ola").size(), 1u);
    EXPECT_FALSE(h.UndeleteTraining(mistaken));  // a reader changes nothing
  }
  {
    History w(file);
    ASSERT_TRUE(w.UndeleteTraining(mistaken));
    EXPECT_FALSE(w.UndeleteTraining(mistaken));
  }
  History h(file, History::Mode::ReadOnly);
  EXPECT_EQ(h.Trainings("Ola").size(), 2u);
  EXPECT_TRUE(h.DeletedTrainings().empty());
  // A training's number stays its place among the trainings, whatever lines follow.
  History w(file);
  EXPECT_EQ(w.Store(Training(3, "Ola")), 3);
}

}  // namespace
}  // namespace kalmira::host

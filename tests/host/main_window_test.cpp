#include "host/main_window.h"

#include <gtest/gtest.h>

#include "driver/test_driver.h"
#include "host/trace.h"
#include "host_test_support.h"

namespace kalmira::host {
namespace {

// What scripts driving the host wait on: labels' texts as they appear, named controls with
// their place on the screen, windows coming and going.
TEST(ScreenTrace, ReportsWhatAppearsOnce) {
  TestDriver d;
  std::vector<std::string> lines;
  ScreenTrace trace(true, [&](const std::string& l) { lines.push_back(l); });
  auto* f = new TForm(&d.App());
  f->SetBorderStyle(bsNone);
  f->SetBounds(100, 50, 300, 200);
  f->SetCaption("Exercise");
  auto* banner = new TLabel(f);
  banner->SetParent(f);
  banner->SetName("Banner");
  banner->SetAutoSize(false);
  banner->SetBounds(10, 20, 80, 16);
  banner->SetCaption("DOBRZE");
  banner->Hide();
  auto* button = new TButton(f);
  button->SetParent(f);
  button->SetName("PDobrze");
  button->SetBounds(30, 40, 60, 25);
  button->SetCaption("DOBRZE");
  f->Show();
  trace.Presented(*f);
  EXPECT_EQ(lines, (std::vector<std::string>{"form Exercise", "control PDobrze 130 90 60 25"}));
  lines.clear();
  trace.Presented(*f);
  EXPECT_TRUE(lines.empty());
  banner->Show();
  button->Hide();
  trace.Presented(*f);
  EXPECT_EQ(lines, (std::vector<std::string>{"text DOBRZE", "control Banner 110 70 80 16"}));
  lines.clear();
  button->Show();  // shown again: reported again
  trace.Presented(*f);
  EXPECT_EQ(lines, (std::vector<std::string>{"control PDobrze 130 90 60 25"}));
  lines.clear();
  trace.FormGone(*f);
  EXPECT_EQ(lines, (std::vector<std::string>{"closed Exercise"}));
  delete f;
}

TEST(HostWindow, ShowsThePatientsTrainingsAndTakesAnEarlierPatient) {
  TestDriver d;
  auto* w = new THostWindow(&d.App());
  w->SetPatients({"Anna", "Jan"});
  int changes = 0;
  w->OnPatientChanged = [&] { ++changes; };
  int starts = 0;
  w->OnStart = [&] { ++starts; };
  w->Show();
  // Choosing from the list fills the patient field.
  d.Focus(w->EarlierPatients());
  d.PressKey(VK_DOWN);
  d.PressKey(VK_DOWN);
  EXPECT_EQ(w->Patient(), "Jan");
  EXPECT_GT(changes, 0);
  d.Type(w->PatientEdit(), "  Zofia \xA3. ");  // "Zofia Ł." in the window's code page
  EXPECT_EQ(w->Patient(), "Zofia Ł.");
  // Enter starts, as the default button.
  d.PressKey(VK_RETURN);
  EXPECT_EQ(starts, 1);
  w->SetStartEnabled(false);
  d.Click(w->StartButton());
  EXPECT_EQ(starts, 1);

  std::vector<TrainingRecord> t = {CopyResults(testing::Results(1, 6, 10, 1, 2), "Jan"),
                                   CopyResults(testing::Results(2, 9, 10, 2, 3), "Jan")};
  w->ShowTrainings("Jan", t);
  ASSERT_EQ(w->TrainingList()->Lines().size(), 3u);
  EXPECT_EQ(w->TrainingList()->Lines()[2].rfind("2026-12-02 09:30", 0), 0u);
  EXPECT_EQ(w->Progress()->Points().size(), 2u);
  w->ShowTrainings("Nowy", {});
  EXPECT_EQ(w->TrainingList()->Lines().back(), "(brak treningów)");
  delete w;
}

// Resized or maximised, the table and the plot take the room; the settings page keeps the
// module's size, and nothing overlaps at the smallest size.
TEST(HostWindow, GrowsWithItsWindow) {
  TestDriver d;
  auto* w = new THostWindow(&d.App());
  w->Show();
  struct {
    int width, height;
  } sizes[] = {{THostWindow::kClientWidth, THostWindow::kClientHeight}, {1400, 900}, {1912, 1040}};
  int lastTable = 0, lastPlot = 0;
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    w->SetClientWidth(s.width);
    w->SetClientHeight(s.height);
    EXPECT_EQ(w->SettingsArea()->Width(), THostWindow::kPanelWidth);
    EXPECT_EQ(w->SettingsArea()->Height(), THostWindow::kPanelHeight);
    EXPECT_GE(w->StartButton()->Height(), 48);
    EXPECT_GT(w->TrainingList()->Width(), lastTable);
    EXPECT_GT(w->Progress()->Width() * w->Progress()->Height(), lastPlot);
    lastTable = w->TrainingList()->Width();
    lastPlot = w->Progress()->Width() * w->Progress()->Height();
    // Inside the window, one below the other.
    EXPECT_LE(w->TrainingList()->Left() + w->TrainingList()->Width(), s.width);
    EXPECT_LE(w->TrainingList()->Top() + w->TrainingList()->Height(), s.height);
    EXPECT_LE(w->StartButton()->Top() + w->StartButton()->Height(), w->ApplyProposalButton()->Top());
    EXPECT_LE(w->SettingsArea()->Top() + w->SettingsArea()->Height(), w->StartButton()->Top());
    EXPECT_LE(w->SettingsArea()->Left() + w->SettingsArea()->Width(), w->Progress()->Left());
    EXPECT_LE(w->Progress()->Left() + w->Progress()->Width(), s.width);
    EXPECT_LE(w->DeleteButton()->Top() + w->DeleteButton()->Height(), w->TrainingList()->Top());
  }
  delete w;
}

}  // namespace
}  // namespace kalmira::host

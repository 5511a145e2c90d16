// The scenario reads the page before a training, writes the level reached and the tempo
// back into it, and takes the results' parameter text from it.
#include <gtest/gtest.h>

#include <memory>

#include "content/content_fixture.h"
#include "page_fixture.h"
#include "settings_page/param_list.h"

namespace kalmira::testing {
namespace {

const char* const kReadError = "qel_Kalmira - błąd w PropertiesFromForm().";

TEST_F(PageTest, UncheckedTrainingTimeMeansNoLimitWhateverTheField) {
  page->CkCzasTreningu->SetChecked(false);
  page->ECzasTreningu->SetText("45");
  page->CkCzasReakcji->SetChecked(true);
  CThisProperties s;
  page->ReadProperties(s);
  EXPECT_EQ(s.CzasTreningu, kNoTimeLimit);
  EXPECT_EQ(s.CzasReakcji, 30);
  EXPECT_EQ(s.SettingsText().view().substr(0, 32), "Poziom=1;CzasTreningu=1380;Mater");
}

TEST_F(PageTest, AnUnreadableNumberStopsTheNumbersThereAndIsReportedOnce) {
  struct Case {
    const char* field;
    int poziom, czasTreningu, czasReakcji, nizszy, wyzszy;  // what the record holds after
  };
  // The record starts at 9 everywhere; the page holds 2, 40, 20, 50 and 90.
  const Case cases[] = {
      {"EPoziom", 9, 9, 9, 9, 9},
      {"ECzasReakcji", 1, 40, 9, 9, 9},
      {"EPoziomWyzszy", 1, 40, 20, 50, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    page->EPoziom->SetText("2");
    page->ECzasTreningu->SetText("40");
    page->ECzasReakcji->SetText("20");
    page->CkCzasReakcji->SetChecked(true);
    page->EPoziomNizszy->SetText("50");
    page->EPoziomWyzszy->SetText("90");
    Edit(c.field)->SetText("ab");
    CThisProperties s;
    s.Poziom = s.CzasTreningu = s.CzasReakcji = s.PoziomNizszy = s.PoziomWyzszy = 9;
    s.Szybkosc = s.InformacjaNaPasku = 0;
    s.Nazywanie = false;
    const std::size_t before = d.MessageBoxes().size();
    page->ReadProperties(s);
    ASSERT_EQ(d.MessageBoxes().size(), before + 1);
    EXPECT_EQ(d.MessageBoxes().back().text.ToUtf8(), kReadError);
    EXPECT_EQ(s.Poziom, c.poziom);
    EXPECT_EQ(s.CzasTreningu, c.czasTreningu);
    EXPECT_EQ(s.CzasReakcji, c.czasReakcji);
    EXPECT_EQ(s.PoziomNizszy, c.nizszy);
    EXPECT_EQ(s.PoziomWyzszy, c.wyzszy);
    // Every box and list is still read.
    EXPECT_EQ(s.Szybkosc, 2);
    EXPECT_EQ(s.InformacjaNaPasku, 1);
    EXPECT_TRUE(s.Nazywanie);
  }
}

TEST_F(PageTest, DevicesCombineAndListsMapToTheirValues) {
  struct Case {
    bool klawiatura, panel, mysz, ekran;
    bool outKlawiatura, outPanel, outMysz, outEkran;
  };
  const Case cases[] = {
      {false, true, false, false, true, true, true, false},
      {false, false, false, true, false, false, true, true},
      {true, false, false, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    page->CkPanel->SetChecked(true);  // never none on the way
    page->CkKlawiatura->SetChecked(c.klawiatura);
    page->CkMysz->SetChecked(c.mysz);
    page->CkEkran->SetChecked(c.ekran);
    page->CkPanel->SetChecked(c.panel);
    CThisProperties s;
    page->ReadProperties(s);
    EXPECT_EQ(s.Klawiatura, c.outKlawiatura);
    EXPECT_EQ(s.PanelWejsciowy, c.outPanel);
    EXPECT_EQ(s.Mysz, c.outMysz);
    EXPECT_EQ(s.EkranDotykowy, c.outEkran);
  }
  page->CBLiczbaPowtorzen->SetItemIndex(0);
  page->CBSzybkosc->SetItemIndex(2);
  page->CBInfoPanel->SetItemIndex(2);
  CThisProperties s;
  page->ReadProperties(s);
  EXPECT_EQ(s.LiczbaPowtorzen, 2);
  EXPECT_EQ(s.Szybkosc, 3);
  EXPECT_EQ(s.InformacjaNaPasku, 2);
}

TEST_F(PageTest, MaterialFollowsTheRadioButtonsOrStays) {
  CThisProperties s;
  s.MaterialCw = 1;
  page->ReadProperties(s);
  EXPECT_EQ(s.MaterialCw, 0);
  page->RBPrzymiotnikiRzeczowniki->SetChecked(true);
  page->ReadProperties(s);
  EXPECT_EQ(s.MaterialCw, 1);
  EXPECT_TRUE(s.PytanieRzecz);
  page->RBPrzymiotnikiRzeczowniki->SetChecked(false);  // neither chosen
  s.MaterialCw = 7;
  page->ReadProperties(s);
  EXPECT_EQ(s.MaterialCw, 7);
}

TEST_F(ShownPageTest, AFieldStillBeingEditedIsCheckedBeforeItIsRead) {
  d.Type(Edit("EPoziom"), "99");  // the focus stays in the field
  CThisProperties s;
  page->ReadProperties(s);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Wartość poza zakresem: 99.\nDopuszczalny zakres to: 1 - 16."});
  EXPECT_EQ(s.Poziom, 0);
  d.Type(Edit("EPoziomWyzszy"), "70");
  page->ReadProperties(s);
  EXPECT_EQ(s.PoziomWyzszy, 70);
  EXPECT_EQ(s.PoziomNizszy, 55);  // the gap holds for what is read too
  d.PressKey(VK_TAB);  // leaving it later finds nothing wrong
  EXPECT_EQ(d.MessageBoxes().size(), 1u);
}

// ---- with the scenario ---------------------------------------------------------------

class ScenarioPageTest : public ContentTest {
 protected:
  void SetUp() override {
    d = std::make_unique<TestDriver>();  // first: the fixture's clock goes over the driver's
    ContentTest::SetUp();
    d->OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    page = new TKalmiraPanelForm(&d->App());
    s = MakeScenario();
    for (int level = 0; level < 3; ++level) {
      s->Levels[0].emplace_back();
      CCwKalmira item;
      item.Picture = IntToStr(level);
      s->Levels[0].back().AddItem(item);
    }
    page->ConnectScenario(*s);
  }
  void TearDown() override {
    s.reset();
    delete page;
    EXPECT_TRUE(d->NoFormsLeft());
    d.reset();
    ContentTest::TearDown();
  }
  std::unique_ptr<TestDriver> d;
  TKalmiraPanelForm* page = nullptr;
  std::unique_ptr<CThisScenario> s;
};

TEST_F(ScenarioPageTest, TrainingReadsThePageAndWritesTheLevelReachedBack) {
  page->EPoziom->SetText("2");
  page->UDPoziom->SetPosition(2);
  page->CBSzybkosc->SetItemIndex(0);
  s->PropertiesFromForm();
  EXPECT_EQ(s->Settings.Poziom, 1);
  ASSERT_FALSE(LogMessages().empty());
  EXPECT_EQ(LogMessages().back(),
            "Właściwości: Poziom=2;CzasTreningu=30;MaterialCw=0;Przymiotnik=1;Rzeczownik=1;PoprPrez=1;"
            "PytaniePrzym=1;PytanieRzecz=0;Nazywanie=1;Powtarzanie=0;PrezPrzym=1;PrezRzecz=1;Nadzorowany=1;"
            "Samodzielny=0;");

  s->ResetTraining();
  s->Settings.Szybkosc = 3;  // the therapist changed the tempo during the training
  ASSERT_TRUE(s->NextItem());
  CWyniki right;
  right.Correct = true;
  s->AddResult(right);
  ASSERT_TRUE(s->NextItem());  // level 2 passed: level 3
  EXPECT_EQ(page->EPoziom->Text(), "3");
  EXPECT_EQ(page->UDPoziom->Position(), 3);
  EXPECT_EQ(page->CBSzybkosc->ItemIndex(), 2);

  // The results' parameter text is the page's, and the next training starts where this one ended.
  s->SummarizeTraining();
  ASSERT_NE(s->Training.Props, nullptr);
  EXPECT_EQ(AnsiString(s->Training.Props), PageParameterText(page->Panel_Kalmira));
  EXPECT_NE(std::string(s->Training.Props).find("KalmiraEPoziom=3; "), std::string::npos);
  s->PropertiesFromForm();
  EXPECT_EQ(s->Settings.Poziom, 2);
  EXPECT_EQ(s->Settings.Szybkosc, 3);
}

TEST_F(ScenarioPageTest, AHostThatDestroysItsWindowTakesThePageWithIt) {
  auto* host = new TForm(&d->App());
  page->Panel_Kalmira->SetParent(host);
  host->Show();
  d->Type(page->EPoziom, "5");  // still being edited when the window goes
  delete host;  // the scenario was connected before

  s->Settings.Poziom = 8;
  s->PropertiesFromForm();  // nothing left to read: the record keeps what it had
  EXPECT_EQ(s->Settings.Poziom, 8);
  EXPECT_TRUE(d->MessageBoxes().empty());
  ASSERT_FALSE(LogMessages().empty());
  EXPECT_EQ(LogMessages().back().rfind("Właściwości: Poziom=9;", 0), 0u) << LogMessages().back();
  page->WriteLevelAndTempo(3, 3);
  EXPECT_EQ(page->ReactionTimeChecked(), std::nullopt) << "the window's bar falls back on the settings";
  s->SummarizeTraining();
  EXPECT_EQ(s->Training.Props, nullptr);
  page->ConnectScenario(*s);
  s->SummarizeTraining();
  EXPECT_EQ(s->Training.Props, nullptr);
  // The dialog is left with its buttons, and they still answer.
  d->Then([&] { d->Click(page->BZastosuj); });
  EXPECT_EQ(page->ShowModal(), mrOk);
}

TEST_F(ScenarioPageTest, WriteBackKeepsThePageInRange) {
  page->WriteLevelAndTempo(40, 0);  // beyond the spinner's range, no such tempo
  EXPECT_EQ(page->EPoziom->Text(), "16");
  EXPECT_EQ(page->UDPoziom->Position(), 16);
  EXPECT_EQ(page->CBSzybkosc->ItemIndex(), 1);
  page->WriteLevelAndTempo(5, 4);
  EXPECT_EQ(page->EPoziom->Text(), "5");
  EXPECT_EQ(page->CBSzybkosc->ItemIndex(), 1);
}

}  // namespace
}  // namespace kalmira::testing

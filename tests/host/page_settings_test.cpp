/*
 * Sets up a settings page by simulated clicks and typing, reads it as name=value text, and checks
 * what a newly made page shows once that text is applied. The fixture keeps one driver and one
 * live page, and NewPage replaces that page, so text must be read from the old page before the
 * call. The tests cover a round trip, a level passed apart from the text, and a text the page can
 * only partly take.
 */
#include "host/page_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "driver/test_driver.h"
#include "settings_page/kalmira_panel_form.h"

namespace kalmira::host {
namespace {

class PageSettings : public ::testing::Test {
 public:
  PageSettings() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    NewPage();
  }
  ~PageSettings() override {
    // The page goes while the driver and its application still exist, since members are destroyed
    // after this body.
    delete page;
    EXPECT_TRUE(d.NoFormsLeft());
  }
  // Deletes the old page first, so pointers got from Page or Get are dead afterwards. The
  // constructor's call deletes a null pointer, which does nothing.
  void NewPage() {
    delete page;
    page = new TKalmiraPanelForm(&d.App());
    page->Show();
  }
  // The index selects nothing: Page(1) and Page() return the same panel.
  TWinControl* Page(int = 0) { return page->Panel_Kalmira; }
  TControl* Get(int i, const char* name) { return Page(i)->FindControl(AnsiString("Kalmira") + name); }
  // The page's text without the band display, which the thresholds' checks recompute.
  std::string Settings() {
    std::string out;
    for (auto& [n, v] : ParseParameterText(PageSettingsText(Page())))
      if (n != "KalmiraEPoziomAktualny") out += n + "=" + v + "; ";
    return out;
  }
  // What the therapist does on the page: a click or an entry left with Tab.
  void Click(int i, const char* name) { d.Click(Get(i, name)); }
  void Enter(int i, const char* name, const char* text) {
    d.Type(static_cast<TEdit*>(Get(i, name)), AnsiString(text));
    d.PressKey(VK_TAB);
  }
  std::string Value(int i, const char* name) {
    for (auto& [n, v] : ParseParameterText(PageSettingsText(Page(i))))
      if (n == std::string("Kalmira") + name) return v;
    // A name absent from the text gives "?", which cannot be mistaken for an empty value.
    return "?";
  }

  TestDriver d;
  TKalmiraPanelForm* page = nullptr;
};

// Whatever the therapist set on one page, a fresh page given its text reads the same.
TEST_F(PageSettings, APageTakesBackWhatAnotherPageStored) {
  struct Case {
    const char* what;
    std::function<void(PageSettings&)> set;
  } cases[] = {
      {"defaults", [](PageSettings&) {}},
      {"second material at level 12 with a reaction limit",
       [](PageSettings& t) {
         t.Click(0, "RBPrzymiotnikiRzeczowniki");
         t.Enter(0, "EPoziom", "12");
         t.Click(0, "CkCzasReakcji");
         t.Enter(0, "ECzasReakcji", "20");
         t.Enter(0, "ECzasTreningu", "15");
       }},
      {"level 15 of the first material, thresholds 70 and 50, repeating, independent",
       [](PageSettings& t) {
         t.Enter(0, "EPoziom", "15");
         t.Enter(0, "EPoziomWyzszy", "70");
         t.Enter(0, "EPoziomNizszy", "50");
         t.Click(0, "RBPowtarzanie");
         t.Click(0, "RBSamodzielny");
         t.Click(0, "CkPrzymiotnik");
       }},
      {"thresholds raised to 95 and 80, second material without its noun question",
       [](PageSettings& t) {
         t.Enter(0, "EPoziomWyzszy", "95");
         t.Enter(0, "EPoziomNizszy", "80");
         t.Click(0, "RBPrzymiotnikiRzeczowniki");
         t.Click(0, "CkPytanieRzeczownik");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewPage();
    c.set(*this);
    // Both are read before NewPage deletes the page. The stored text keeps the band display, which
    // only the comparison leaves out.
    const std::string stored = PageSettingsText(Page()), expected = Settings();
    // Then the previous patient's values, before the stored ones come back.
    NewPage();
    Click(0, "RBPrzymiotnikiRzeczowniki");
    Enter(0, "EPoziom", "9");
    Click(0, "CkCzasTreningu");
    Enter(0, "EPoziomNizszy", "40");
    // Without a difference here, an ApplyPageSettings that did nothing would pass.
    ASSERT_NE(Settings(), expected);
    // The 0 leaves the level to the text, so the second case must come back from 9 to 12.
    PageSettingsOutcome o = ApplyPageSettings(Page(), stored, 0);
    EXPECT_TRUE(o.Complete()) << DescribeOutcome(o);
    EXPECT_EQ(Settings(), expected);
    EXPECT_TRUE(d.MessageBoxes().empty());
  }
}

TEST_F(PageSettings, TheLevelFieldIsWhereTheTrainingEnded) {
  Enter(0, "EPoziom", "3");
  const std::string stored = PageSettingsText(Page());
  NewPage();
  // A nonzero level overrides the text: 3 is stored, 7 is passed, and both level controls read 7.
  ApplyPageSettings(Page(1), stored, 7);
  EXPECT_EQ(Value(1, "EPoziom"), "7");
  EXPECT_EQ(Value(1, "UDPoziom"), "7");
}

// A text stored by an older page: what the page still has is applied, the rest is named,
// and no message box stops the therapist.
TEST_F(PageSettings, AnOlderTextIsAppliedAsFarAsItGoes) {
  PageSettingsOutcome o = ApplyPageSettings(
      Page(1), "KalmiraCkDawnePole=1; KalmiraECzasTreningu=90; KalmiraEPoziom=14; KalmiraCBSzybkosc=turbo; "
               "KalmiraRBSamodzielny=1; ", 0);
  EXPECT_EQ(o.missing, std::vector<std::string>{"KalmiraCkDawnePole"});
  // A refused entry is listed with its value, a missing one by name alone. Order matters in this
  // comparison, and KalmiraCBSzybkosc comes first although it follows KalmiraECzasTreningu in the
  // text.
  EXPECT_EQ(o.refused, (std::vector<std::string>{"KalmiraCBSzybkosc=turbo", "KalmiraECzasTreningu=90"}));
  EXPECT_EQ(Value(1, "EPoziom"), "14");
  EXPECT_EQ(Value(1, "RBSamodzielny"), "1");
  EXPECT_EQ(Value(1, "ECzasTreningu"), "30");
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_NE(DescribeOutcome(o).find("KalmiraCkDawnePole"), std::string::npos);
  EXPECT_EQ(DescribeOutcome(ApplyPageSettings(Page(1), PageSettingsText(Page()), 0)), "");
}

}  // namespace
}  // namespace kalmira::host

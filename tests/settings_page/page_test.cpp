// The page as built: every control under its prefixed name and in its place, the
// defaults it reads as, and the parameter text it gives.
#include <gtest/gtest.h>

#include "content/properties.h"
#include "page_fixture.h"
#include "settings_page/param_list.h"

namespace kalmira::testing {
namespace {

// One row of the layout table. A top or width of -1 is not compared either; the tops of fields and
// spinners depend on their height and are checked by a formula instead.
struct Placed {
  const char* name;
  const char* kind;
  int left, top, width, height;  // height -1: the control's own
};

// Positions are in each control's group.
const Placed kControls[] = {
    {"CkPoziom", "TCheckBox", 16, 29, 133, -1},
    {"LPoziom", "TLabel", 16, 29, -1, -1},
    {"EPoziom", "TEdit", 153, -1, 25, -1},
    {"UDPoziom", "TUpDown", 178, -1, 17, 24},
    {"CkCzasTreningu", "TCheckBox", 16, 53, 133, -1},
    {"ECzasTreningu", "TEdit", 153, -1, 25, -1},
    {"UDCzasTreningu", "TUpDown", 178, -1, 17, 24},
    {"CkCzasReakcji", "TCheckBox", 16, 77, 133, -1},
    {"ECzasReakcji", "TEdit", 153, -1, 25, -1},
    {"UDCzasReakcji", "TUpDown", 178, -1, 17, 24},
    {"CkLiczbaPoprawek", "TCheckBox", 16, 101, 133, -1},
    {"ELiczbaPoprawek", "TEdit", 153, -1, 25, -1},
    {"UDLiczbaPoprawek", "TUpDown", 178, -1, 17, 24},
    {"CBInfoPanel", "TComboBox", 116, 124, 80, 24},
    {"LSzybkosc", "TLabel", 16, 150, -1, -1},
    {"CBSzybkosc", "TComboBox", 116, 148, 80, 24},
    {"PRegulacjaPoziomuTrudnosci", "TPanel", 225, 250, 185, 120},
    {"EPoziomWyzszy", "TEdit", 111, -1, 25, -1},
    {"UDPoziomWyzszy", "TUpDown", 136, -1, 17, 24},
    {"EPoziomNizszy", "TEdit", 111, -1, 25, -1},
    {"UDPoziomNizszy", "TUpDown", 136, -1, 17, 24},
    {"EPoziomAktualny", "TEdit", 111, -1, 42, -1},
    {"CkInformacjaWzrokowa", "TCheckBox", 21, 25, 140, -1},
    {"CkInformacjaSluchowa", "TCheckBox", 21, 43, 140, -1},
    {"CkInformacjaZmianyPoziomu", "TCheckBox", 21, 60, 140, -1},
    {"CkKlawiatura", "TCheckBox", 35, 30, -1, -1},
    {"CkPanel", "TCheckBox", 35, 50, -1, -1},
    {"CkMysz", "TCheckBox", 35, 70, -1, -1},
    {"CkEkran", "TCheckBox", 35, 90, 110, -1},
    {"RBPrzymiotniki", "TRadioButton", 11, 21, 160, -1},
    {"RBPrzymiotnikiRzeczowniki", "TRadioButton", 11, 39, 180, -1},
    {"CkPrzymiotnik", "TCheckBox", 25, 27, 160, -1},
    {"CkRzeczownik", "TCheckBox", 25, 44, 160, -1},
    {"CkPoprawnaPrezentacja", "TCheckBox", 25, 60, 168, -1},
    {"CkPytaniePrzymiotnik", "TCheckBox", 25, 60, 168, -1},
    {"CkPytanieRzeczownik", "TCheckBox", 25, 77, 168, -1},
    {"RBNazywanie", "TRadioButton", 15, 25, 111, -1},
    {"RBPowtarzanie", "TRadioButton", 15, 45, 111, -1},
    {"CkPrezentacjaPrzymiotnika", "TCheckBox", 15, 70, 148, -1},
    {"LPrzymiotnika", "TLabel", 34, 85, -1, -1},
    {"CkPrezentacjaNazwy", "TCheckBox", 15, 105, 148, -1},
    {"LNazwy", "TLabel", 34, 120, -1, -1},
    {"SKreska", "TShape", 0, 145, 185, 1},
    {"LLiczbaPowtorzen", "TLabel", 30, 155, -1, -1},
    {"CBLiczbaPowtorzen", "TComboBox", 126, 152, 40, 16},
    {"RBNadzorowany", "TRadioButton", 25, 23, 140, -1},
    {"RBSamodzielny", "TRadioButton", 25, 40, 140, -1},
};

TEST_F(PageTest, EveryControlHasItsPrefixedNameClassAndPlace) {
  for (const Placed& p : kControls) {
    SCOPED_TRACE(p.name);
    // Get adds the module prefix and reports a missing control, but the test would go on; the
    // ASSERT below stops it before the null pointer is used.
    TControl* c = Get(p.name);
    ASSERT_NE(c, nullptr);
    // Get casts without checking, so this comparison is what proves the control really is of the
    // listed class.
    EXPECT_EQ(c->ClassName(), p.kind);
    EXPECT_EQ(c->Left(), p.left);
    if (p.top >= 0) EXPECT_EQ(c->Top(), p.top);
    if (p.width >= 0) EXPECT_EQ(c->Width(), p.width);
    if (p.height >= 0) EXPECT_EQ(c->Height(), p.height);
  }
  // Fields and spinners sit centred on their row's caption.
  for (const char* row : {"Poziom", "CzasTreningu", "LiczbaPoprawek"}) {
    TControl* label = Get((std::string("L") + row).c_str());
    for (const char* kind : {"E", "UD"}) {
      TControl* c = Get((std::string(kind) + row).c_str());
      EXPECT_EQ(c->Top(), label->Top() + (label->Height() - c->Height()) / 2) << kind << row;
    }
  }
}

// The group panels have no fixed names, only numbers, so each is found as the parent of a control
// inside it. The groups stand in three columns, at 15, 225 and 420.
TEST_F(PageTest, GroupsFollowThePagePlan) {
  struct Group {
    const char* member;
    int left, top, width, height;
  };
  const Group groups[] = {{"EPoziom", 15, 15, 200, 177},       {"RBPrzymiotniki", 15, 195, 200, 61},
                          {"CkPrzymiotnik", 15, 260, 200, 110}, {"RBNazywanie", 225, 15, 185, 190},
                          {"EPoziomWyzszy", 225, 250, 185, 120}, {"CkInformacjaWzrokowa", 420, 15, 175, 86},
                          {"RBNadzorowany", 420, 141, 175, 64},  {"CkKlawiatura", 420, 250, 175, 120}};
  for (const Group& g : groups) {
    TWinControl* box = Get(g.member)->Parent();
    // Stops the test if the member sits deeper than one level below the page, since its parent's
    // bounds would then be measured from something else.
    ASSERT_EQ(box->Parent(), page->Panel_Kalmira) << g.member;
    EXPECT_EQ(box->BoundsRect(), Rect::XYWH(g.left, g.top, g.width, g.height)) << g.member;
  }
  // The last column ends at 420 + 175 = 595 and the lowest groups at 250 + 120 = 370, so all
  // groups fit inside 608 by 385.
  EXPECT_EQ(page->Panel_Kalmira->BoundsRect(), Rect::XYWH(0, 0, 608, 385));
  EXPECT_EQ(page->Panel_Kalmira->Color(), 0xD9A98Cu);
  EXPECT_EQ(page->Caption(), "Kalmira: Ustawienia");
}

// Numbers start at 0 and go to unnamed controls only, a group first, then its children, then the
// next group. Named fields take no number, which is why the material group gets 7 right after the
// basic group's 0 to 6. One more unnamed control early on the page shifts all later numbers.
TEST_F(PageTest, UnnamedDecorationsAreNumberedInTraversalOrder) {
  // The basic group is the first child, its four shapes the next ones, then its title.
  EXPECT_EQ(page->PUstawieniaPodstawowe->Name(), "Kalmira0");
  EXPECT_EQ(page->PUstawieniaPodstawowe->Controls(0)->Name(), "Kalmira1");
  EXPECT_EQ(page->PUstawieniaPodstawowe->Controls(4)->Name(), "Kalmira5");
  EXPECT_EQ(page->PUstawieniaPodstawowe->Controls(4)->Caption(), "Ustawienia podstawowe");
  EXPECT_EQ(page->PMaterial->Name(), "Kalmira7");  // after the shapes and the "Informacja" label
  for (int i = 0; i < page->Panel_Kalmira->ControlCount(); ++i)
    EXPECT_TRUE(page->Panel_Kalmira->Controls(i)->Name().StartsWith("Kalmira"));
}

// A row shows either its check box or its plain label. The level row hides a box that stays
// checked and shows the label; the reaction time row shows the box with the caption and hides the
// label.
TEST_F(PageTest, HiddenCheckBoxesAndDisabledRowsAsTheModuleSetsThem) {
  EXPECT_FALSE(Check("CkPoziom")->Visible());
  EXPECT_TRUE(Check("CkPoziom")->Checked());
  EXPECT_TRUE(Get("LPoziom")->Visible());
  EXPECT_TRUE(Check("CkCzasReakcji")->Visible());
  EXPECT_EQ(Check("CkCzasReakcji")->Caption(), "Czas reakcji [s]");
  EXPECT_FALSE(Get("LCzasReakcji")->Visible());
  EXPECT_FALSE(Edit("ECzasReakcji")->Enabled());
  EXPECT_FALSE(Get("UDCzasReakcji")->Enabled());
  // The corrections row is visible but locked; its value 2 still appears in the parameter text.
  for (const char* name : {"LLiczbaPoprawek", "ELiczbaPoprawek", "UDLiczbaPoprawek"})
    EXPECT_FALSE(Get(name)->Enabled()) << name;
  // Hidden and disabled, yet it still counts as checked: the defaults read PoprPrez as true.
  EXPECT_FALSE(Check("CkPoprawnaPrezentacja")->Visible());
  EXPECT_FALSE(Check("CkPoprawnaPrezentacja")->Enabled());
  EXPECT_TRUE(Edit("EPoziomAktualny")->ReadOnly());
  // Rows this module never enables are not built at all.
  EXPECT_EQ(page->Panel_Kalmira->FindControl("KalmiraEMinLiczbaZadan"), nullptr);
  EXPECT_EQ(page->Panel_Kalmira->FindControl("KalmiraELiczbaPowtPrez"), nullptr);
  EXPECT_EQ(Get<TUpDown>("UDCzasReakcji")->Min(), 10);
  EXPECT_EQ(Get<TUpDown>("UDCzasReakcji")->Max(), 120);
  EXPECT_EQ(Get<TUpDown>("UDPoziom")->Max(), 16);
}

TEST_F(PageTest, AFreshPageReadsAsTheDefaults) {
  CThisProperties s;
  page->ReadProperties(s);
  // Reading the page also checks the entries and can show a message, so an empty list means that
  // the defaults pass their own checks.
  EXPECT_TRUE(d.MessageBoxes().empty());
  // The record counts levels from 0 while the field counts from 1, so the 1 shown on the page
  // reads as 0.
  EXPECT_EQ(s.Poziom, 0);
  EXPECT_EQ(s.CzasTreningu, 30);
  // The field still holds 30, but with its box off that number is ignored.
  EXPECT_EQ(s.CzasReakcji, kNoTimeLimit);  // the reaction-time box is off
  EXPECT_EQ(s.PoziomWyzszy, 80);
  EXPECT_EQ(s.PoziomNizszy, 60);
  // The material is stored as a number: 0 is the first radio button, adjectives alone, and so the
  // noun question below is false.
  EXPECT_EQ(s.MaterialCw, 0);
  EXPECT_TRUE(s.Przymiotnik);
  EXPECT_TRUE(s.Rzeczownik);
  EXPECT_TRUE(s.PoprPrez);
  EXPECT_TRUE(s.PytaniePrzym);
  EXPECT_FALSE(s.PytanieRzecz);
  EXPECT_TRUE(s.Nazywanie);
  EXPECT_FALSE(s.Powtarzanie);
  EXPECT_TRUE(s.PrezPrzym);
  EXPECT_TRUE(s.PrezRzecz);
  // The stored 4 is neither the text shown nor the index, so code using this field must not take
  // it for either.
  EXPECT_EQ(s.LiczbaPowtorzen, 4);  // "3" is index 2
  EXPECT_TRUE(s.Nadzorowany);
  EXPECT_FALSE(s.Samodzielny);
  EXPECT_TRUE(s.Klawiatura);
  EXPECT_TRUE(s.Mysz);
  EXPECT_FALSE(s.PanelWejsciowy);
  EXPECT_FALSE(s.EkranDotykowy);
  EXPECT_TRUE(s.InformacjaWzrokowa);
  EXPECT_FALSE(s.InformacjaSluchowa);
  EXPECT_FALSE(s.InformacjaZmianyPoziomu);
  EXPECT_EQ(s.InformacjaNaPasku, 1);
  EXPECT_EQ(s.Szybkosc, 2);
  EXPECT_EQ(s.MinLiczbaZadan, 3);  // no such field on this page
  EXPECT_EQ(s.LiczbaPoprawek, 2);
}

// The text lists name=value pairs sorted by name, each closed by "; ", the last one included.
// Boxes and radio buttons give 1 or 0, combos their visible text, fields their text and spinners
// their position. Hidden, disabled and read-only controls are listed like the rest:
// KalmiraCkPoziom=1 comes from a hidden box and 60-80 from a read-only field. Labels, shapes and
// panels do not appear, so the numbered names stay out of it.
TEST_F(PageTest, ParameterTextOfAFreshPage) {
  EXPECT_EQ(PageParameterText(page->Panel_Kalmira),
            "KalmiraCBInfoPanel=poziom; KalmiraCBLiczbaPowtorzen=3; KalmiraCBSzybkosc=normalne; "
            "KalmiraCkCzasReakcji=0; KalmiraCkCzasTreningu=1; KalmiraCkEkran=0; KalmiraCkInformacjaSluchowa=0; "
            "KalmiraCkInformacjaWzrokowa=1; KalmiraCkInformacjaZmianyPoziomu=0; KalmiraCkKlawiatura=1; "
            "KalmiraCkLiczbaPoprawek=1; KalmiraCkMysz=1; KalmiraCkPanel=0; KalmiraCkPoprawnaPrezentacja=1; "
            "KalmiraCkPoziom=1; KalmiraCkPrezentacjaNazwy=1; KalmiraCkPrezentacjaPrzymiotnika=1; "
            "KalmiraCkPrzymiotnik=1; KalmiraCkPytaniePrzymiotnik=1; KalmiraCkPytanieRzeczownik=0; "
            "KalmiraCkRzeczownik=1; KalmiraECzasReakcji=30; KalmiraECzasTreningu=30; KalmiraELiczbaPoprawek=2; "
            "KalmiraEPoziom=1; KalmiraEPoziomAktualny=60-80; KalmiraEPoziomNizszy=60; KalmiraEPoziomWyzszy=80; "
            "KalmiraRBNadzorowany=1; KalmiraRBNazywanie=1; KalmiraRBPowtarzanie=0; KalmiraRBPrzymiotniki=1; "
            "KalmiraRBPrzymiotnikiRzeczowniki=0; KalmiraRBSamodzielny=0; KalmiraUDCzasReakcji=30; "
            "KalmiraUDCzasTreningu=30; KalmiraUDLiczbaPoprawek=2; KalmiraUDPoziom=1; KalmiraUDPoziomNizszy=60; "
            "KalmiraUDPoziomWyzszy=80; ");
}

}  // namespace
}  // namespace kalmira::testing

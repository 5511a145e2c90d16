// Random keys, clicks, arrows and typing (long texts, every byte, numbers past the int
// range) over the whole page, shown alone and embedded in a host's window: nothing
// crashes or hangs, and whatever was typed, what the page reads is in range.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "content/properties.h"
#include "page_fixture.h"

namespace kalmira::testing {
namespace {

// The parameter chooses how the page's panel is shown: false in the page's own form, true inside a
// separate host form.
class PageRobustnessTest : public PageTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    // The panel goes back to the page first, because a form destroys the controls parented to it
    // and the base TearDown would then meet a page without its panel. Run alone, host stays null
    // and this is skipped.
    if (host) {
      page->Panel_Kalmira->SetParent(page);
      delete host;
    }
    PageTest::TearDown();
  }
  TForm* host = nullptr;
};

// Depth first, with each container placed ahead of its own children; w itself is not added.
void CollectAll(TWinControl* w, std::vector<TControl*>& out) {
  for (int i = 0; i < w->ControlCount(); ++i) {
    out.push_back(w->Controls(i));
    if (TWinControl* c = w->Controls(i)->AsWinControl()) CollectAll(c, out);
  }
}

// What the settings record may hold after reading the page, whatever the therapist did.
void ExpectInRange(const CThisProperties& s) {
  // Poziom counts from zero: a field showing 1 to 16 is stored as 0 to 15.
  const int levels = s.MaterialCw == 0 ? 16 : 13;
  EXPECT_GE(s.Poziom, 0);
  EXPECT_LT(s.Poziom, levels);
  EXPECT_TRUE((s.CzasTreningu >= 5 && s.CzasTreningu <= 60) || s.CzasTreningu == kNoTimeLimit) << s.CzasTreningu;
  EXPECT_TRUE((s.CzasReakcji >= 10 && s.CzasReakcji <= 120) || s.CzasReakcji == kNoTimeLimit) << s.CzasReakcji;
  EXPECT_GE(s.PoziomNizszy, 0);
  EXPECT_LE(s.PoziomWyzszy, 100);
  // With the two bounds above, this gap also keeps the lower threshold at 85 or less and the upper
  // at 15 or more.
  EXPECT_GE(s.PoziomWyzszy - s.PoziomNizszy, 15);
  EXPECT_TRUE(s.MaterialCw == 0 || s.MaterialCw == 1);
  EXPECT_TRUE(s.Szybkosc >= 1 && s.Szybkosc <= 3);
  EXPECT_TRUE(s.InformacjaNaPasku >= 0 && s.InformacjaNaPasku <= 2);
  EXPECT_TRUE(s.LiczbaPowtorzen >= 2 && s.LiczbaPowtorzen <= 6);
  // The panel and the touch screen need no check of their own, since reading either one also sets
  // Mysz.
  EXPECT_TRUE(s.Klawiatura || s.Mysz);
  EXPECT_NE(s.Nazywanie, s.Powtarzanie);
  EXPECT_NE(s.Nadzorowany, s.Samodzielny);
}

// A field that is not being edited shows its spinner's position, so the arrows and the
// parameter text agree with what the therapist sees.
void ExpectSpinnersFollowFields(TKalmiraPanelForm& p) {
  const std::pair<TEdit*, TUpDown*> pairs[] = {{p.EPoziom, p.UDPoziom},
                                               {p.ECzasTreningu, p.UDCzasTreningu},
                                               {p.ECzasReakcji, p.UDCzasReakcji},
                                               {p.EPoziomWyzszy, p.UDPoziomWyzszy},
                                               {p.EPoziomNizszy, p.UDPoziomNizszy}};
  // Unreadable text becomes -1, so it fails against a spinner standing at 0 or higher. The focused
  // field is skipped because its text may not have been checked yet.
  for (auto [field, spinner] : pairs)
    if (!field->Focused()) EXPECT_EQ(field->Text().ToIntDef(-1), spinner->Position()) << field->Name();
}

TEST_P(PageRobustnessTest, RandomInputEndsInAMessageOrAValueInRange) {
  TForm* form = page;
  if (GetParam()) {
    host = new TForm(&d.App());
    host->SetClientWidth(700);
    host->SetClientHeight(400);
    host->SetShowHint(true);
    page->Panel_Kalmira->SetParent(host);
    host->Show();
    form = host;
  } else {
    page->Show();
  }
  // Collected once from the panel, after any move to the host, so the same lists serve both runs.
  std::vector<TControl*> all;
  CollectAll(page->Panel_Kalmira, all);
  std::vector<TWinControl*> fields;
  for (TControl* c : all)
    if (c->ClassName() == "TEdit") fields.push_back(c->AsWinControl());

  // The fixed seed makes a reported step repeatable. Any draw added or removed below changes every
  // later step.
  std::mt19937 rng(20261231);
  auto randomText = [&] {
    static const char* const kTexts[] = {"7", "13", "120", "0", "-1", " 45 ", "", "99999999999999999999",
                                         "2147483648", "1e3", "3,5", "ab"};
    switch (rng() % 3) {
      case 0: return AnsiString(kTexts[rng() % std::size(kTexts)]);
      case 1: {
        std::string bytes;
        // Bytes run from 1 to 255, leaving out zero; the length is 0 to 11.
        for (int n = static_cast<int>(rng() % 12); n > 0; --n) bytes += static_cast<char>(1 + rng() % 255);
        return AnsiString(bytes);
      }
      // One digit repeated 2000 to 4999 times, far past any integer type.
      default: return AnsiString(std::string(2000 + rng() % 3000, static_cast<char>('0' + rng() % 10)));
    }
  };
  const Word keys[] = {VK_TAB, VK_SPACE, VK_RETURN, VK_ESCAPE, VK_UP,  VK_DOWN, VK_LEFT, VK_RIGHT,
                       VK_HOME, VK_END, VK_BACK,  VK_DELETE, VK_F4, '5', 'A',     VK_SUBTRACT};
  for (int i = 0; i < 1200; ++i) {
    switch (rng() % 7) {
      case 0: d.PressKey(keys[rng() % std::size(keys)], rng() % 5 == 0 ? ssShift : 0); break;
      case 1: d.Click(all[rng() % all.size()]); break;
      case 2: {
        TControl* c = all[rng() % all.size()];
        if (!c->Showing()) break;
        const Point o = c->FormOrigin();
        // The + 1 lets the point fall just past the right or bottom edge, and keeps the divisor
        // from being zero for a control of no width.
        const int x = o.x + static_cast<int>(rng() % static_cast<unsigned>(c->Width() + 1));
        const int y = o.y + static_cast<int>(rng() % static_cast<unsigned>(c->Height() + 1));
        d.MouseDown(form, x, y);
        d.MouseUp(form, x, y);
        break;
      }
      case 3: d.Type(fields[rng() % fields.size()], randomText()); break;
      case 4: d.TypeText(randomText()); break;
      case 5: d.RunFor((rng() % 1500) / 1000.0); break;
      // Reading in mid-run also covers a field that is still being edited.
      case 6: {
        CThisProperties s;
        page->ReadProperties(s);
        ExpectInRange(s);
        break;
      }
    }
    ExpectSpinnersFollowFields(*page);
    // Stops at the first bad step, so that later steps don't bury it under repeated failures.
    if (HasFailure()) {
      ADD_FAILURE() << "after step " << i;
      break;
    }
  }
  CThisProperties s;
  page->ReadProperties(s);
  ExpectInRange(s);
  // ReadProperties names PropertiesFromForm in its message when a number can't be read, so such a
  // box means bad text got past the entry checks.
  for (const MessageBoxRecord& box : d.MessageBoxes())
    EXPECT_FALSE(box.text.Contains("PropertiesFromForm")) << "the page held an unreadable number";
  EXPECT_FALSE(d.MessageBoxes().empty());  // the entry checks did run
  d.Frame(form);
  if (!GetParam()) page->Hide();
}

INSTANTIATE_TEST_SUITE_P(AloneAndEmbedded, PageRobustnessTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Embedded" : "Alone";
                         });

}  // namespace
}  // namespace kalmira::testing

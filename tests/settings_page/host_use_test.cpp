// The two ways a host uses the page: its panel re-parented into the host's own window,
// and the whole form shown as a dialog whose modal result the host sees.
#include <gtest/gtest.h>

#include "content/properties.h"
#include "page_fixture.h"

namespace kalmira::testing {
namespace {

class EmbeddedPageTest : public PageTest {
 protected:
  EmbeddedPageTest() {
    host = new TForm(&d.App());
    host->SetCaption("Host");
    host->SetClientWidth(608 + 100);
    host->SetClientHeight(385);
    host->SetShowHint(true);
    start = new TButton(host);
    start->SetParent(host);
    start->SetBounds(618, 10, 80, 25);
    start->SetCaption("Start");
    page->Panel_Kalmira->SetParent(host);
    host->Show();
  }
  void TearDown() override {
    page->Panel_Kalmira->SetParent(page);  // the host gives the panel back before it goes
    delete host;
    PageTest::TearDown();
  }
  TForm* host = nullptr;
  TButton* start = nullptr;
};

TEST_F(EmbeddedPageTest, FocusTabAndEntryChecksWorkInTheHostsWindow) {
  d.Type(Edit("EPoziom"), "abc");
  EXPECT_EQ(host->ActiveControl(), Edit("EPoziom"));
  d.PressKey(VK_TAB);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text.ToUtf8(),
            "Nieprawidłowa wartość: abc.\nMusi być wprowadzona wartość numeryczna dodatnia.");
  EXPECT_EQ(Edit("EPoziom")->Text(), "1");
  EXPECT_EQ(host->ActiveControl(), Edit("ECzasTreningu"));

  // A click on the host's own button leaves the field too.
  d.Type(Edit("ECzasTreningu"), "61");
  d.Click(start);
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_EQ(d.MessageBoxes()[1].text.ToUtf8(), "Wartość poza zakresem: 61.\nDopuszczalny zakres to: 5 - 60.");
  EXPECT_EQ(Edit("ECzasTreningu")->Text(), "30");

  d.Click(Get("RBPrzymiotnikiRzeczowniki"));
  EXPECT_EQ(Get<TUpDown>("UDPoziom")->Max(), 13);
  d.Click(Check("CkKlawiatura"));
  d.Click(Check("CkMysz"));
  EXPECT_TRUE(Check("CkMysz")->Checked());
}

TEST_F(EmbeddedPageTest, HintsShowWhenTheHostShowsThem) {
  d.Hover(Edit("EPoziom"));
  d.RunFor(1);
  EXPECT_EQ(host->ShownHint().ToUtf8(), "Początkowy poziom trudności.");
  d.Hover(Get("UDPoziomNizszy"));
  d.RunFor(1);
  EXPECT_EQ(host->ShownHint().ToUtf8(),
            "Procent poprawnych odpowiedzi, poniżej którego\nnastępuje klasyfikacja na poziom niższy.");
  host->SetShowHint(false);
  d.Hover(Edit("ECzasTreningu"));
  d.RunFor(1);
  EXPECT_TRUE(host->ShownHint().empty());
}

// The host's window goes while a message of the page is open (its timer, a close from
// outside): what the page does after the message finds its controls gone.
TEST_F(PageTest, TheHostsWindowGoesWhileAPageMessageIsOpen) {
  enum How { kTab, kReadWhileEditing, kReadUnreadable };
  struct Case {
    const char* field;
    How how;
  };
  const Case cases[] = {{"EPoziom", kTab},          {"EPoziomWyzszy", kTab},         {"EPoziomNizszy", kTab},
                        {"EPoziom", kReadWhileEditing}, {"EPoziomWyzszy", kReadWhileEditing},
                        {"EPoziom", kReadUnreadable}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.how));
    delete page;
    page = new TKalmiraPanelForm(&d.App());
    auto* host = new TForm(&d.App());
    page->Panel_Kalmira->SetParent(host);
    host->Show();
    if (c.how == kReadUnreadable) {
      d.Focus(Check("CkKlawiatura"));
      Edit(c.field)->SetText("abc");  // set from outside: never checked
    } else {
      d.Type(Edit(c.field), "abc");
    }
    const std::size_t before = d.MessageBoxes().size();
    d.AnswerMessageBox = [&](const MessageBoxRecord&) {
      delete host;
      host = nullptr;
      return mrCancel;
    };
    CThisProperties s;
    s.Poziom = 8;
    if (c.how == kTab) d.PressKey(VK_TAB);
    else page->ReadProperties(s);
    d.AnswerMessageBox = nullptr;
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(d.MessageBoxes().size(), before + 1);
    EXPECT_EQ(s.Poziom, 8);
    page->ReadProperties(s);
    EXPECT_EQ(s.Poziom, 8);
    EXPECT_EQ(d.MessageBoxes().size(), before + 1);
  }
}

struct DialogCase {
  const char* name;
  std::function<void(PageTest&, TestDriver&, TKalmiraPanelForm*)> act;
  TModalResult result;
};

class DialogTest : public PageTest {};

TEST_F(DialogTest, ModalResultsReachTheCaller) {
  const DialogCase cases[] = {
      {"apply", [](PageTest&, TestDriver& d, TKalmiraPanelForm* p) { d.Click(p->BZastosuj); }, mrOk},
      {"cancel", [](PageTest&, TestDriver& d, TKalmiraPanelForm* p) { d.Click(p->BAnuluj); }, mrCancel},
      {"escape", [](PageTest&, TestDriver& d, TKalmiraPanelForm*) { d.PressKey(VK_ESCAPE); }, mrCancel},
      {"enter", [](PageTest&, TestDriver& d, TKalmiraPanelForm*) { d.PressKey(VK_RETURN); }, mrOk},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    d.Then([&] { c.act(*this, d, page); });
    EXPECT_EQ(page->ShowModal(), c.result);
    EXPECT_FALSE(page->Visible());
  }
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(page->BZastosuj->Caption(), "&Zastosuj");
  EXPECT_EQ(page->BAnuluj->Caption(), "&Anuluj");
  EXPECT_EQ(page->BZastosuj->BoundsRect(), Rect::XYWH(528, 393, 80, page->BZastosuj->Height()));
  EXPECT_EQ(page->BAnuluj->BoundsRect(), Rect::XYWH(440, 393, 80, page->BAnuluj->Height()));
}

TEST_F(DialogTest, TheDialogIsSizedToShowItsButtonsFromTheStart) {
  // 630 wide: the page and the frame with its 8-pixel border. Down to the buttons' lower
  // edge, whether or not the form has been shown yet: a host may place it before.
  const int bottom = page->BZastosuj->Top() + page->BZastosuj->Height();
  EXPECT_EQ(page->Width(), 630);
  EXPECT_EQ(page->ClientHeight(), bottom);
  const int height = page->Height();
  page->Show();
  EXPECT_EQ(page->Height(), height);
  const TSize screen = d.App().GetBackend().ScreenSize();
  EXPECT_EQ(page->Left(), (screen.cx - page->Width()) / 2);
  EXPECT_EQ(page->Top(), (screen.cy - page->Height()) / 2);
  page->Hide();
}

TEST_F(DialogTest, ApplyWithABadEntryStillInTheFieldChecksItFirst) {
  d.Then([&] {
    d.Type(Edit("EPoziom"), "99");
    d.PressKey(VK_RETURN);  // the focus never leaves the field
  });
  EXPECT_EQ(page->ShowModal(), mrOk);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text.ToUtf8(), "Wartość poza zakresem: 99.\nDopuszczalny zakres to: 1 - 16.");
  EXPECT_EQ(Edit("EPoziom")->Text(), "1");
}

TEST_F(DialogTest, ThePanelComesBackFromAHostAndTheDialogStillWorks) {
  auto* host = new TForm(&d.App());
  page->Panel_Kalmira->SetParent(host);
  host->Show();
  page->Panel_Kalmira->SetParent(page);
  delete host;
  d.Then([&] { d.Click(Check("CkInformacjaSluchowa")); });
  d.Then([&] { d.Click(page->BZastosuj); }, 1);
  EXPECT_EQ(page->ShowModal(), mrOk);
  EXPECT_TRUE(Check("CkInformacjaSluchowa")->Checked());
}

}  // namespace
}  // namespace kalmira::testing

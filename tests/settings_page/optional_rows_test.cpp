// The two basic rows this module never enables, as another module's page would have
// them: they take the slots after the corrections row and push the information and
// tempo rows down.
#include <gtest/gtest.h>

#include <string>

#include "driver/test_driver.h"
#include "settings_page/base_panel_cont.h"

namespace kalmira {
namespace {

// The smallest page that can carry the basic group. The two optional rows are chosen by the caller
// and the other flags are fixed to true, so differences in layout come from those two alone.
class FullPage : public CBasePanelCont {
 public:
  FullPage(TComponent* owner, bool soundRow, bool minTasksRow)
      : CBasePanelCont(owner, soundRow, minTasksRow, true, true, true, true, true) {
    // The panel has to exist before BuildBasicSettings, which is handed it to build the group on.
    page = new TPanel(this);
    page->SetParent(this);
    page->SetBounds(0, 0, 400, 300);
    BuildBasicSettings(page, this, clSkyBlue);
  }
  TPanel* page;
};

class OptionalRowsTest : public ::testing::Test {
 protected:
  OptionalRowsTest() { d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; }; }
  TestDriver d;
};

TEST_F(OptionalRowsTest, RowsTakeTheNextSlotsAndTheGroupGrows) {
  // A top of -1 stands for a row that is not built and is not compared. Each optional row adds 25
  // to the group's height but moves the rows below by the step of 24: with both rows 177 becomes
  // 227, and the information row goes from 126 to 174. The first row present takes the slot at
  // 125, the second the one at 149.
  struct Case {
    bool soundRow, minTasksRow;
    int height, step, soundTop, minTasksTop, infoTop, tempoTop;
  };
  const Case cases[] = {
      {false, false, 177, 24, -1, -1, 126, 150},
      {true, false, 202, 24, 125, -1, 150, 174},
      {false, true, 202, 24, -1, 125, 150, 174},
      {true, true, 227, 24, 125, 149, 174, 198},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.soundRow) + std::to_string(c.minTasksRow));
    FullPage p(&d.App(), c.soundRow, c.minTasksRow);
    EXPECT_EQ(p.PUstawieniaPodstawowe->Height(), c.height);
    EXPECT_EQ(p.BasicStep(), c.step);
    // A row left out has null pointers, so code using these members must test them first.
    EXPECT_EQ(p.CkLiczbaPowtPrez != nullptr, c.soundRow);
    EXPECT_EQ(p.EMinLiczbaZadan != nullptr, c.minTasksRow);
    if (c.soundRow) {
      EXPECT_EQ(p.CkLiczbaPowtPrez->Top(), c.soundTop);
      EXPECT_TRUE(p.CkLiczbaPowtPrez->Visible());
      EXPECT_TRUE(p.ELiczbaPowtPrez->ReadOnly());
      EXPECT_EQ(p.ELiczbaPowtPrez->Text(), "2");
      EXPECT_EQ(p.UDLiczbaPowtPrez->Min(), 0);
      EXPECT_EQ(p.UDLiczbaPowtPrez->Max(), 4);
    }
    if (c.minTasksRow) {
      EXPECT_EQ(p.LMinLiczbaZadan->Top(), c.minTasksTop);
      EXPECT_EQ(p.LMinLiczbaZadan->Width(), 160);
      EXPECT_EQ(p.EMinLiczbaZadan->Text(), "1");
    }
    EXPECT_EQ(p.LInformacja->Top(), c.infoTop);
    EXPECT_EQ(p.LSzybkosc->Top(), c.tempoTop);
    EXPECT_EQ(p.CBSzybkosc->Top(), c.tempoTop - 2);
    // The tempo combo is the lowest control and must still end inside the group.
    EXPECT_LE(p.CBSzybkosc->Top() + p.CBSzybkosc->Height(), c.height);
  }
}

TEST_F(OptionalRowsTest, TheirControlsBehaveLikeTheOtherRows) {
  auto* p = new FullPage(&d.App(), true, true);
  p->Show();
  // The box starts checked, so the first click switches the row off and the second brings it back.
  d.Click(p->CkLiczbaPowtPrez);
  EXPECT_FALSE(p->ELiczbaPowtPrez->Enabled());
  EXPECT_FALSE(p->UDLiczbaPowtPrez->Enabled());
  d.Click(p->CkLiczbaPowtPrez);
  EXPECT_TRUE(p->ELiczbaPowtPrez->Enabled());

  d.Type(p->EMinLiczbaZadan, "0");
  d.PressKey(VK_TAB);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text.ToUtf8(), "Wartość poza zakresem: 0.\nDopuszczalny zakres to: 1 - 100.");
  EXPECT_EQ(p->EMinLiczbaZadan->Text(), "1");
  d.Type(p->EMinLiczbaZadan, "12");
  d.PressKey(VK_TAB);
  EXPECT_EQ(p->UDMinLiczbaZadan->Position(), 12);
  // The read-only field is not checked: the keyboard cannot change it anyway.
  d.Type(p->ELiczbaPowtPrez, "x");
  d.PressKey(VK_TAB);
  // The count is still the 1 from the rejected 0, so leaving the read-only field added no message.
  EXPECT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(p->ELiczbaPowtPrez->Text(), "2");
  delete p;
}

}  // namespace
}  // namespace kalmira

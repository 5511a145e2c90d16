/*
 * Opens the tempo dialog through ChooseTempo and checks how it looks, what it returns and that
 * nothing of it stays behind. ChooseTempo is modal, so a test first puts its checks and clicks in
 * the driver's OnModal hook, then makes the call, and compares the result once the dialog has
 * closed. A hook that closed nothing would leave the call waiting, so the hooks here end in a
 * click, a key, a close request or the deletion of the owner.
 */
#include "screen/choose_tempo.h"

#include <gtest/gtest.h>

#include "driver/test_driver.h"
#include "forms/form.h"
#include "forms/std_ctrls.h"
#include "platform/files.h"
#include "screen/control_panel.h"

namespace kalmira {
namespace {

class Tempo : public ::testing::Test {
 protected:
  Tempo() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    d.SetScreenSize(1024, 768);
    owner = new TForm(&d.App());
    owner->SetBounds(0, 0, 1024, 768);
    owner->Show();
  }
  // The form goes here, while the driver and its application are still alive; members are
  // destroyed only after this body.
  ~Tempo() override { delete owner; }
  TestDriver d;
  TForm* owner;
};

TEST_F(Tempo, TheDialogAsItOpens) {
  bool seen = false;
  d.OnModal = [&](TForm& f) {
    seen = true;
    EXPECT_EQ(f.Caption(), "Przyspieszenie");
    EXPECT_EQ(f.BorderStyle(), bsDialog);
    EXPECT_EQ(f.Width(), 200);
    EXPECT_EQ(f.Height(), 185);
    EXPECT_EQ(f.Left(), (1024 - 200) / 2);
    EXPECT_EQ(f.Top(), (768 - 185) / 2);
    EXPECT_EQ(f.Owner(), owner);
    TControl* label = d.Find(&f, "LTempo");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), AnsiString("Określ tempo zadania:"_cp));
    TControl* box = d.Find(&f, "GBTempo");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->BoundsRect(), Rect::XYWH(8, 28, 176, 85));
    EXPECT_EQ(box->Caption(), "Tempo");
    const char* names[] = {"RBWolne", "RBNormalne", "RBSzybkie"};
    const char* captions[] = {"wolne (domyślne)", "normalne", "szybkie"};
    for (int i = 0; i < 3; ++i) {
      TControl* rb = d.Find(&f, names[i]);
      ASSERT_NE(rb, nullptr);
      EXPECT_EQ(rb->Parent(), box);
      EXPECT_EQ(rb->Left(), 28);
      EXPECT_EQ(rb->Top(), 18 + 20 * i);
      EXPECT_EQ(rb->Caption(), AnsiString::FromUtf8(captions[i]));
      // The current tempo 2 is the second button: results 1 to 3 stand for indexes 0 to 2, so only
      // i == 1 is checked.
      EXPECT_EQ(static_cast<TRadioButton*>(rb)->Checked(), i == 1);
    }
    auto* ok = d.Find(&f, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->BoundsRect(), Rect::XYWH(100, 120, 82, 30));
    ASSERT_NE(ok->AsButton(), nullptr);
    EXPECT_TRUE(ok->AsButton()->Default());
    d.Click(ok);
  };
  EXPECT_EQ(ChooseTempo(owner, 2), 2);
  EXPECT_TRUE(seen);
  EXPECT_EQ(owner->ComponentCount(), 0) << "the dialog is freed";
}

TEST_F(Tempo, TheResultIsTheSelectionHoweverTheDialogCloses) {
  // A result of 0 means no choice. Numbers outside 1 to 3, such as 7 and -1, come back as 0 when
  // nothing is clicked. A click counts even if the title bar closes the dialog: current 3,
  // RBWolne, close 2 gives 1.
  struct Case {
    int current;
    const char* choose;  // radio button clicked, or none
    int close;           // 0 OK, 1 Enter, 2 the title bar
    int result;
  } cases[] = {
      {0, nullptr, 0, 0},       {0, nullptr, 2, 0},      {1, nullptr, 0, 1},      {3, nullptr, 2, 3},
      {7, nullptr, 1, 0},       {-1, nullptr, 0, 0},     {1, "RBSzybkie", 0, 3},  {3, "RBWolne", 2, 1},
      {0, "RBNormalne", 1, 2},  {2, "RBSzybkie", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " " << (c.choose ? c.choose : "-") << " " << c.close);
    d.OnModal = [&](TForm& f) {
      if (c.choose) d.Click(&f, c.choose);
      // After the choice's press and release.
      d.Then([&] {
        switch (c.close) {
          case 0: d.Click(&f, "OK"); break;
          case 1: d.PressKey(VK_RETURN); break;
          default: f.DispatchCloseRequest(); break;
        }
      }, 0.5);
    };
    EXPECT_EQ(ChooseTempo(owner, c.current), c.result);
    EXPECT_EQ(owner->ComponentCount(), 0);
  }
}

TEST_F(Tempo, OpensOwnedByTheControlBar) {
  auto* bar = new ControlPanel(owner);
  bar->SetParent(owner);
  bar->SetBounds(0, 672, 1024, 96);
  bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  // The bar may already own controls of its own, so the dialog's removal shows as a return to this
  // count, not to 0.
  const int before = bar->ComponentCount();
  d.OnModal = [&](TForm& f) {
    EXPECT_EQ(f.Owner(), bar);
    EXPECT_EQ(f.Parent(), nullptr);
    d.Click(&f, "RBWolne");
    d.Then([&] { d.Click(&f, "OK"); }, 0.5);
  };
  EXPECT_EQ(ChooseTempo(bar, 3), 1);
  EXPECT_EQ(bar->ComponentCount(), before);
  delete bar;
}

// The bar goes while its tempo dialog is open (the window closed behind it): the dialog
// goes with it, no choice comes back, and nothing of it is touched or freed again.
TEST_F(Tempo, ABarFreedWhileItsDialogIsOpenGivesNoChoice) {
  auto* bar = new ControlPanel(owner);
  bar->SetParent(owner);
  d.OnModal = [&](TForm& f) {
    d.Click(&f, "RBSzybkie");
    d.Then([&] { delete bar; }, 0.5);
  };
  // RBSzybkie was clicked and would give 3 on a normal close, but deleting the owner during the
  // call yields 0. The bar is gone after this line and must not be deleted again.
  EXPECT_EQ(ChooseTempo(bar, 1), 0);
  EXPECT_EQ(d.App().TopModal(), nullptr);
  EXPECT_EQ(owner->ComponentCount(), 0);
}

}  // namespace
}  // namespace kalmira

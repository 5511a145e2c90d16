/*
 * Drives one form through 1500 pseudo-random steps: keys, clicks, pointer moves, typing, waits and
 * switching of Enabled or Visible. The controls to hit come from one shared list, which one
 * button's handler shortens when it frees another control in mid-run. At the end a last frame is
 * taken, and the test checks that the driver recorded no failure and that the handlers really ran.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "forms/forms.h"
#include "forms_test_support.h"

namespace kalmira {
namespace {

using testing_support::DriverTest;

// Random keys, clicks, typing and moves on a form whose handlers free controls, open
// message boxes and move focus: nothing may crash, hang or leave the form unusable.
TEST_F(DriverTest, RandomInputOnEveryControlKeepsTheFormWhole) {
  auto* f = new TForm(&d.App());
  f->SetBounds(0, 0, 420, 300);
  f->SetShowHint(true);
  std::vector<TControl*> all;
  auto add = [&](TControl* c, TWinControl* parent, int l, int t, int w, int h) {
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    c->SetHint("podpowiedź"_cp);
    all.push_back(c);
    return c;
  };
  auto* panel = static_cast<TPanel*>(add(new TPanel(f), f, 5, 5, 200, 120));
  auto* edit = static_cast<TEdit*>(add(new TEdit(f), panel, 5, 5, 60, 21));
  auto* ud = static_cast<TUpDown*>(add(new TUpDown(f), panel, 65, 5, 17, 24));
  ud->SetMin(1);
  ud->SetMax(5);
  ud->SetAssociate(edit);
  // Text that does not parse gives -1, so leaving the field after "x1ż" was typed opens the box.
  // Putting "1" back lets the next exit pass.
  edit->OnExit = [edit](TObject*) {
    if (edit->Text().ToIntDef(-1) < 0) {
      MessageDlg("Nieprawidłowa wartość"_cp, mtError, mbCancel);
      edit->SetText("1");
    }
  };
  auto* combo = static_cast<TComboBox*>(add(new TComboBox(f), panel, 5, 40, 100, 21));
  combo->SetStyle(csDropDownList);
  combo->SetItems({"1", "2", "3", "4", "5"});
  auto* ck = static_cast<TCheckBox*>(add(new TCheckBox(f), panel, 5, 70, 100, 17));
  ck->SetCaption("klawiatura");
  auto* victim = add(new TSpeedButton(f), f, 220, 5, 80, 30);
  auto* killer = static_cast<TButton*>(add(new TButton(f), f, 220, 50, 80, 25));
  killer->OnClick = [&](TObject*) {
    // The entry leaves the list before the control is freed, because later steps pick from the
    // list at random. erase invalidates the iterator, hence the break. On further clicks victim is
    // null and matches no entry.
    for (auto it = all.begin(); it != all.end(); ++it)
      if (*it == victim) {
        all.erase(it);
        delete victim;
        victim = nullptr;
        break;
      }
  };
  auto* group = static_cast<TGroupBox*>(add(new TGroupBox(f), f, 220, 90, 180, 80));
  add(new TRadioButton(f), group, 8, 16, 120, 17);
  add(new TRadioButton(f), group, 8, 40, 120, 17);
  add(new TLabel(f), f, 10, 200, 100, 20);
  add(new TImage(f), f, 120, 200, 60, 60);
  f->Show();

  // A fixed seed, so that a failure can be repeated.
  std::mt19937 rng(12345);
  const Word keys[] = {VK_TAB, VK_SPACE, VK_RETURN, VK_ESCAPE, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT,
                       VK_HOME, VK_END, VK_BACK, VK_DELETE, VK_F4, 'A', '7', VK_ADD};
  for (int i = 0; i < 1500; ++i) {
    switch (rng() % 6) {
      case 0: d.PressKey(keys[rng() % std::size(keys)], (rng() % 5 == 0) ? ssShift : 0); break;
      case 1: d.Click(all[rng() % all.size()]); break;
      // x runs from -10 to 429 and y from -10 to 309 on a form of 420 by 300, so the pointer also
      // goes past each edge.
      case 2: d.MouseMove(f, static_cast<int>(rng() % 440) - 10, static_cast<int>(rng() % 320) - 10); break;
      case 3: d.TypeText("x1ż"_cp); break;
      case 4: d.RunFor((rng() % 1000) / 1000.0); break;
      case 5: {
        TControl* c = all[rng() % all.size()];
        if (rng() % 2) c->SetEnabled(!c->Enabled());
        else c->SetVisible(!c->Visible());
        break;
      }
    }
  }
  d.Frame(f);
  EXPECT_TRUE(d.Failures().empty());
  // The handlers did run: entry checks raised message boxes and the victim went.
  EXPECT_FALSE(d.MessageBoxes().empty());
  EXPECT_EQ(victim, nullptr);
  delete f;
}

}  // namespace
}  // namespace kalmira

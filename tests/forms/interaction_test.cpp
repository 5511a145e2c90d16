/*
 * Plays keys, mouse and time against live forms through the test driver and checks the events,
 * focus, texts and modal results that follow. Clicks and keys act at once, RunFor moves a virtual
 * clock, and Then and Start queue work for a later message loop. ShowModal does not return until
 * its form is done, so whatever is to close the form is queued, hooked or put on a timer
 * beforehand. Handlers are lambdas that often capture locals by reference, so those locals must
 * exist for as long as the handlers can run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms_test_support.h"

namespace kalmira {
namespace {

using testing_support::DriverTest;

// Gives each test a 400 by 300 form owned by the driver's application, plus a log for events. The
// driver sits in the base class, so it exists before the form is made and outlives it.
class FormTest : public DriverTest {
 protected:
  FormTest() {
    form = new TForm(&d.App());
    form->SetBounds(0, 0, 400, 300);
  }
  // The form owns the new control even when another parent is given, so deleting the form frees it
  // wherever it lives. left and top count from the parent. Tab order in the tests follows the
  // order of these calls.
  template <class T>
  T* Add(const char* name, int left, int top, TWinControl* parent = nullptr) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent ? parent : form);
    c->SetLeft(left);
    c->SetTop(top);
    return c;
  }
  // The form has to go first, because the base teardown fails the test if a form is left. A test
  // on this fixture must therefore not delete `form` itself.
  void TearDown() override {
    delete form;
    DriverTest::TearDown();
  }
  TForm* form;
  std::vector<std::string> log;
};

TEST_F(FormTest, TabMovesFocusInTabOrderWithExitBeforeEnter) {
  auto* a = Add<TEdit>("A", 10, 10);
  auto* b = Add<TCheckBox>("B", 10, 40);
  auto* hidden = Add<TEdit>("Hidden", 10, 70);
  hidden->Hide();
  auto* c = Add<TButton>("C", 10, 100);
  auto* off = Add<TEdit>("Off", 10, 130);
  off->SetEnabled(false);
  // Hidden and Off get no handlers. Focus landing on one of them would still show, since the Tab
  // presses would then no longer match the log.
  for (TWinControl* w : std::vector<TWinControl*>{a, b, c}) {
    // w is copied into the lambda because the loop variable is gone by the time focus moves; the
    // log is reached through the fixture.
    w->OnEnter = [&, w](TObject*) { log.push_back("enter " + w->Name().ToUtf8()); };
    w->OnExit = [&, w](TObject*) { log.push_back("exit " + w->Name().ToUtf8()); };
  }
  form->Show();  // the first control gets focus
  d.PressKey(VK_TAB);
  d.PressKey(VK_TAB);
  d.PressKey(VK_TAB);  // round to the first, skipping the hidden and the disabled one
  // Shift+Tab from A, the first, wraps backwards past the disabled Off to C.
  d.PressKey(VK_TAB, ssShift);
  EXPECT_EQ(log, (std::vector<std::string>{"enter A", "exit A", "enter B", "exit B", "enter C", "exit C", "enter A",
                                           "exit A", "enter C"}));
  EXPECT_TRUE(c->Focused());
}

TEST_F(FormTest, AnExitHandlerThatKeepsFocusStopsTheMove) {
  auto* a = Add<TEdit>("A", 10, 10);
  auto* b = Add<TEdit>("B", 10, 40);
  a->OnExit = [&](TObject*) {
    // This runs while focus is already on its way to B. Taking it back here must cancel the move,
    // so B does not end up focused until A reads "ok".
    if (a->Text() != "ok") a->SetFocus();
  };
  form->Show();
  d.Click(b);
  EXPECT_TRUE(a->Focused());
  d.Type(a, "ok");
  d.Click(b);
  EXPECT_TRUE(b->Focused());
}

TEST_F(FormTest, TypingEditsAtTheCaret) {
  auto* e = Add<TEdit>("E", 10, 10);
  int changes = 0;
  e->OnChange = [&](TObject*) { ++changes; };
  form->Show();
  d.Type(e, "acd");
  d.PressKey(VK_LEFT);
  d.PressKey(VK_LEFT);
  d.TypeText("b");        // abcd
  d.PressKey(VK_END);
  d.PressKey(VK_BACK);    // abc
  d.PressKey(VK_HOME);
  d.PressKey(VK_DELETE);  // bc
  d.PressKey(VK_HOME);
  d.PressKey(VK_BACK);    // nothing before the caret
  d.PressKey(VK_END);
  d.PressKey(VK_DELETE);  // nothing after it
  EXPECT_EQ(e->Text(), AnsiString("bc"));
  // Three letters, then "b", one Backspace and one Delete make six changes. The two keys with
  // nothing to delete must not count, although they are pressed.
  EXPECT_EQ(changes, 6);
  e->SetReadOnly(true);
  d.TypeText("x");
  d.PressKey(VK_BACK);
  EXPECT_EQ(e->Text(), AnsiString("bc"));
  e->SetReadOnly(false);
  e->SetMaxLength(3);
  // The caret stands after "bc", so with a limit of three only "x" fits and "yz" is dropped.
  d.TypeText("xyz");
  EXPECT_EQ(e->Text(), AnsiString("bcx"));
  // Windows-1250 letters go in as they are.
  d.Type(e, "źle"_cp);
  // Type replaces the old text instead of adding to it. In Windows-1250 "ź" is one byte, so the
  // word is three characters long and just fits the limit still in force.
  EXPECT_EQ(e->Text(), AnsiString("źle"_cp));
}

TEST_F(FormTest, SpaceTogglesCheckBoxesAndArrowsWalkRadioButtons) {
  auto* ck = Add<TCheckBox>("Ck", 10, 10);
  int ckClicks = 0;
  ck->OnClick = [&](TObject*) { ++ckClicks; };
  auto* box = Add<TGroupBox>("G", 10, 40);
  auto* r1 = Add<TRadioButton>("R1", 8, 16, box);
  auto* r2 = Add<TRadioButton>("R2", 8, 36, box);
  auto* other = Add<TRadioButton>("R3", 10, 200);  // another container: its own choice
  other->SetChecked(true);
  form->Show();
  // Ck was added first, so showing the form gave it the focus and Space goes to it without a
  // click.
  d.PressKey(VK_SPACE);
  EXPECT_TRUE(ck->Checked());
  d.PressKey(VK_SPACE);
  EXPECT_FALSE(ck->Checked());
  EXPECT_EQ(ckClicks, 2);
  d.Click(r1);
  EXPECT_TRUE(r1->Checked());
  // One arrow key does two things: it moves the focus to R2 and checks it, which unchecks R1. R3
  // stands on the form, outside the group box, and keeps its own check.
  d.PressKey(VK_DOWN);
  EXPECT_TRUE(r2->Focused());
  EXPECT_TRUE(r2->Checked());
  EXPECT_FALSE(r1->Checked());
  EXPECT_TRUE(other->Checked());
  // Setting Checked in code runs OnClick too, as the platform does.
  ck->SetChecked(true);
  // ck was unchecked at this point, so the call is a real change and the count goes from 2 to 3.
  EXPECT_EQ(ckClicks, 3);
}

TEST_F(FormTest, ComboBoxArrowsAndTheDroppedListChangeTheSelection) {
  auto* cb = Add<TComboBox>("CB", 10, 10);
  cb->SetStyle(csDropDownList);
  cb->SetItems({"wolne", "normalne", "szybkie"});
  cb->SetItemIndex(1);
  std::vector<int> changes;
  cb->OnChange = [&](TObject*) { changes.push_back(cb->ItemIndex()); };
  form->Show();
  d.PressKey(VK_DOWN);
  d.PressKey(VK_DOWN);  // stays at the last
  d.PressKey(VK_UP);
  // From item 1 the first Down gives 2, the second cannot move and reports nothing, and Up gives
  // 1. OnChange is for real changes only.
  EXPECT_EQ(changes, (std::vector<int>{2, 1}));
  EXPECT_EQ(cb->Text(), AnsiString("normalne"));
  d.Click(cb);
  ASSERT_TRUE(cb->DroppedDown());
  // The open list is an overlay of the form, not a control, so it is clicked by form coordinates
  // instead of by name.
  Rect list = form->CurrentOverlay().rect;
  int row = cb->ItemHeight();
  // One pixel below the top edge plus half a row is the middle of the first row, which selects
  // item 0.
  d.MouseDown(form, list.left + 5, list.top + 1 + row / 2);
  d.MouseUp(form, list.left + 5, list.top + 1 + row / 2);
  EXPECT_FALSE(cb->DroppedDown());
  EXPECT_EQ(cb->ItemIndex(), 0);
  // There are three items, so 7 is out of range and clears the selection; it is not clamped to the
  // last item.
  cb->SetItemIndex(7);
  EXPECT_EQ(cb->ItemIndex(), -1);
}

TEST_F(FormTest, AnUpDownClickStepsItsEditAndStopsAtTheEnds) {
  auto* e = Add<TEdit>("EPoziom", 10, 10);
  auto* ud = Add<TUpDown>("UDPoziom", 135, 10);
  // The range is set before the position, so that 2 is inside it. With the edit already
  // associated, setting the position also writes "2" into the edit.
  ud->SetMin(1);
  ud->SetMax(3);
  ud->SetAssociate(e);
  ud->SetPosition(2);
  std::vector<TUDBtnType> clicks;
  ud->OnClick = [&](TObject*, TUDBtnType b) { clicks.push_back(b); };
  form->Show();
  EXPECT_EQ(e->Text(), AnsiString("2"));
  // The up-down's top left corner in form coordinates, which is what MouseDown and MouseUp take.
  Point o = ud->FormOrigin();
  auto clickArrow = [&](bool up) {
    // Three pixels inside the top edge hits the up arrow, three inside the bottom edge the down
    // arrow.
    int x = o.x + ud->Width() / 2, y = o.y + (up ? 3 : ud->Height() - 3);
    d.MouseDown(form, x, y);
    d.MouseUp(form, x, y);
  };
  clickArrow(true);
  // The first click goes from 2 to 3 and the second finds the upper end, so the value stays.
  clickArrow(true);
  EXPECT_EQ(e->Text(), AnsiString("3"));
  EXPECT_EQ(ud->Position(), 3);
  // Typed text is where the next step starts.
  d.Type(e, "2");
  clickArrow(false);
  clickArrow(false);
  EXPECT_EQ(e->Text(), AnsiString("1"));
  // The clicks left the focus on the edit; its own arrow keys step it too.
  EXPECT_TRUE(e->Focused());
  d.PressKey(VK_UP);
  EXPECT_EQ(e->Text(), AnsiString("2"));
  // Each step request is reported, also those at an end that move nothing: 2 to 3, 3 stays, 2 to
  // 1, 1 stays, then 1 to 2 by the arrow key.
  EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btNext, btPrev, btPrev, btNext}));
  ud->SetPosition(99);
  EXPECT_EQ(ud->Position(), 3);
}

TEST_F(FormTest, AnEditWhoseChangeFreesItsUpDownTakesTheStepSafely) {
  auto* e = Add<TEdit>("E", 10, 10);
  auto* ud = Add<TUpDown>("UD", 135, 10);
  ud->SetMax(9);
  ud->SetAssociate(e);
  int clicks = 0;
  ud->OnClick = [&](TObject*, TUDBtnType) { ++clicks; };
  // The step writes the text first, and that runs this handler in the middle of the step. The
  // up-down is gone before its OnClick is due, so the text reads "1" and no click is counted. The
  // handler is attached after SetAssociate, so only the key press can set it off.
  e->OnChange = [&](TObject*) {
    delete ud;
    ud = nullptr;
  };
  form->Show();
  d.Focus(e);
  d.PressKey(VK_UP);
  EXPECT_EQ(ud, nullptr);
  EXPECT_EQ(e->Text(), AnsiString("1"));
  EXPECT_EQ(clicks, 0);
  d.PressKey(VK_UP);  // no up-down any more: nothing steps
  EXPECT_EQ(e->Text(), AnsiString("1"));
}

TEST_F(FormTest, DisabledAndHiddenControlsTakeNoInput) {
  auto* b = Add<TButton>("B", 10, 10);
  auto* sb = Add<TSpeedButton>("SB", 10, 50);
  auto* p = Add<TPanel>("P", 100, 100);
  auto* inner = Add<TButton>("Inner", 5, 5, p);
  int clicks = 0;
  for (TControl* c : std::vector<TControl*>{b, sb, inner}) c->OnClick = [&](TObject*) { ++clicks; };
  form->Show();
  b->SetEnabled(false);
  sb->SetEnabled(false);
  p->SetEnabled(false);  // disables what it holds
  d.Click(b);
  d.Click(sb);
  // inner was never disabled itself; its disabled parent is what keeps the click from it.
  d.Click(inner);
  EXPECT_EQ(clicks, 0);
  sb->SetEnabled(true);
  sb->Hide();
  // Click reports false when the control cannot be reached. The button is enabled again here, so
  // being hidden is the only reason.
  EXPECT_FALSE(d.Click(sb));
  sb->Show();
  EXPECT_TRUE(d.Click(sb));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, PressReleaseAndClickOfAFlatButtonComeInOrderSpacedInTime) {
  auto* sb = Add<TSpeedButton>("PDobrze", 10, 10);
  std::vector<std::pair<std::string, std::int64_t>> events;
  // Each handler notes the virtual time, so the test can check both the order and the pause
  // between press and release.
  sb->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back({"down", d.NowMs()}); };
  sb->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back({"up", d.NowMs()}); };
  sb->OnClick = [&](TObject*) { events.push_back({"click", d.NowMs()}); };
  form->Show();
  std::int64_t t0 = d.NowMs();
  d.Click(form, "pdobrze");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], std::make_pair(std::string("down"), t0));
  // OnClick comes before OnMouseUp, as the release first makes the click and then reports itself.
  // Both follow the press by the driver's hold time.
  EXPECT_EQ(events[1].first, "click");
  EXPECT_EQ(events[2], std::make_pair(std::string("up"), t0 + TestDriver::kClickHoldMs));
  // Released outside: no click.
  Point o = sb->FormOrigin();
  d.MouseDown(form, o.x + 2, o.y + 2);
  d.MouseUp(form, o.x + 300, o.y + 200);
  // Three events from the click before plus one press and one release. The button still hears the
  // release far outside its bounds, but no click is made of it.
  EXPECT_EQ(events.size(), 5u);
}

TEST_F(FormTest, HintsShowAfterTheHoverDelayOnlyWhenTheFormShowsHints) {
  auto* b = Add<TButton>("B", 10, 10);
  b->SetHint("Początkowy poziom trudności."_cp);
  form->Show();
  d.Hover(b);
  d.RunFor(1);
  EXPECT_TRUE(form->ShownHint().empty());
  form->SetShowHint(true);
  // Moving off the button first makes the next hover a new one, so the delay starts from zero.
  d.MouseMove(form, 0, 0);
  d.Hover(b);
  d.RunFor(0.4);
  EXPECT_TRUE(form->ShownHint().empty());
  // 0.4 s was too early and 0.6 s in total is enough, so the delay lies between the two.
  d.RunFor(0.2);
  EXPECT_EQ(form->ShownHint(), AnsiString("Początkowy poziom trudności."_cp));
  d.RunFor(3);  // hides itself after a while
  EXPECT_TRUE(form->ShownHint().empty());
}

// A script that only looks now and then must still see a pointer that left the window and
// came back onto the same control.
TEST_F(FormTest, LeavingAndComingBackOntoAControlCountsAsAChangeOfHover) {
  auto* b = Add<TButton>("B", 10, 10);
  form->Show();
  d.Hover(b);
  // Reaching B has already been counted, so the later checks compare with this number and not with
  // zero.
  const unsigned onB = form->HoverChanges();
  d.Hover(b);  // moving within it is no change
  EXPECT_EQ(form->HoverChanges(), onB);
  form->DispatchMouseLeave();
  EXPECT_EQ(form->HoverControl(), nullptr);
  d.Hover(b);
  EXPECT_EQ(form->HoverControl(), b);
  // Leaving counts once and coming back counts once. The hovered control alone would look the same
  // before and after.
  EXPECT_EQ(form->HoverChanges(), onB + 2);
}

TEST_F(FormTest, CursorsFollowTheControlUnlessTheScreenOverridesThem) {
  auto* e = Add<TEdit>("E", 10, 10);
  e->SetCursor(crIBeam);
  form->Show();
  d.Hover(e);
  EXPECT_EQ(d.Backend().CursorShown(), crIBeam);
  Screen->SetCursor(crNone);  // a touch screen: no cursor anywhere
  // The change shows at once, with the pointer standing still. Going back to crDefault brings the
  // edit's own cursor back in the same way.
  EXPECT_EQ(d.Backend().CursorShown(), crNone);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(d.Backend().CursorShown(), crIBeam);
  // (300, 250) is bare form, away from the edit, so the form's arrow is shown.
  d.MouseMove(form, 300, 250);
  EXPECT_EQ(d.Backend().CursorShown(), crArrow);
}

TEST_F(FormTest, KeyPreviewLetsTheFormSeeKeysFirst) {
  auto* e = Add<TEdit>("E", 10, 10);
  form->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
    log.push_back("form " + std::to_string(key));
    // The key is passed by reference, and setting it to 0 uses it up: the edit then gets nothing.
    if (key == 'Q') key = 0;
  };
  e->OnKeyDown = [&](TObject*, Word& key, TShiftState) { log.push_back("edit " + std::to_string(key)); };
  form->Show();
  d.KeyDown('A');
  form->SetKeyPreview(true);
  d.KeyDown('A');
  d.KeyDown('Q');
  // The first 'A' comes before the preview is on and reaches only the edit. The second goes to the
  // form and then the edit, and 'Q' (81) stops at the form.
  EXPECT_EQ(log, (std::vector<std::string>{"edit 65", "form 65", "edit 65", "form 81"}));
}

// The exercise window previews keys and may free the bar whose control has the focus.
TEST_F(FormTest, AKeyPreviewHandlerMayFreeTheFocusedControl) {
  form->SetKeyPreview(true);
  form->Show();
  struct Case {
    const char* what;
    std::function<void()> send;
  } cases[] = {
      {"key down", [&] { d.KeyDown('A'); }},
      {"key up", [&] { d.KeyUp('A'); }},
      {"character", [&] { d.TypeText("a"); }},
  };
  for (const Case& c : cases) {
    // A new edit for each case, since the handler of the case before has deleted the last one. The
    // reused name is free again for the same reason.
    auto* e = Add<TEdit>("E", 10, 10);
    e->SetFocus();
    ASSERT_TRUE(e->Focused()) << c.what;
    int editSaw = 0;
    e->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++editSaw; };
    e->OnKeyUp = [&](TObject*, Word&, TShiftState) { ++editSaw; };
    e->OnKeyPress = [&](TObject*, char&) { ++editSaw; };
    // All three handlers delete the same edit and none of them clears `e`, so each case has to
    // send exactly one kind of key message.
    form->OnKeyDown = [&](TObject*, Word&, TShiftState) { delete e; };
    form->OnKeyUp = [&](TObject*, Word&, TShiftState) { delete e; };
    form->OnKeyPress = [&](TObject*, char&) { delete e; };
    c.send();
    EXPECT_EQ(editSaw, 0) << c.what;
    EXPECT_EQ(form->FindComponent("E"), nullptr) << c.what;
    // The handlers must be gone before the Tab below and before `e` leaves scope, or the next key
    // would run a delete on an edit that no longer exists.
    form->OnKeyDown = nullptr;
    form->OnKeyUp = nullptr;
    form->OnKeyPress = nullptr;
    d.PressKey(VK_TAB);  // the form still takes keys
  }
}

// A button's own key handler may free the button, whichever key it is and whether it
// frees it on the key going down or up.
TEST_F(FormTest, AButtonFreedByItsOwnKeyHandlerTakesTheKeyNoFurther) {
  form->Show();
  int clicks = 0;
  // Three keys, down or up, and three kinds of button make 18 rounds; the skipped arrow on key up
  // leaves 15.
  for (Word key : {Word(VK_SPACE), Word(VK_RETURN), Word(VK_DOWN)})
    for (bool onUp : {false, true})
      for (int kind = 0; kind < 3; ++kind) {
        if (onUp && key == VK_DOWN) continue;  // the key down has moved the focus on
        // The casts give the three branches one common type, so that the code below can treat
        // every kind of button alike.
        TButtonControl* b = kind == 0   ? static_cast<TButtonControl*>(Add<TButton>("B", 10, 10))
                            : kind == 1 ? static_cast<TButtonControl*>(Add<TCheckBox>("B", 10, 10))
                                        : static_cast<TButtonControl*>(Add<TRadioButton>("B", 10, 10));
        auto* other = Add<TRadioButton>("R", 10, 40);  // an arrow would walk to it
        b->SetFocus();
        b->OnClick = [&](TObject*) { ++clicks; };
        auto free = [&b](TObject*, Word&, TShiftState) {
          delete b;
          b = nullptr;
        };
        (onUp ? b->OnKeyUp : b->OnKeyDown) = free;
        // The count runs on through all rounds, so only the difference within this round says
        // anything. When the button is freed on key up, a click may already have happened, and
        // nothing is checked.
        const int clicksBefore = clicks;
        d.PressKey(key);
        EXPECT_EQ(b, nullptr) << key << " " << onUp << " " << kind;
        if (!onUp) {  // freed before it could act on the key
          EXPECT_EQ(clicks, clicksBefore) << key << " " << kind;
          EXPECT_FALSE(other->Checked()) << key << " " << kind;
        }
        // b was freed by its handler, so only its neighbour is left to remove before the next
        // round adds both again.
        delete other;
      }
}

TEST_F(DriverTest, AModalDialogInsideAModalFormReturnsItsModalResult) {
  auto* outer = new TForm(&d.App());
  outer->SetPosition(poScreenCenter);
  auto* open = new TButton(outer);
  open->SetName("Open");
  open->SetParent(outer);
  TModalResult inner = mrNone;
  open->OnClick = [&](TObject*) {
    // The dialog lives on the handler's stack, so the whole inner modal loop runs inside the outer
    // button's click.
    TForm dlg(nullptr);
    auto* ok = new TButton(&dlg);
    ok->SetName("OK");
    ok->SetParent(&dlg);
    ok->SetModalResult(mrOk);
    // Queued before ShowModal because that call blocks. The step then runs in the dialog's own
    // loop, and clicking OK ends it with mrOk.
    d.Then([&] { d.Click(&dlg, "OK"); });
    inner = dlg.ShowModal();
    // The inner loop is over by now, so this result belongs to the outer form and ends its loop
    // once the handler returns.
    outer->SetModalResult(mrYes);
  };
  d.Then([&] { d.Click(outer, "Open"); });
  EXPECT_EQ(outer->ShowModal(), mrYes);
  EXPECT_EQ(inner, mrOk);
  EXPECT_FALSE(outer->Visible());
  // Equal margins on both sides make twice the left edge plus the width come to the screen's 1024.
  // A form 320 wide would stand at 352.
  EXPECT_EQ((outer->Left() * 2 + outer->Width()), 1024);  // centred on the screen
  delete outer;
}

// The backend keeps a modal form's window above the form it blocks.
TEST_F(DriverTest, AModalFormsOwnerIsTheFormItBlocks) {
  TForm main(&d.App());
  main.Show();
  TForm outer(&d.App());
  // Made after main but never shown, so it would be picked if the owner were chosen by creation
  // order.
  TForm neverShown(&d.App());
  TForm* outerOwner = nullptr;
  TForm* boxOwner = nullptr;
  TForm* box = nullptr;
  d.OnModal = [&](TForm& f) {
    outerOwner = f.ModalOwner();
    // Set from inside the hook, while outer is the modal form. When the answer is asked for, the
    // box itself is on top, so TopModal gives the box and its owner can be read.
    d.AnswerMessageBox = [&](const MessageBoxRecord&) {
      box = d.App().TopModal();
      boxOwner = box->ModalOwner();
      return mrOk;
    };
    // This step waits for outer's loop, so the message box opens while outer is modal. Once the
    // box is answered, the result lets outer.ShowModal return.
    d.Then([&] {
      Application->MessageBox("Wartość poza zakresem: 70."_cp, "Kalmira", MB_OK);
      outer.SetModalResult(mrOk);
    });
  };
  EXPECT_EQ(outer.ShowModal(), mrOk);
  EXPECT_EQ(outerOwner, &main);  // the last form shown, not the last one made
  EXPECT_NE(box, nullptr);
  EXPECT_EQ(boxOwner, &outer);  // the modal form below it
  // A modal form shown again remembers its new owner, not a form that has gone.
  {
    TForm gone(&d.App());
    gone.Show();
    // Replaces the first hook. Setting the result here lets ShowModal return without any queued
    // step.
    d.OnModal = [&](TForm& f) {
      outerOwner = f.ModalOwner();
      f.SetModalResult(mrOk);
    };
    outer.ShowModal();
    EXPECT_EQ(outerOwner, &gone);
  }
  // `gone` was destroyed at the end of the block, so outer must not hold on to a pointer to it.
  EXPECT_EQ(outer.ModalOwner(), nullptr);
}

TEST_F(DriverTest, CloseRunsOnCloseAndAModalFormCanRefuseToClose) {
  auto* f = new TForm(&d.App());
  int closes = 0;
  f->OnClose = [&](TObject*, TCloseAction& a) {
    // Only the first request is refused. caNone leaves the form modal and its loop running, so the
    // second step can still close it.
    if (++closes == 1) a = caNone;
  };
  d.Then([&] { f->Close(); });
  // Queued one virtual second after the start, which is where the 1000 ms below come from.
  d.Then([&] { f->Close(); }, 1);
  // Closing a form without setting a modal result gives mrCancel.
  EXPECT_EQ(f->ShowModal(), mrCancel);
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(d.NowMs(), 1000);
  delete f;
}

TEST_F(DriverTest, TerminatingClosesAModalFormThatMayRefuseWhileItsLoopGoesOn) {
  auto* f = new TForm(&d.App());
  auto* t = new TTimer(f);
  t->SetInterval(100);
  int ticks = 0, queries = 0;
  t->OnTimer = [&](TObject*) { ++ticks; };
  // Refuses until 1.3 s; a loop that asks again without handling messages would ask forever
  // (the bail-out at 1000 questions only keeps a broken loop from hanging the test).
  f->OnCloseQuery = [&](TObject*, bool& can) { can = ++queries > 1000 || d.NowMs() >= 1300; };
  // The script is resumed by the loop inside ShowModal, since nothing else runs messages in
  // between. Terminate after one second makes that loop ask the form to close, again and again
  // while it refuses.
  d.Start([&]() -> TestScript {
    co_await d.Seconds(1);
    d.App().Terminate();
  });
  EXPECT_EQ(f->ShowModal(), mrCancel);
  EXPECT_EQ(d.NowMs(), 1300);
  EXPECT_LE(queries, 8);  // once per message step from 1.0 s to 1.3 s, not in a spin
  // Ticks come every 100 ms, and 0.1 s to 1.2 s makes twelve.
  EXPECT_EQ(ticks, 12);  // closed at 1.3 s before that tick
  delete f;
}

TEST_F(DriverTest, EnterAndEscapePressTheDefaultAndCancelButtons) {
  for (Word key : {VK_RETURN, VK_ESCAPE}) {
    TForm f(nullptr);
    auto* ok = new TButton(&f);
    ok->SetParent(&f);
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = new TButton(&f);
    cancel->SetParent(&f);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    auto* e = new TEdit(&f);
    e->SetParent(&f);
    // Focus is on the edit, so neither button gets the key directly. The form has to find the
    // default button for Enter and the cancel button for Escape.
    f.SetActiveControl(e);
    d.Then([&] { d.PressKey(key); });
    EXPECT_EQ(f.ShowModal(), key == VK_RETURN ? mrOk : mrCancel);
  }
}

TEST_F(DriverTest, MessageBoxesAreRecordedAndAnswered) {
  int r = Application->MessageBox("Kalmira:\nBłąd ładowania danych tekstowych."_cp, "Kalmira", MB_OKCANCEL | MB_ICONERROR);
  // No answer has been set yet, so the driver gives OK by itself. From the next line on the
  // callback decides.
  EXPECT_EQ(r, IDOK);
  d.AnswerMessageBox = [](const MessageBoxRecord&) { return mrCancel; };
  EXPECT_EQ(MessageDlg("Wartość poza zakresem: 70."_cp, mtError, mbCancel), mrCancel);
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_EQ(d.MessageBoxes()[0].text, AnsiString("Kalmira:\nBłąd ładowania danych tekstowych."_cp));
  // MB_OKCANCEL is recorded as the same set of buttons that MessageDlg takes, so both ways of
  // opening a box can be checked alike.
  EXPECT_EQ(d.MessageBoxes()[0].buttons, unsigned(mbOK | mbCancel));
  EXPECT_EQ(d.MessageBoxes()[1].buttons, unsigned(mbCancel));
  EXPECT_EQ(d.MessageBoxes()[1].type, int(mtError));
}

TEST_F(DriverTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
  d.ExpectExceptions();
  auto* t = new TTimer(&d.App());
  int ticks = 0;
  t->OnTimer = [&](TObject*) {
    // Only the first tick throws. The timer must go on afterwards, giving three ticks in three
    // seconds but a single box.
    if (++ticks == 1) throw std::runtime_error("Nieprawidłowa wartość"_cp.data);
  };
  d.RunFor(3);
  EXPECT_EQ(ticks, 3);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, AnsiString("Nieprawidłowa wartość."_cp));
  delete t;
}

TEST(DriverStallTest, AModalLoopWithNothingLeftFailsAtOnceInsteadOfHanging) {
  TestDriver d;
  std::vector<std::string> failures;
  d.OnFailure = [&](const std::string& m) { failures.push_back(m); };
  TForm f(nullptr);
  f.SetCaption("Przyspieszenie"_cp);
  // No timer, step or input is left that could ever close the form. The driver sees this and ends
  // the loop with mrAbort instead of waiting.
  EXPECT_EQ(f.ShowModal(), mrAbort);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("TForm"), std::string::npos);
  // Forms left alive are reported.
  auto* left = new TForm(nullptr);
  // The check does more than return false: it also reports a failure, which brings the count to
  // two.
  EXPECT_FALSE(d.NoFormsLeft());
  EXPECT_EQ(failures.size(), 2u);
  delete left;
}

}  // namespace
}  // namespace kalmira

namespace kalmira {
namespace {

TEST(DriverStallTest, AModalFormThatNobodyClosesFailsAfterItsVirtualTimeLimit) {
  TestDriver d;
  std::vector<std::string> failures;
  d.OnFailure = [&](const std::string& m) { failures.push_back(m); };
  // The limit is in virtual milliseconds, so the test does not really wait a minute.
  d.Backend().SetModalTimeLimit(60 * 1000);
  TForm f(nullptr);
  // The timer keeps the loop supplied with events, so it never runs dry and only the time limit
  // can end it. One tick a second makes 60 by then.
  TTimer t(&f);
  int ticks = 0;
  t.OnTimer = [&](TObject*) { ++ticks; };
  EXPECT_EQ(f.ShowModal(), mrAbort);
  EXPECT_EQ(ticks, 60);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("60 s"), std::string::npos);
}

}  // namespace
}  // namespace kalmira

namespace kalmira {
namespace {

using testing_support::DriverTest;
using testing_support::MakeWav;

// However the scope is left, the objects installed before come back, once.
TEST(InstallApplicationTest, AScopedInstallationPutsBackWhatWasThereHoweverTheScopeEnds) {
  TestDriver host;
  // Taken before anything else is installed, as the values that must be back each time a scope has
  // ended.
  TApplication* const hostApp = Application;
  TScreen* const hostScreen = Screen;
  TApplication own;
  TScreen ownScreen(nullptr, &own);
  try {
    ScopedApplication installed(&own, &ownScreen);
    EXPECT_EQ(Application, &own);
    EXPECT_EQ(Screen, &ownScreen);
    // Leaves the block by an exception, so the destructor alone has to put the host's objects
    // back.
    throw std::runtime_error("left early");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Application, hostApp);
  EXPECT_EQ(Screen, hostScreen);
  {
    ScopedApplication outer(&own, &ownScreen);
    outer.Restore();
    EXPECT_EQ(Application, hostApp);
    // Opened while outer is still in scope but already restored. What it remembers is therefore
    // the host's application, not `own`.
    ScopedApplication inner(&own, &ownScreen);
    EXPECT_EQ(Application, &own);
  }  // inner puts the host's back; outer has restored already and leaves it
  EXPECT_EQ(Application, hostApp);
  EXPECT_EQ(Screen, hostScreen);
  // Another installation in the scope's place (a module initialised again) still puts
  // back what came before the scope, also after an early restore.
  TApplication other;
  TScreen otherScreen(nullptr, &other);
  {
    ScopedApplication scope(&own, &ownScreen);
    scope.Replace(&other, &otherScreen);
    EXPECT_EQ(Application, &other);
    // Replace changes what is installed but not what is remembered: the scope still goes back to
    // the host, not to `own`.
    EXPECT_EQ(scope.Previous().application, hostApp);
    scope.Restore();
    // Installing again after Restore makes the scope responsible once more, so leaving the block
    // has to restore a second time.
    scope.Replace(&other, &otherScreen);
  }
  EXPECT_EQ(Application, hostApp);
  EXPECT_EQ(Screen, hostScreen);
}

TEST(InstallApplicationTest, TheClockAndTheSoundsFollowTheInstalledApplication) {
  TestDriver host(EncodeDate(2026, 5, 1) + EncodeTime(12, 0, 0, 0));
  TApplication own;
  TScreen ownScreen(nullptr, &own);
  // The module swaps in its own objects and back, as a module inside a host does.
  {
    ScopedApplication installed(&own, &ownScreen);
    EXPECT_EQ(installed.Previous().application, &host.App());
    EXPECT_EQ(Application, &own);
  }
  host.RunFor(10);
  EXPECT_EQ(FormatLongTime(Now()), AnsiString("12:00:10"));
  auto wav = MakeWav(1000);
  // Without SND_ASYNC the call plays to the end, so one second of sound moves the virtual clock
  // from 12:00:10 to 12:00:11.
  EXPECT_EQ(PlaySoundA(reinterpret_cast<const char*>(wav.data()), nullptr, SND_MEMORY), 1);
  EXPECT_EQ(host.Sounds().size(), 1u);
  EXPECT_EQ(FormatLongTime(Now()), AnsiString("12:00:11"));
  EXPECT_EQ(Screen->Width(), 1024);
}

TEST_F(DriverTest, ARadioGroupKeepsOneItemAndReportsClicks) {
  auto* f = new TForm(&d.App());
  auto* rg = new TRadioGroup(f);
  rg->SetParent(f);
  rg->SetBounds(8, 8, 150, 90);
  rg->SetItems({"wolne", "normalne", "szybkie"});
  int clicks = 0;
  rg->OnClick = [&](TObject*) { ++clicks; };
  f->Show();
  // Buttons(2) is the radio button of the third item. The click lands on that button, and the
  // group reports it through its own OnClick.
  d.Click(rg->Buttons(2));
  EXPECT_EQ(rg->ItemIndex(), 2);
  d.Click(rg->Buttons(0));
  EXPECT_EQ(rg->ItemIndex(), 0);
  EXPECT_FALSE(rg->Buttons(2)->Checked());
  EXPECT_EQ(clicks, 2);
  // Any index below the first item means no choice, and reads back as -1 whatever negative number
  // was given.
  rg->SetItemIndex(-5);
  EXPECT_EQ(rg->ItemIndex(), -1);
  delete f;
}

TEST_F(DriverTest, AFormClosedWithCaFreeIsFreedAfterTheEvent) {
  auto* f = new TForm(nullptr);
  f->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  // The token expires when the form is destroyed, so it can be asked after `f` has become a
  // dangling pointer.
  TAliveToken alive = f->AliveToken();
  f->Show();
  f->Close();
  EXPECT_FALSE(alive.expired());  // still inside the event
  // Handles pending work without moving the clock, and the delayed free is part of it. The test
  // must not delete the form as well.
  d.RunFor(0);
  EXPECT_TRUE(alive.expired());
}

TEST_F(DriverTest, TheTitleBarCloseBoxClosesTheForm) {
  auto* f = new TForm(&d.App());
  f->SetBorderStyle(bsDialog);
  f->SetBounds(10, 10, 200, 120);
  int closes = 0;
  f->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  f->Show();
  Rect box = f->CloseBoxRect();
  ASSERT_FALSE(box.Empty());
  // Press and release both fall inside the box, two pixels from its corner.
  d.MouseDown(f, box.left + 2, box.top + 2);
  d.MouseUp(f, box.left + 2, box.top + 2);
  EXPECT_EQ(closes, 1);
  // The handler leaves the close action as it was, which hides the form but does not free it, so
  // the delete is still needed.
  EXPECT_FALSE(f->Visible());
  delete f;
}

}  // namespace
}  // namespace kalmira

namespace kalmira {
namespace {

TEST(ApplicationRunTest, RunEndsWhenTheMainFormIsFreed) {
  TestDriver d;
  d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  // The first form made this way becomes the main form, on which Run depends.
  auto* f = d.App().CreateForm<TForm>();
  EXPECT_EQ(d.App().MainForm(), f);
  // Not owned by the form, so the timer stays alive while the form it releases goes away.
  TTimer t(nullptr);
  // Release leaves the freeing to the loop, which then ends because no main form is left. The
  // first tick comes at 1000 ms.
  t.OnTimer = [&](TObject*) { f->Release(); };
  d.App().Run();
  EXPECT_EQ(d.App().MainForm(), nullptr);
  EXPECT_EQ(d.NowMs(), 1000);
}

}  // namespace
}  // namespace kalmira

namespace kalmira {
namespace {

TEST(ModalExceptionTest, AnExceptionInOnShowOrOnCloseReachesTheCallerOfShowModal) {
  TestDriver d;
  d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  for (int where = 0; where < 2; ++where) {
    TForm f(nullptr);
    if (where == 0) f.OnShow = [](TObject*) { throw std::runtime_error("show"); };
    else f.OnClose = [](TObject*, TCloseAction&) { throw std::runtime_error("close"); };
    // With a throwing OnShow this step is left in the queue. It refers to `f`, so the RunFor at
    // the end of the round has to use it up while the form still exists.
    d.Then([&] { f.Close(); });
    // The exception passes through ShowModal to its caller instead of going to the application's
    // display, which is why no message box is expected at the end.
    EXPECT_THROW(f.ShowModal(), std::runtime_error);
    // The modal state must be undone on the way out, or the application would go on treating this
    // form as its top modal one.
    EXPECT_FALSE(f.Modal());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(d.App().TopModal(), nullptr);
    d.RunFor(1);  // a left-over step finds the form gone or hidden
  }
  EXPECT_TRUE(d.MessageBoxes().empty());
}

}  // namespace
}  // namespace kalmira

namespace kalmira {
namespace {

TEST(ModalExceptionTest, AFormFreedDuringItsOwnModalLoopEndsTheLoop) {
  TestDriver d;
  auto* f = new TForm(nullptr);
  // Owned by the form, so the delete in the handler also frees the timer whose tick is running.
  // ShowModal must return without using the freed form.
  auto* t = new TTimer(f);
  t->OnTimer = [f](TObject*) { delete f; };
  EXPECT_EQ(f->ShowModal(), mrAbort);
  EXPECT_EQ(d.App().TopModal(), nullptr);
  EXPECT_TRUE(d.TopLevelForms().empty());
  // The loop is over: a long main loop afterwards is no modal loop left open.
  auto* main = d.App().CreateForm<TForm>();
  main->Show();
  // The first part has already moved the clock, so the end time is measured from here.
  const std::int64_t start = d.NowMs();
  TTimer end(nullptr);
  // Seven hours are 25,200,000 ms, which still fits an int.
  end.SetInterval(7 * 3600 * 1000);
  end.OnTimer = [&](TObject*) { main->Close(); };
  d.App().Run();
  EXPECT_EQ(d.NowMs(), start + 7 * 3600 * 1000);
  EXPECT_TRUE(d.Failures().empty());
  // Closing the main form ended Run but did not free the form.
  delete main;
}

}  // namespace
}  // namespace kalmira

namespace kalmira {
namespace {

using testing_support::DriverTest;

// The settings page's pattern: remember the text on entry, check it on exit, complain in a
// message box and put the old text back.
TEST_F(DriverTest, AnEntryCheckOnExitShowsAMessageBoxAndRestoresTheText) {
  auto* f = new TForm(&d.App());
  auto* e = new TEdit(f);
  e->SetParent(f);
  e->SetText("30");
  auto* next = new TEdit(f);
  next->SetParent(f);
  next->SetTop(40);
  AnsiString saved;
  // Showing the form focuses e, so the first value saved is "30". Every later entry saves the text
  // again.
  e->OnEnter = [&](TObject*) { saved = e->Text().Trim(); };
  e->OnExit = [&](TObject*) {
    AnsiString t = e->Text().Trim();
    e->SetText(t);
    // Text that is not a number gives the default -1, so one test turns away both "12a" and
    // negative numbers.
    if (t.ToIntDef(-1) < 0) {
      MessageDlg("Nieprawidłowa wartość: "_cp + t + ".", mtError, mbCancel);
      // The old text goes back only after the box has been answered. The handler does not take the
      // focus back, so Tab still ends on the next edit.
      e->SetText(saved);
    }
  };
  f->Show();
  d.Type(e, "12a");
  d.PressKey(VK_TAB);
  EXPECT_EQ(e->Text(), AnsiString("30"));
  EXPECT_TRUE(next->Focused());
  // Typing focuses e again. The blanks are trimmed on exit, 45 passes the check, and the number of
  // boxes stays at one.
  d.Type(e, " 45 ");
  d.Click(next);
  EXPECT_EQ(e->Text(), AnsiString("45"));
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, AnsiString("Nieprawidłowa wartość: 12a."_cp));
  delete f;
}

}  // namespace
}  // namespace kalmira

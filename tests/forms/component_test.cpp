/*
 * Builds small component trees by hand and checks who frees, finds, colours and places whom. The
 * owner given to a constructor decides who destroys a component, while SetParent decides which
 * form or panel it lives in, and the tests pull these two apart on purpose. Tests on the
 * DriverTest fixture share its driver `d`, whose teardown expects no forms left, so they must free
 * their forms before they end. The plain TEST cases make their own driver, or none at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms_test_support.h"

namespace kalmira {
namespace {

using testing_support::DriverTest;

// Records its own destruction.
class Probe : public TComponent {
 public:
  // The log is kept by reference, so it must outlive the probe: the vector is declared before the
  // tree and read after the tree is gone.
  Probe(TComponent* owner, std::vector<std::string>& log, std::string name) : TComponent(owner), log_(log) {
    SetName(name.c_str());
  }
  // This body runs before the base destructor, so the name can still be read, and the probe logs
  // itself before the base frees what it owns.
  ~Probe() override { log_.push_back(Name().ToUtf8()); }
  AnsiString ClassName() const override { return "Probe"; }

 private:
  std::vector<std::string>& log_;
};

TEST(ComponentTest, AnOwnerDestroysWhatItOwnsLastCreatedFirst) {
  std::vector<std::string> log;
  auto* root = new TComponent(nullptr);
  new Probe(root, log, "a");
  auto* b = new Probe(root, log, "b");
  new Probe(b, log, "b1");
  new Probe(root, log, "c");
  EXPECT_EQ(root->FindComponent("B"), b);  // names compare without case
  EXPECT_EQ(root->FindComponent("b1"), nullptr);  // only its own components
  delete root;
  // root frees c first, then b, then a. b writes its own entry before its base destructor frees
  // b1, hence "b" ahead of "b1".
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "b1", "a"}));
}

TEST(ComponentTest, EveryClassAnswersItsExactName) {
  TestDriver d;
  d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  // The form owns every control made in the table, so the single delete at the end frees them all;
  // none of them needs a parent to answer its class name.
  auto* f = new TForm(nullptr);
  struct Case {
    TControl* c;
    const char* name;
  } cases[] = {
      {f, "TForm"},
      {new TPanel(f), "TPanel"},         {new TLabel(f), "TLabel"},
      {new TShape(f), "TShape"},         {new TImage(f), "TImage"},
      {new TSpeedButton(f), "TSpeedButton"}, {new TButton(f), "TButton"},
      {new TCheckBox(f), "TCheckBox"},   {new TRadioButton(f), "TRadioButton"},
      {new TRadioGroup(f), "TRadioGroup"}, {new TGroupBox(f), "TGroupBox"},
      {new TEdit(f), "TEdit"},           {new TUpDown(f), "TUpDown"},
      {new TComboBox(f), "TComboBox"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.c->ClassName(), AnsiString(c.name));
  TTimer t(nullptr);
  EXPECT_EQ(t.ClassName(), AnsiString("TTimer"));
  EXPECT_EQ(d.App().ClassName(), AnsiString("TApplication"));
  delete f;
}

TEST_F(DriverTest, APanelMovesIntoAnotherFormAndStaysFindableByName) {
  auto* settings = new TForm(&d.App());
  auto* page = new TPanel(settings);
  page->SetName("Panel_Kalmira");
  page->SetParent(settings);
  auto* inner = new TPanel(settings);
  inner->SetParent(page);
  auto* edit = new TEdit(settings);
  edit->SetName("EPoziom");
  edit->SetParent(inner);
  settings->Show();
  d.Focus(edit);
  EXPECT_TRUE(edit->Focused());

  auto* host = new TForm(&d.App());
  host->Show();
  // Only page changes its parent. inner and edit come along as its descendants, while settings
  // goes on owning all three.
  page->SetParent(host);
  // The old form forgets the focus it had on the moved controls.
  EXPECT_EQ(settings->ActiveControl(), nullptr);
  // FindControl follows the parents, here down through page and inner, and ignores case;
  // FindComponent looks at ownership instead.
  EXPECT_EQ(host->FindControl("epoziom"), edit);
  EXPECT_EQ(settings->FindControl("EPoziom"), nullptr);
  EXPECT_EQ(settings->FindComponent("EPoziom"), edit);  // ownership did not move
  EXPECT_EQ(edit->ParentForm(), host);
  d.Type(edit, "7");
  EXPECT_EQ(edit->Text(), AnsiString("7"));
  // Freeing the owner frees the page that lives in the host now.
  delete settings;
  EXPECT_EQ(host->ControlCount(), 0);
  delete host;
}

TEST_F(DriverTest, DestroyingAControlInsideItsOwnClickIsSafe) {
  auto* f = new TForm(&d.App());
  auto* b = new TButton(f);
  b->SetName("B");
  b->SetParent(f);
  int clicks = 0;
  b->OnClick = [&](TObject* s) {
    ++clicks;
    // The delete is the handler's last act, because the button that carries the handler is gone
    // afterwards. The driver's click must still finish and return true.
    delete static_cast<TButton*>(s);
  };
  f->Show();
  EXPECT_TRUE(d.Click(f, "B"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f->ControlCount(), 0);
  // A form freed by its own key handler.
  f->OnKeyDown = [](TObject* s, Word&, TShiftState) { delete static_cast<TForm*>(s); };
  d.PressKey(VK_ESCAPE);
  EXPECT_TRUE(d.TopLevelForms().empty());
}

TEST_F(DriverTest, ParentFontAndColourFollowTheParentUntilSetOwn) {
  auto* f = new TForm(&d.App());
  auto* p = new TPanel(f);
  p->SetParent(f);
  auto* l = new TLabel(f);
  l->SetParent(p);
  f->Font().SetName("Arial");
  f->Font().SetHeight(-37);
  // The label is two levels below the form, and the font passes through the panel because neither
  // has set its own.
  EXPECT_EQ(l->Font().Height(), -37);
  EXPECT_EQ(l->Font().Name(), AnsiString("Arial"));
  p->SetColor(clRed);
  EXPECT_EQ(l->Color(), clRed);  // labels take their parent's colour
  // Setting a size gives the label a font of its own, so the form's later height of -20 must not
  // reach it.
  l->Font().SetSize(10);
  f->Font().SetHeight(-20);
  EXPECT_EQ(l->Font().Size(), 10);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xC8D0D4u);
  EXPECT_EQ(ColorToRGB(clInfoBk), 0xE1FFFFu);
  EXPECT_EQ(ColorToRGB(clWindowText), 0u);
  EXPECT_EQ(clGreen, 0x008000u);
  delete f;
}

TEST_F(DriverTest, AlignedChildrenFillTheirParent) {
  auto* f = new TForm(&d.App());
  // With no border the client area equals the bounds, so the rectangles below follow straight from
  // SetBounds.
  f->SetBorderStyle(bsNone);
  f->SetBounds(0, 0, 300, 200);
  auto* top = new TPanel(f);
  top->SetHeight(30);
  top->SetAlign(alTop);
  top->SetParent(f);
  auto* shape = new TShape(f);
  shape->SetAlign(alClient);
  shape->SetParent(f);
  EXPECT_EQ(shape->BoundsRect(), (Rect{0, 30, 300, 200}));
  // The top panel keeps its height of 30 and takes the new width of 400; the shape gets what
  // remains, from 30 down to 100.
  f->SetBounds(0, 0, 400, 100);
  EXPECT_EQ(top->BoundsRect(), (Rect{0, 0, 400, 30}));
  EXPECT_EQ(shape->BoundsRect(), (Rect{0, 30, 400, 100}));
  delete f;
}

}  // namespace
}  // namespace kalmira

namespace kalmira {
namespace {

TEST(ComponentTest, FormsAndTimersOwnedElsewhereSurviveTheirApplication) {
  auto* owner = new TComponent(nullptr);
  TForm* f = nullptr;
  // Declared before the driver's block because the driver still reports into it while it is being
  // destroyed.
  std::vector<std::string> failures;
  {
    TestDriver d;
    d.OnFailure = [&](const std::string& m) { failures.push_back(m); };
    f = new TForm(owner);
    auto* t = new TTimer(f);
    t->OnTimer = [](TObject*) {};
    f->Show();
    d.RunFor(1);
  }
  EXPECT_EQ(failures.size(), 1u);  // the driver reports the form it cannot free
  f->Hide();
  f->Close();
  delete owner;  // the form and its timer go after their application did
}

}  // namespace
}  // namespace kalmira

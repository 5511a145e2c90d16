// Name/value pairs of a container's controls, found by exact class name at any depth
// of panels and group boxes, sorted by unsigned bytes.
#include <gtest/gtest.h>

#include <string>

#include "driver/test_driver.h"
#include "forms/forms.h"
#include "settings_page/param_list.h"

namespace kalmira {
namespace {

// Looks like an edit field but is another class: the list leaves it out.
class TMyEdit : public TEdit {
 public:
  using TEdit::TEdit;
  AnsiString ClassName() const override { return "TMyEdit"; }
};

class ParamListTest : public ::testing::Test {
 protected:
  ParamListTest() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    form = new TForm(&d.App());
  }
  ~ParamListTest() override { delete form; }
  template <class T>
  T* Add(TWinControl* parent, const char* name) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    return c;
  }
  TestDriver d;
  TForm* form = nullptr;
};

TEST_F(ParamListTest, PairsFromEveryDepthSortedByUnsignedBytes) {
  auto* root = Add<TPanel>(form, "Root");
  Add<TCheckBox>(root, "CkB")->SetChecked(true);
  Add<TEdit>(root, "EA")->SetText("7");
  auto* panel = Add<TPanel>(root, "P");
  auto* tempo = Add<TComboBox>(panel, "CBSzybkosc");
  tempo->SetItems({"wolne", "normalne", "szybkie"});
  tempo->SetItemIndex(1);
  auto* box = Add<TGroupBox>(root, "G");
  Add<TLabel>(box, "LOpis")->SetCaption("opis");
  auto* inner = Add<TPanel>(box, "PInner");
  Add<TRadioButton>(inner, "RBx");
  Add<TUpDown>(box, "UDa")->SetMax(200);
  static_cast<TUpDown*>(box->FindControl("UDa"))->SetPosition(120);
  auto* group = Add<TRadioGroup>(root, "RGwybor");
  group->SetItems({"a", "b"});
  Add<TMyEdit>(root, "EMine")->SetText("x");
  Add<TEdit>(root, "E\xB9")->SetText("high");  // "ą": above every ASCII name
  Add<TButton>(root, "BOk");
  Add<TShape>(root, "SKreska");

  LPAR list;
  list.push_back({"stale", "pair"});
  CollectControls(root, list);
  AnsiString text;
  ParamsToText(list, text);
  EXPECT_EQ(text, "CBSzybkosc=normalne; CkB=1; EA=7; E\xB9=high; RBx=0; RGwybor=-1; UDa=120; ");
  ASSERT_EQ(list.size(), 7u);  // the list is left sorted
  EXPECT_EQ(list.front().first, "CBSzybkosc");
  EXPECT_EQ(list.back().first, "UDa");
}

TEST_F(ParamListTest, NothingRecognisedGivesAnEmptyText) {
  auto* root = Add<TPanel>(form, "Root");
  Add<TLabel>(root, "L");
  LPAR list{{"stale", "pair"}};
  CollectControls(root, list);
  AnsiString text("old");
  ParamsToText(list, text);
  EXPECT_EQ(text, "");
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(PageParameterText(nullptr), "");
}

}  // namespace
}  // namespace kalmira

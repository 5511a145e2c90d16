#pragma once
// A settings page form on the headless driver, owned by the driver's application as a
// module's page is owned by its host's.
#include <gtest/gtest.h>

#include <string>

#include "driver/test_driver.h"
#include "forms/forms.h"
#include "settings_page/kalmira_panel_form.h"

namespace kalmira::testing {

class PageTest : public ::testing::Test {
 protected:
  PageTest() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    page = new TKalmiraPanelForm(&d.App());
  }
  void TearDown() override {
    delete page;
    EXPECT_TRUE(d.NoFormsLeft());
  }
  // A page control by its name without the module prefix.
  template <class T = TControl>
  T* Get(const char* name) {
    TControl* c = page->Panel_Kalmira->FindControl(AnsiString("Kalmira") + name);
    EXPECT_NE(c, nullptr) << name;
    return static_cast<T*>(c);
  }
  TEdit* Edit(const char* name) { return Get<TEdit>(name); }
  TCheckBox* Check(const char* name) { return Get<TCheckBox>(name); }
  // The messages shown so far, in UTF-8.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const MessageBoxRecord& r : d.MessageBoxes()) out.push_back(r.text.ToUtf8());
    return out;
  }

  TestDriver d;
  TKalmiraPanelForm* page = nullptr;
};

}  // namespace kalmira::testing

namespace kalmira::testing {

// The page shown on its own, as a host's dialog would show it (without the modal loop).
class ShownPageTest : public PageTest {
 protected:
  ShownPageTest() { page->Show(); }
  // Types into a field and leaves it with Tab.
  void Enter(const char* field, const char* utf8Text) {
    d.Type(Edit(field), AnsiString::FromUtf8(utf8Text));
    d.PressKey(VK_TAB);
  }
  // One press of an up-down's upper or lower arrow.
  void Arrow(const char* upDown, bool up) {
    TControl* ud = Get(upDown);
    Point o = ud->FormOrigin();
    TForm* f = ud->ParentForm();
    const int x = o.x + ud->Width() / 2, y = o.y + (up ? 4 : ud->Height() - 4);
    d.MouseDown(f, x, y);
    d.MouseUp(f, x, y);
  }
};

}  // namespace kalmira::testing

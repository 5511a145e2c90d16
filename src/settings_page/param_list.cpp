/*
 * Turns the controls of a page into one line of text: a recursive walk gathers name and value
 * pairs, which are then sorted and joined.
 */
#include "settings_page/param_list.h"

#include <algorithm>

#include "forms/std_ctrls.h"

namespace kalmira {

namespace {

// Visibility and enabled state are not looked at, so a hidden check box still adds its pair.
void Collect(TWinControl* container, LPAR& list) {
  for (int i = 0; i < container->ControlCount(); ++i) {
    TControl* c = container->Controls(i);
    // By exact class name, never by the language's type information: the page's
    // controls may come from another copy of the window library.
    const AnsiString kind = c->ClassName();
    if (kind == "TEdit") {
      list.push_back({c->Name(), c->Text()});
    } else if (kind == "TUpDown") {
      // The exact name match above is what makes these casts valid.
      list.push_back({c->Name(), IntToStr(static_cast<TUpDown*>(c)->Position())});
    } else if (kind == "TComboBox") {
      list.push_back({c->Name(), c->Text()});
    } else if (kind == "TCheckBox") {
      list.push_back({c->Name(), static_cast<TCheckBox*>(c)->Checked() ? "1" : "0"});
    } else if (kind == "TRadioButton") {
      list.push_back({c->Name(), static_cast<TRadioButton*>(c)->Checked() ? "1" : "0"});
    } else if (kind == "TRadioGroup") {
      list.push_back({c->Name(), IntToStr(static_cast<TRadioGroup*>(c)->ItemIndex())});
    } else if (kind == "TGroupBox" || kind == "TPanel") {
      Collect(c->AsWinControl(), list);
    }
  }
}

// Comparing as unsigned puts bytes from 0x80 up after ASCII, even where char is signed.
bool NameBefore(const PARAM& a, const PARAM& b) {
  return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                      [](char x, char y) {
                                        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                                      });
}

}  // namespace

void CollectControls(TWinControl* container, LPAR& list) {
  list.clear();
  if (container) Collect(container, list);
}

void ParamsToText(LPAR& list, AnsiString& text) {
  // Reorders the caller's list itself; equal names keep the order in which they were collected. A
  // checked CkMysz and an EPoziom holding 1 give "CkMysz=1; EPoziom=1; ", with the separator also
  // at the end.
  std::stable_sort(list.begin(), list.end(), NameBefore);
  text.clear();
  for (const PARAM& p : list) {
    text += p.first;
    text += '=';
    text += p.second;
    text += "; ";
  }
}

AnsiString PageParameterText(TWinControl* page) {
  LPAR list;
  CollectControls(page, list);
  AnsiString text;
  ParamsToText(list, text);
  return text;
}

}  // namespace kalmira

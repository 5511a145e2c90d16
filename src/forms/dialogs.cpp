#include "forms/dialogs.h"

#include <algorithm>
#include <memory>

#include "forms/application.h"
#include "forms/std_ctrls.h"

namespace kalmira {

namespace {
struct ButtonInfo {
  TMsgDlgBtn btn;
  const char* name;
  AnsiString caption;
  TModalResult result;
};

const std::vector<ButtonInfo>& AllButtons() {
  static const std::vector<ButtonInfo> all = {
      {mbYes, "Yes", "&Tak"_cp, mrYes},          {mbNo, "No", "&Nie"_cp, mrNo},
      {mbOK, "OK", "OK"_cp, mrOk},               {mbCancel, "Cancel", "Anuluj"_cp, mrCancel},
      {mbAbort, "Abort", "&Przerwij"_cp, mrAbort}, {mbRetry, "Retry", "&Ponów"_cp, mrRetry},
      {mbIgnore, "Ignore", "&Ignoruj"_cp, mrIgnore},
  };
  return all;
}

AnsiString TypeCaption(TMsgDlgType t) {
  switch (t) {
    case mtWarning: return "Ostrzeżenie"_cp;
    case mtError: return "Błąd"_cp;
    case mtInformation: return "Informacja"_cp;
    case mtConfirmation: return "Potwierdź"_cp;
    case mtCustom: break;
  }
  return Application->Title();
}
}  // namespace

TMessageForm::TMessageForm(TComponent* owner, const AnsiString& text, const AnsiString& caption, TMsgDlgType type,
                           TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
    : TForm(owner), text_(text), type_(type) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetCaption(caption);
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-11);
  if (buttons == 0) buttons = mbOK;
  const bool icon = type != mtCustom;
  iconRect_ = icon ? Rect::XYWH(12, 12, 32, 32) : Rect{};
  auto* label = new TLabel(this);
  label->SetName("Message");
  label->SetParent(this);
  label->SetCaption(text);
  label->SetShowAccelChar(false);
  label->SetLeft(icon ? 56 : 12);
  label->SetTop(icon ? std::max(12, 12 + (32 - label->Height()) / 2) : 12);

  std::vector<const ButtonInfo*> chosen;
  for (const ButtonInfo& b : AllButtons())
    if (buttons & b.btn) chosen.push_back(&b);
  const int bw = 75, bh = 25, gap = 8;
  const int rowWidth = static_cast<int>(chosen.size()) * bw + (static_cast<int>(chosen.size()) - 1) * gap;
  const int textRight = label->Left() + label->Width();
  const int cw = std::max({rowWidth + 24, textRight + 12, 180});
  const int textBottom = std::max(label->Top() + label->Height(), icon ? iconRect_.bottom : 0);
  const int by = textBottom + 16;
  SetClientWidth(cw);
  SetClientHeight(by + bh + 12);
  // The cancel button: Cancel, else No, else the only OK.
  TMsgDlgBtn cancel = (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : (buttons & mbOK) ? mbOK : TMsgDlgBtn(0);
  if (!(buttons & defaultButton)) defaultButton = chosen.front()->btn;
  int x = (cw - rowWidth) / 2;
  TButton* focus = nullptr;
  for (const ButtonInfo* b : chosen) {
    auto* btn = new TButton(this);
    btn->SetName(b->name);
    btn->SetParent(this);
    btn->SetCaption(b->caption);
    btn->SetModalResult(b->result);
    btn->SetBounds(x, by, bw, bh);
    btn->SetDefault(b->btn == defaultButton);
    btn->SetCancel(b->btn == cancel);
    if (b->btn == defaultButton) focus = btn;
    x += bw + gap;
  }
  if (focus) SetActiveControl(focus);
}

void TMessageForm::Paint(TCanvas& canvas) {
  TForm::Paint(canvas);
  render::Painter* p = canvas.Painter();
  if (!p || iconRect_.Empty()) return;
  Rect nc = NonClient();
  Rect r = iconRect_.Offset(nc.left, nc.top);
  render::FontSpec f;
  f.Name = "Arial";
  f.Height = -22;
  f.Bold = true;
  f.Color = 0xFFFFFF;
  AnsiString mark;
  switch (type_) {
    case mtError:
      p->FillEllipse(r, 0x0000FF);
      p->Line({r.left + 10, r.top + 10}, {r.right - 10, r.bottom - 10}, 0xFFFFFF, 4);
      p->Line({r.right - 10, r.top + 10}, {r.left + 10, r.bottom - 10}, 0xFFFFFF, 4);
      return;
    case mtWarning: {
      render::Point tri[] = {{r.left + 16, r.top}, {r.right, r.bottom - 2}, {r.left, r.bottom - 2}};
      p->FillPolygon(std::span<const render::Point>(tri), 0x00FFFF);
      f.Color = 0;
      mark = "!";
      break;
    }
    case mtInformation:
      p->FillEllipse(r, 0xFF0000);
      mark = "i";
      break;
    case mtConfirmation:
      p->FillEllipse(r, 0x008000);
      mark = "?";
      break;
    case mtCustom:
      return;
  }
  p->SetFont(f);
  render::TextSize ts = p->TextExtent(mark);
  p->TextOut(r.left + (r.Width() - ts.cx) / 2, r.top + (r.Height() - ts.cy) / 2 + 2, mark, f.Color);
}

int MessageDlg(const AnsiString& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  if (buttons == 0) buttons = mbOK;
  TMsgDlgBtn def = mbOK;
  for (const ButtonInfo& b : AllButtons())
    if (buttons & b.btn) {
      def = b.btn;
      break;
    }
  auto dlg = std::make_unique<TMessageForm>(nullptr, text, TypeCaption(type), type, buttons, def);
  TModalResult r = dlg->ShowModal();
  // Closing without a matching button counts as the cancel choice.
  bool present = false;
  for (const ButtonInfo& b : AllButtons())
    if ((buttons & b.btn) && b.result == r) present = true;
  if (!present) r = (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : (buttons & mbOK) ? mrOk : mrCancel;
  return r;
}

void ShowMessage(const AnsiString& text) {
  auto dlg = std::make_unique<TMessageForm>(nullptr, text, Application->Title(), mtCustom, mbOK, mbOK);
  dlg->ShowModal();
}

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
  TMsgDlgButtons buttons = mbOK;
  switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = mbOK | mbCancel; break;
    case MB_ABORTRETRYIGNORE: buttons = mbAbort | mbRetry | mbIgnore; break;
    case MB_YESNOCANCEL: buttons = mbYes | mbNo | mbCancel; break;
    case MB_YESNO: buttons = mbYes | mbNo; break;
    case MB_RETRYCANCEL: buttons = mbRetry | mbCancel; break;
    default: break;
  }
  TMsgDlgType type = mtCustom;
  switch (flags & 0xF0) {
    case MB_ICONERROR: type = mtError; break;
    case MB_ICONQUESTION: type = mtConfirmation; break;
    case MB_ICONWARNING: type = mtWarning; break;
    case MB_ICONINFORMATION: type = mtInformation; break;
    default: break;
  }
  TMsgDlgBtn def = mbOK;
  for (const ButtonInfo& b : AllButtons())
    if (buttons & b.btn) {
      def = b.btn;
      break;
    }
  auto dlg = std::make_unique<TMessageForm>(nullptr, text, caption.empty() ? title_ : caption, type, buttons, def);
  TModalResult r = dlg->ShowModal();
  bool present = false;
  for (const ButtonInfo& b : AllButtons())
    if ((buttons & b.btn) && b.result == r) present = true;
  if (!present) r = (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : (buttons & mbOK) ? mrOk : mrCancel;
  return r;  // IDOK... share the values of the modal results
}

}  // namespace kalmira

#pragma once
// Message boxes and message dialogs: modal forms of our own, drawn by our painter.
#include <initializer_list>

#include "forms/form.h"

namespace kalmira {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using enum TMsgDlgType;
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16,
                             mbRetry = 32, mbIgnore = 64 };
using TMsgDlgButtons = unsigned;

// The form a message box is: its text, icon and buttons are real controls, so a test
// driver can read and click them.
class TMessageForm : public TForm {
 public:
  TMessageForm(TComponent* owner, const AnsiString& text, const AnsiString& caption,
               TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);
  AnsiString ClassName() const override { return "TMessageForm"; }
  const AnsiString& MessageText() const { return text_; }
  TMsgDlgType DialogType() const { return type_; }
  void Paint(TCanvas& canvas) override;

 private:
  AnsiString text_;
  TMsgDlgType type_;
  Rect iconRect_;
};

// Returns the modal result of the button pressed (mrOk, mrCancel...).
int MessageDlg(const AnsiString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
void ShowMessage(const AnsiString& text);

}  // namespace kalmira

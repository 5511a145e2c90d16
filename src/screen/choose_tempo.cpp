#include "screen/choose_tempo.h"

#include "forms/form.h"
#include "forms/modal_loop.h"
#include "forms/std_ctrls.h"

namespace kalmira {

int ChooseTempo(TComponent* owner, int current) {
  // Owned by `owner` (the bar), which may free it, and the dialog with it, inside the
  // dialog's loop; the loop frees it otherwise.
  auto* dlg = new TForm(owner);
  dlg->SetName("Przyspieszenie");
  dlg->SetBorderStyle(bsDialog);
  dlg->SetCaption("Przyspieszenie");
  dlg->SetBounds(0, 0, 200, 185);
  dlg->SetPosition(poScreenCenter);

  auto* label = new TLabel(dlg);
  label->SetName("LTempo");
  label->SetParent(dlg);
  label->SetAutoSize(false);
  label->SetBounds(8, 8, 177, 20);
  label->SetCaption("Określ tempo zadania:"_cp);

  auto* box = new TGroupBox(dlg);
  box->SetName("GBTempo");
  box->SetParent(dlg);
  box->SetCaption("Tempo");
  box->SetBounds(8, 28, dlg->Width() - 3 * 8, 85);

  static const char* const names[3] = {"RBWolne", "RBNormalne", "RBSzybkie"};
  const AnsiString captions[3] = {"wolne (domyślne)"_cp, "normalne"_cp, "szybkie"_cp};
  TRadioButton* radios[3];
  for (int i = 0; i < 3; ++i) {
    auto* rb = new TRadioButton(dlg);
    rb->SetName(names[i]);
    rb->SetParent(box);
    rb->SetCaption(captions[i]);
    rb->SetBounds(28, 18 + 20 * i, 130, 17);
    radios[i] = rb;
  }
  if (current >= 1 && current <= 3) radios[current - 1]->SetChecked(true);

  auto* ok = new TButton(dlg);
  ok->SetName("OK");
  ok->SetParent(dlg);
  ok->SetCaption("OK");
  ok->SetBounds(100, 120, 82, 30);
  ok->SetDefault(true);
  // The button only closes the dialog: the answer is whatever radio button is selected.
  ok->SetModalResult(mrCancel);

  TModalLoop loop(*dlg);
  loop.FreeFormAtEnd();
  loop.Run();
  if (!loop.Form()) return 0;  // gone with its owner: no choice
  int tempo = 0;
  for (int i = 0; i < 3; ++i)
    if (radios[i]->Checked()) tempo = i + 1;
  return tempo;
}

}  // namespace kalmira

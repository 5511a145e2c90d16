/*
 * Lays out the training summary once, with the text "Data" standing in each value label, and later
 * fills it from a results record. The constructor stores each value label in values_ under its
 * Value index, and ShowSummary reaches the labels by that index alone, so the array has to be
 * complete before the first call. Fixed texts such as units and brackets are created without
 * keeping a pointer.
 */
#include "screen/info_panel.h"

#include <cmath>

#include "forms/application.h"

namespace kalmira {
namespace {

// The share of `count` in whole percent, truncated; counted in 64 bits so that no count
// of a record can overflow it.
long long Share(int count, long long total) { return static_cast<long long>(count) * 100 / total; }

}  // namespace

InfoPanel::InfoPanel(TComponent* owner) : TPanel(owner) {
  SetBounds(0, 0, 457, 230);
  const int sw = Screen ? Screen->Width() : 0, sh = Screen ? Screen->Height() : 0;
  // On a 1024 by 768 screen this gives left 283 and top 438 (538 less 99.84, truncated), so the
  // lower edge is at 668. Without a Screen object both sizes count as 0.
  SetBounds((sw - 457) / 2, static_cast<int>(std::trunc((sh - 230) - sh * 0.13)), 457, 230);

  AddLabel(this, 8, 8, "Trening - podsumowanie"_cp, true);
  AddLabel(this, 32, 40, "Data"_cp, false);
  values_[vDate] = AddLabel(this, 128, 40, "Data", true);
  AddLabel(this, 32, 64, "Czas trwania"_cp, false);
  values_[vDuration] = AddLabel(this, 128, 64, "Data", true);
  AddLabel(this, 184, 64, "min"_cp, false);
  AddLabel(this, 232, 64, "Czas do końca"_cp, false);
  values_[vTimeLeft] = AddLabel(this, 328, 64, "Data", true);
  AddLabel(this, 384, 64, "min"_cp, false);

  auto box = [&](int left, int top, int width, int height, const AnsiString& caption) {
    auto* g = new TGroupBox(this);
    g->SetParent(this);
    g->SetParentFont(false);
    g->Font().SetName("MS Sans Serif");
    g->Font().SetHeight(-11);
    g->SetCaption(caption);
    g->SetBounds(left, top, width, height);
    return g;
  };
  levels_ = box(24, 88, 185, 57, "Poziom"_cp);
  levels_->SetName("GBPoziom");
  AddLabel(levels_, 8, 16, "początkowy"_cp, false);
  values_[vLevelStart] = AddLabel(levels_, 104, 16, "Data", true);
  AddLabel(levels_, 8, 36, "aktualny"_cp, false);
  values_[vLevelNow] = AddLabel(levels_, 104, 36, "Data", true);

  answers_ = box(232, 88, 205, 105, "Odpowiedzi"_cp);
  answers_->SetName("GBOdpowiedzi");
  const AnsiString rowCaptions[3] = {"prawidłowe"_cp, "błędne"_cp, "przekr. czasu"_cp};
  const Value counts[3] = {vCorrect, vIncorrect, vTimeExp};
  const Value shares[3] = {vCorrectShare, vIncorrectShare, vTimeExpShare};
  // The three arrays run in parallel, so index i must mean the same kind of answer in each; the
  // rows stand at 16, 32 and 48.
  for (int i = 0; i < 3; ++i) {
    const int top = 16 + 16 * i;
    AddLabel(answers_, 8, top, rowCaptions[i], false);
    values_[counts[i]] = AddLabel(answers_, 88, top, "Data", true);
    AddLabel(answers_, 120, top, "(", false);
    values_[shares[i]] = AddLabel(answers_, 126, top, "Data", true);
    AddLabel(answers_, 170, top, "%)", false);
  }
  AddLabel(answers_, 8, 80, "Liczba poprawek"_cp, false);
  values_[vCorrections] = AddLabel(answers_, 96, 80, "Data", true);

  AddLabel(this, 30, 208, "Liczba powtórzeń prezentacji dźwiękowej"_cp, false);
  values_[vPresentations] = AddLabel(this, 260, 208, "Data", true);

  static const char* const valueNames[kValues] = {
      "LData",        "LCzasTrwania", "LCzasDoKonca",     "LPoziomPoczatkowy", "LPoziomAktualny",
      "LPrawidlowe",  "LPrawidloweProcent", "LBledne",     "LBledneProcent",    "LPrzekroczenia",
      "LPrzekroczeniaProcent", "LPoprawki", "LPowtorzenia"};
  // Names go by index, so valueNames must keep the order of Value, and each entry of values_ must
  // be set by now because the loop dereferences it.
  for (int i = 0; i < kValues; ++i) values_[static_cast<std::size_t>(i)]->SetName(valueNames[i]);
}

// The panel owns the label whatever its parent is; left and top are relative to that parent, so
// labels in a group box count from the box.
TLabel* InfoPanel::AddLabel(TWinControl* parent, int left, int top, const AnsiString& text, bool bold) {
  auto* l = new TLabel(this);
  l->SetParent(parent);
  l->SetParentFont(false);
  l->Font().SetName("MS Sans Serif");
  l->Font().SetHeight(-11);
  if (bold) {
    l->Font().SetBold(true);
    l->Font().SetColor(clWindowText);
    l->Font().SetCharset(DEFAULT_CHARSET);
  }
  l->SetCaption(text);
  l->SetBounds(left, top, l->Width(), l->Height());
  return l;
}

void InfoPanel::ShowSummary(const TRN_RESULTS& r, TDateTime timeLimit) {
  auto set = [&](Value v, const AnsiString& text) { ValueLabel(v).SetCaption(text); };
  set(vDate, FormatShortDate(r.StartDateTime));
  set(vDuration, FormatLongTime(r.WorkTime));
  // Work beyond the limit makes this negative; it is then shown as zero time.
  const TDateTime left = timeLimit - r.WorkTime;
  set(vTimeLeft, FormatLongTime(left > 0 ? left : 0.0));
  set(vLevelStart, IntToStr(r.LevelStart));
  set(vLevelNow, IntToStr(r.LevelStop));
  set(vPresentations, IntToStr(r.SoundPresentations));
  set(vCorrections, IntToStr(r.Corrections));
  set(vCorrect, IntToStr(r.Correct));
  set(vIncorrect, IntToStr(r.Incorrect));
  set(vTimeExp, IntToStr(r.TimeExp));
  long long total = static_cast<long long>(r.Correct) + r.Incorrect + r.TimeExp;
  // With no answers yet the divisor becomes 1 and the shares come out as 0. Otherwise they are
  // truncated: 2 correct and 1 incorrect give 66 and 33, so the shares need not add up to 100.
  if (total == 0) total = 1;
  set(vCorrectShare, FormatGrouped2(static_cast<double>(Share(r.Correct, total))));
  set(vIncorrectShare, FormatGrouped2(static_cast<double>(Share(r.Incorrect, total))));
  set(vTimeExpShare, FormatGrouped2(static_cast<double>(Share(r.TimeExp, total))));
  Show();
}

}  // namespace kalmira

#pragma once
// InfoPanel: the summary of the training so far, shown while the exercise is paused.
#include <array>

#include "forms/ext_ctrls.h"
#include "forms/std_ctrls.h"
#include "kalmira/host_abi.h"
#include "text/datetime.h"

namespace kalmira {

class InfoPanel : public TPanel {
 public:
  // The value labels, in the order they are filled.
  enum Value {
    vDate, vDuration, vTimeLeft, vLevelStart, vLevelNow, vCorrect, vCorrectShare,
    vIncorrect, vIncorrectShare, vTimeExp, vTimeExpShare, vCorrections, vPresentations,
    kValues
  };

  // Builds every caption and value label and places the panel on the screen (centred,
  // its lower edge 13 % of the screen height above the bottom). The caller parents it.
  explicit InfoPanel(TComponent* owner);
  AnsiString ClassName() const override { return "InfoPanel"; }

  // Fills every value from the record (`timeLimit` is the training time as a time of
  // day) and shows the panel.
  void ShowSummary(const TRN_RESULTS& results, TDateTime timeLimit);

  TLabel& ValueLabel(Value v) { return *values_[static_cast<std::size_t>(v)]; }
  TGroupBox& LevelsBox() { return *levels_; }
  TGroupBox& AnswersBox() { return *answers_; }

 private:
  TLabel* AddLabel(TWinControl* parent, int left, int top, const AnsiString& text, bool bold);
  std::array<TLabel*, kValues> values_{};
  TGroupBox* levels_ = nullptr;
  TGroupBox* answers_ = nullptr;
};

}  // namespace kalmira

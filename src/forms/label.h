/*
 * Declares a text control whose inline setters store a value and then request a repaint. Word wrap
 * and accelerator marks also go through AdjustSize first, because they affect the measured text
 * and not just its painting.
 */
#pragma once
// The static text label.
#include <vector>

#include "forms/controls.h"

namespace kalmira {

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  AnsiString ClassName() const override { return "TLabel"; }
  // Sizes itself to its text (lines split at '\n').
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a) { alignment_ = a; Invalidate(); }
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout l) { layout_ = l; Invalidate(); }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { transparent_ = v; Invalidate(); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v) { wordWrap_ = v; AdjustSize(); Invalidate(); }
  // "&x" shows x (underlined); "&&" shows "&".
  bool ShowAccelChar() const { return showAccelChar_; }
  // With marks shown "&&" takes the room of one character, without them two, so the size has to be
  // worked out again before the repaint.
  void SetShowAccelChar(bool v) { showAccelChar_ = v; AdjustSize(); Invalidate(); }
  void Paint(TCanvas& canvas) override;
  void AdjustSize();

 protected:
  void TextChanged() override;
  void FontChanged() override;

 private:
  std::vector<AnsiString> Lines(const render::FontSpec& f) const;
  // A new label sizes itself, is not transparent, does not wrap and reads "&" as a mark.
  bool autoSize_ = true, transparent_ = false, wordWrap_ = false, showAccelChar_ = true;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
};

}  // namespace kalmira

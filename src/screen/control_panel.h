#pragma once
// ControlPanel: the strip along the bottom of the exercise window with the answer buttons,
// the loudspeaker picture, the answer clock, the verdict banner and the information panel.
// The bar knows nothing of the exercise: the window picks a layout, attaches its click
// handlers to the slots and drives the bar through the operations below.
#include <array>
#include <vector>

#include "forms/ext_ctrls.h"
#include "forms/std_ctrls.h"
#include "media/resdatfile.h"
#include "screen/choose_tempo.h"
#include "screen/clock.h"
#include "screen/control_button.h"

namespace kalmira {

class ControlPanel : public TPanel {
 public:
  // The eight button slots.
  enum Slot { sTak, sNie, sGotowe, sDobrze, sZle, sMinalCzas, sDalej, sNext, kSlots };
  // The thirteen labels of the information panel.
  enum InfoLabel {
    iNazwa, iModuleName, iCzasMiniony, iTimeExpired, iCzasPozostaly, iTimeLeft, iPoziomTrudn,
    iLevel, iPoprawne, iCorrect, iBledne, iFailed, iLevelNumber, kInfoLabels
  };
  // Handler slots of SetButtonHandler.
  enum HandlerSlot {
    hDobrze = 0, hZle = 1, hMinalCzas = 2, hLoudspeaker = 3, hDalej = 4, hTak = 5, hNie = 6,
    hGotowe = 7, hNext = 8
  };
  // Kinds of ShowBanner.
  enum Banner { bDobrze = 0, bZle = 1, bMinalCzas = 2, bPoprawic = 3, bPrawidlowe = 4, bBlank = 5 };

  // Opens its own data file from `dataFilePath` (a file that cannot be opened leaves the
  // bar without loudspeaker bitmap and clock tiles, nothing more). The caller sets the
  // parent, size and position.
  ControlPanel(TComponent* owner, const AnsiString& dataFilePath);
  ~ControlPanel() override;
  AnsiString ClassName() const override { return "ControlPanel"; }

  // Frees every child of the bar, last first, and forgets them.
  void ClearControls();

  // Builds layout `type` (0-14; another type leaves the bar empty) from the bar's current
  // size. Call after the bar has its final size and after SetInfoMode.
  void SetLayout(int type, bool withLoudspeaker, bool withClock, int zonePercent, bool bannerBold,
                 bool captionsBold);

  // ---- buttons ----
  // 0 PDobrze, 1 PZle, 2 PMinalCzas, 3 the loudspeaker picture, 4 PDalej, 5 PTak, 6 PNie,
  // 7 PGotowe, 8 PNext; another slot or an empty one does nothing.
  void SetButtonHandler(int slot, TNotifyEvent handler);
  // Every button of that name gets the visibility, and its hidden mark with it.
  void ShowButton(bool visible, const AnsiString& name);
  // Removes the banner, then shows every child (forced: clearing its hidden mark; unforced:
  // only the children not kept hidden).
  void ShowAll(bool force);
  void HideLoudspeaker();
  void ShowLoudspeaker();
  void HideClock();
  void ShowClock();
  void SetButtonsColor(TColor color);
  // The caption colour of each button by its name; `other` for any other name.
  void SetCaptionColors(TColor other);
  void SetFrameWidths(int width);
  void SetCursors(TCursor cursor);

  // ---- banner and clock ----
  // Hides every child (hidden marks untouched) and shows the verdict of that kind across
  // the bar; kind 5 (and any kind outside 0-5) leaves the bar blank.
  void ShowBanner(int kind);
  void RemoveBanner();
  void SetClockFraction(float fraction);

  // ---- information panel ----
  // 0 none, 1 the level number only, 2 everything (-1 is taken as 1). Takes effect at the
  // next SetLayout.
  void SetInfoMode(int mode);
  // The value of row 1-7: module name, time worked, time left, level, right, wrong, the
  // large level number.
  void SetInfoText(int row, const AnsiString& text);

  // ---- what the bar holds ----
  RESDATFILE& DataFile() { return data_; }
  ControlButton* Button(Slot s) const { return slots_[static_cast<std::size_t>(s)]; }
  TImage* Loudspeaker() const { return loudspeaker_; }
  CClock* Clock() const { return clock_; }
  TLabel* BannerLabel() const { return banner_; }
  TPanel* PanelInfo() const { return panelInfo_; }
  TLabel* Info(InfoLabel i) const { return info_[static_cast<std::size_t>(i)]; }
  int InfoMode() const { return infoMode_; }
  bool InfoPanelEnabled() const { return infoEnabled_; }
  int ZonePercent() const { return zonePercent_; }
  bool BannerBold() const { return bannerBold_; }
  bool CaptionsBold() const { return captionsBold_; }
  float MarginFactor() const { return margin_; }
  int LayoutType() const { return layoutType_; }

  // The loudspeaker bitmap's entry name.
  static AnsiString LoudspeakerBitmapName();

 private:
  struct Geometry;
  ControlButton* MakeButton(Slot s, const AnsiString& caption, bool centred);
  void FitCaptions(const std::vector<ControlButton*>& buttons, int widthBound, int heightBound);
  void BuildIcons(Geometry& g, bool withLoudspeaker, bool withClock);
  CClock* MakeClock(int side, int left, int top);
  TImage* MakeLoudspeaker(int side, int left, int top);
  void BuildInfoPanel();
  void AddInfoRow(int row, const AnsiString& caption);
  void ApplyInfoMode(int mode);

  bool bannerBold_ = false;
  bool captionsBold_ = false;
  const float margin_;
  RESDATFILE data_;
  std::array<ControlButton*, kSlots> slots_{};
  TImage* loudspeaker_ = nullptr;
  CClock* clock_ = nullptr;
  TLabel* banner_ = nullptr;
  int zonePercent_ = 10;
  bool infoEnabled_ = true;
  TPanel* panelInfo_ = nullptr;
  std::array<TLabel*, kInfoLabels> info_{};
  int infoMode_ = 1;
  int layoutType_ = -1;
  struct BannerFit {
    int width = -1, height = -1;
    bool bold = false;
    int size = 1;
  } bannerFit_;
};

}  // namespace kalmira

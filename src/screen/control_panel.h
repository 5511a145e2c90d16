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
  enum HandlerSlot : int {
    hDobrze = 0, hZle = 1, hMinalCzas = 2, hLoudspeaker = 3, hDalej = 4, hTak = 5, hNie = 6,
    hGotowe = 7, hNext = 8
  };
  // Verdicts of ShowBanner; Blank (and a value outside these) leaves the bar blank.
  enum class Banner : int { Dobrze = 0, Zle = 1, MinalCzas = 2, Poprawic = 3, Prawidlowe = 4, Blank = 5 };
  // The fifteen layout types, by their buttons and arrangement; "block" puts the buttons in
  // the zone at the right of the bar, "centred" in the middle of the bar. This module uses
  // RightWrongCentred and NextCentredWithTimeUp; a value outside the fifteen builds nothing.
  enum class Layout : int {
    YesNoBlock = 0,                  // PTak, PNie over PGotowe, icons in a row
    YesNoUnderIcons = 1,             // the same under the icons
    NextCentred = 2,                 // PDalej alone, full height
    NextUnderIcons = 3,              // PDalej full width under the icons
    NextAndTimeUpRow = 4,            // PMinalCzas, PDalej in one row
    RightWrongBlock = 5,             // PDobrze, PZle over PMinalCzas
    RightWrongUnderIcons = 6,        // the same under the icons
    RightWrongRow = 7,               // PMinalCzas, PDobrze, PZle in one row
    RightWrongRowWithNext = 8,       // as RightWrongRow, [PNext] left of the zone
    NextBlockWithNext = 9,           // PDalej full width, [PNext] left of the zone
    YesNoCentred = 10,               // PGotowe tall, PTak over PNie at its right
    RightWrongCentred = 11,          // PMinalCzas tall, PDobrze over PZle at its right
    NextCentredWithNext = 12,        // PDalej, [PNext] at its left
    RightWrongCentredWithNext = 13,  // as RightWrongCentred, [PNext] at its left
    NextCentredWithTimeUp = 14,      // PDalej, PMinalCzas at its left
  };
  static constexpr int kLayouts = 15;
  // What SetLayout builds besides the buttons, and how.
  struct LayoutOptions {
    bool loudspeaker = false;
    bool clock = false;
    int zonePercent = 10;  // share of the bar's width for the button zone; below 10 is 10
    bool bannerBold = false;
    bool captionsBold = false;
  };
  // What the information panel shows.
  enum class InfoShown : int { Nothing = 0, LevelNumber = 1, Everything = 2 };
  // The value rows of SetInfoText.
  enum class InfoRow : int { ModuleName = 1, TimeWorked, TimeLeft, Level, Right, Wrong, LevelNumber };

  // Opens no file: the bar has no loudspeaker bitmap and clock tiles until OpenDataFile.
  // The caller sets the parent, size and position.
  explicit ControlPanel(TComponent* owner);
  // Opens the bar's own container on that data file (module path), for the layouts
  // built after it; false when it cannot be opened, which leaves the bar without
  // loudspeaker bitmap and clock tiles, nothing more.
  bool OpenDataFile(const AnsiString& dataFilePath);
  ~ControlPanel() override;
  AnsiString ClassName() const override { return "ControlPanel"; }

  // Frees every child of the bar, last first, and forgets them.
  void ClearControls();

  // Builds layout `type` from the bar's current size. Call after the bar has its final
  // size and after SetInfoMode.
  void SetLayout(Layout type, const LayoutOptions& options);

  // ---- buttons ----
  // The click handler of that button or of the loudspeaker picture; an empty slot (not in
  // this layout) does nothing.
  void SetButtonHandler(HandlerSlot slot, TNotifyEvent handler);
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
  // the bar.
  void ShowBanner(Banner kind);
  void RemoveBanner();
  void SetClockFraction(float fraction);

  // ---- information panel ----
  // Takes effect at the next SetLayout; the panel is built unless Nothing is shown (a value
  // outside the three builds it and leaves its labels as made).
  void SetInfoMode(InfoShown mode);
  // The setting's value as a mode: -1 is taken as LevelNumber.
  static InfoShown InfoModeOfSetting(int setting);
  // The value label of that row; nothing when the label does not exist.
  void SetInfoText(InfoRow row, const AnsiString& text);

  // ---- what the bar holds ----
  RESDATFILE& DataFile() { return data_; }
  ControlButton* Button(Slot s) const { return slots_[static_cast<std::size_t>(s)]; }
  TImage* Loudspeaker() const { return loudspeaker_; }
  CClock* Clock() const { return clock_; }
  TLabel* BannerLabel() const { return banner_; }
  TPanel* PanelInfo() const { return panelInfo_; }
  TLabel* Info(InfoLabel i) const { return info_[static_cast<std::size_t>(i)]; }
  InfoShown InfoMode() const { return infoMode_; }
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
  // One per family of layout types: buttons, caption fitting, final places.
  void LayoutBlockTwoOverOne(Geometry& g);
  void LayoutUnderIconsTwoOverOne(Geometry& g);
  void LayoutNextUnderIcons(Geometry& g);
  void LayoutNextAndTimeUpRow(Geometry& g);
  void LayoutRightWrongRow(Geometry& g);
  void LayoutNextBlock(Geometry& g);
  void LayoutCentredPair(Geometry& g);
  void LayoutCentredTallAndTwo(Geometry& g);
  ControlButton* MakeLayoutButton(const Geometry& g, Slot s, const AnsiString& caption);
  std::array<ControlButton*, 3> AnswerButtons(const Geometry& g, bool yesNo);
  CClock* MakeClock(int side, int left, int top);
  TImage* MakeLoudspeaker(int side, int left, int top);
  void BuildInfoPanel();
  void AddInfoRow(int row, const AnsiString& caption);
  void ApplyInfoMode(InfoShown mode);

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
  InfoShown infoMode_ = InfoShown::LevelNumber;
  int layoutType_ = -1;
  struct BannerFit {
    int width = -1, height = -1;
    bool bold = false;
    int size = 1;
  } bannerFit_;
};

}  // namespace kalmira

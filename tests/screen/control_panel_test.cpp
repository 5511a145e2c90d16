// The control bar's behaviour: banners, hidden marks, clicks, the information panel, the
// looks the window sets, and bars built from bad input.
#include <algorithm>
#include <vector>

#include "bar_fixture.h"
#include "forms/render/painter.h"

namespace kalmira::bartest {
namespace {

// Children of the bar that show now, by name.
std::vector<std::string> ShownChildren(ControlPanel& bar) {
  // Visible() is asked of each direct child, so labels inside the information panel are not
  // listed.
  std::vector<std::string> out;
  for (int i = 0; i < bar.ControlCount(); ++i)
    if (bar.Controls(i)->Visible()) out.push_back(bar.Controls(i)->Name().bytes());
  // Sorting frees the expected lists from child order. The order is by byte, capitals before small
  // letters, which is why "PZle" stands before "PanelInfo" in the lists below.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(BarTest, ConstructionLooksAndItsOwnDataFile) {
  const AnsiString path = WriteBarData(tmp);
  ControlPanel* bar = MakeBar(1024, 96, path);
  // These are the values before any SetLayout. The bar has no children yet, because buttons, icons
  // and the information panel are built by SetLayout.
  EXPECT_EQ(bar->BevelWidth(), 1);
  EXPECT_EQ(bar->BevelInner(), bvRaised);
  EXPECT_EQ(bar->BevelOuter(), bvSpace);
  EXPECT_EQ(bar->Color(), 13871749u);
  EXPECT_EQ(bar->InfoMode(), ControlPanel::InfoShown::LevelNumber);
  EXPECT_TRUE(bar->InfoPanelEnabled());
  EXPECT_FALSE(bar->BannerBold());
  EXPECT_FALSE(bar->CaptionsBold());
  // The literal needs its f: 0.06 as a double is a different number from 0.06f, and EXPECT_EQ
  // compares exactly.
  EXPECT_EQ(bar->MarginFactor(), 0.06f);
  EXPECT_EQ(bar->ControlCount(), 0);
  EXPECT_EQ(bar->DataFile().status, 0);
  EXPECT_EQ(bar->DataFile().path, path);
  delete bar;
}

TEST_F(BarTest, TheLoudspeakerAndClockComeFromTheBarsDataFile) {
  ControlPanel* bar = MakeBar(1024, 96, WriteBarData(tmp));
  // The icons are made here, so the loudspeaker and the clock can be asked for only after this
  // call.
  bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  ASSERT_NE(bar->Loudspeaker(), nullptr);
  EXPECT_EQ(bar->Loudspeaker()->Picture().Width(), 32);
  EXPECT_TRUE(bar->Loudspeaker()->Stretch());
  ASSERT_NE(bar->Clock(), nullptr);
  // A new clock stands at 60, the full state. A fraction scales it: 0.5 x 60 gives the 30 expected
  // below.
  EXPECT_EQ(bar->Clock()->State(), 60);
  EXPECT_FALSE(bar->Clock()->Tile(4).Picture().Empty());
  bar->SetClockFraction(0.5f);
  EXPECT_EQ(bar->Clock()->State(), 30);
  delete bar;
}

TEST_F(BarTest, ADataFileThatCannotBeOpenedStillGivesTheButtons) {
  form->Show();
  // The failed open shows only as status -1. It must not stop SetLayout from building the same six
  // children as with a good file, just with empty pictures.
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  EXPECT_EQ(bar->DataFile().status, -1);
  bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  int clicks = 0;
  bar->SetButtonHandler(ControlPanel::hDobrze, [&](TObject*) { ++clicks; });
  // A button click adds 1 and a loudspeaker click adds 10, so the total of 11 proves one of each.
  // Two clicks on the same control would give 2 or 20.
  bar->SetButtonHandler(ControlPanel::hLoudspeaker, [&](TObject*) { clicks += 10; });
  EXPECT_EQ(ShownChildren(*bar), (std::vector<std::string>{"Clock", "Loudspeaker", "PDobrze", "PMinalCzas",
                                                            "PZle", "PanelInfo"}));
  EXPECT_TRUE(bar->Loudspeaker()->Picture().Empty());
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(bar->Clock()->Tile(i).Picture().Empty());
  // With empty tiles there is nothing to draw for the new state, yet the call and the later
  // RenderFull must still get through.
  bar->SetClockFraction(0.2f);
  EXPECT_TRUE(d.Click(bar->Button(ControlPanel::sDobrze)));
  EXPECT_TRUE(d.Click(bar->Loudspeaker()));
  EXPECT_EQ(clicks, 11);
  form->RenderFull();
  delete bar;
}

TEST_F(BarTest, HandlersReachTheirSlotsThroughClicks) {
  form->Show();
  ControlPanel* bar = MakeBar(1024, 96, WriteBarData(tmp));
  std::vector<std::pair<int, TObject*>> seen;
  // Runs over slots -1 to 9, one past the slots in use at either end, so the values out of range
  // must be ignored. The slot is captured by value because the loop variable is gone when a click
  // comes. The list is captured by reference, so it has to outlive the handlers.
  auto attach = [&] {
    for (int slot = -1; slot <= 9; ++slot) bar->SetButtonHandler(static_cast<ControlPanel::HandlerSlot>(slot), [&, slot](TObject* s) { seen.push_back({slot, s}); });
  };
  // The target is a function and not a pointer, since the control does not exist until the row's
  // layout has been set.
  struct Click {
    int type;
    TControl* (*target)(ControlPanel&);
    int slot;
  };
  const Click clicks[] = {
      {11, [](ControlPanel& b) -> TControl* { return b.Button(ControlPanel::sDobrze); }, 0},
      {11, [](ControlPanel& b) -> TControl* { return b.Button(ControlPanel::sZle); }, 1},
      {11, [](ControlPanel& b) -> TControl* { return b.Button(ControlPanel::sMinalCzas); }, 2},
      {11, [](ControlPanel& b) -> TControl* { return b.Loudspeaker(); }, 3},
      {14, [](ControlPanel& b) -> TControl* { return b.Button(ControlPanel::sDalej); }, 4},
      {10, [](ControlPanel& b) -> TControl* { return b.Button(ControlPanel::sTak); }, 5},
      {10, [](ControlPanel& b) -> TControl* { return b.Button(ControlPanel::sNie); }, 6},
      {10, [](ControlPanel& b) -> TControl* { return b.Button(ControlPanel::sGotowe); }, 7},
      {13, [](ControlPanel& b) -> TControl* { return b.Button(ControlPanel::sNext); }, 8},
  };
  for (const Click& c : clicks) {
    // Each SetLayout frees the old buttons and their handlers go with them, so the handlers are
    // attached again after it and the target is looked up afresh.
    bar->SetLayout(static_cast<ControlPanel::Layout>(c.type), {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
    attach();
    seen.clear();
    TControl* target = c.target(*bar);
    ASSERT_TRUE(d.Click(target)) << c.slot;
    // Handlers sit on all the slots at once. Exactly one entry therefore shows that the click
    // reached its own slot and no other, and the sender must be the very control clicked.
    ASSERT_EQ(seen.size(), 1u) << c.slot;
    EXPECT_EQ(seen[0].first, c.slot);
    EXPECT_EQ(seen[0].second, target);
  }
  // The clock takes no handler: slot 9 does nothing.
  seen.clear();
  // Click still returns true, so the empty list means that no handler was attached to the clock,
  // not that the click missed it.
  EXPECT_TRUE(d.Click(bar->Clock()));
  EXPECT_TRUE(seen.empty());
  delete bar;
}

TEST_F(BarTest, CentredButtonsTurnYellowWhilePressedAndWhiteAfter) {
  form->Show();
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  // Type 11 has the buttons that change colour. Type 5 is the counter-example, whose button stays
  // lime both while pressed and after.
  for (int type : {11, 5}) {
    bar->SetLayout(static_cast<ControlPanel::Layout>(type), {.loudspeaker = false, .clock = false, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
    ControlButton* b = bar->Button(ControlPanel::sDobrze);
    // The mouse calls take form coordinates, so the button's origin is converted first. Adding 5
    // puts the point inside the button, clear of its edge.
    const Point c = b->FormOrigin();
    d.MouseDown(form, c.x + 5, c.y + 5);
    EXPECT_EQ(b->Color(), type == 11 ? clYellow : clLime) << type;
    d.MouseUp(form, c.x + 5, c.y + 5);
    EXPECT_EQ(b->Color(), type == 11 ? clWhite : clLime) << type;
  }
  delete bar;
}

// Showing a banner hides the other children without freeing them, and each new banner takes the
// place of the one before.
TEST_F(BarTest, BannerShowsTheVerdictAlone) {
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  struct Kind {
    int kind;
    const char* caption;
    TColor colour;
  } kinds[] = {{0, "DOBRZE", clGreen},          {1, "ŹLE", clRed},
               {2, "MINĄŁ CZAS", clBlack},      {3, "PROSZĘ POPRAWIĆ", clBlack},
               {4, "PRAWIDŁOWE WYKONANIE", clBlack}};
  for (const Kind& k : kinds) {
    bar->ShowBanner(static_cast<ControlPanel::Banner>(k.kind));
    TLabel* l = bar->BannerLabel();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(ShownChildren(*bar), std::vector<std::string>{"Banner"}) << k.kind;
    EXPECT_EQ(l->Caption(), AnsiString::FromUtf8(k.caption));
    EXPECT_EQ(l->Font().Color(), k.colour);
    EXPECT_EQ(l->Font().Name(), "Arial");
    EXPECT_TRUE(l->Font().Bold());
    // Centring is in whole pixels and rounds down: on the 1024 wide bar a label 301 wide stands at
    // 723 / 2 = 361.
    EXPECT_EQ(l->Left(), (1024 - l->Width()) / 2) << k.kind;
    EXPECT_EQ(l->Top(), (96 - l->Height()) / 2) << k.kind;
    // Six children come from the layout (three buttons, loudspeaker, clock, information panel) and
    // the seventh is the banner. A banner left over from the round before would make it eight.
    EXPECT_EQ(bar->ControlCount(), 7) << "one banner at a time";
  }
  // Kinds without a text still hide everything, which leaves an empty bar.
  for (int kind : {5, 6, -1}) {
    bar->ShowBanner(static_cast<ControlPanel::Banner>(kind));
    EXPECT_TRUE(ShownChildren(*bar).empty()) << kind;
  }
  // The label is freed and not just hidden: the accessor gives null and the count falls back to
  // the layout's six.
  bar->RemoveBanner();
  EXPECT_EQ(bar->BannerLabel(), nullptr);
  EXPECT_EQ(bar->ControlCount(), 6);
  delete bar;
}

// Every kind has the size at which "PROSZĘ POPRAWIĆ" fits inside the whole-pixel limits:
// one point more breaks one of them. On 800 x 75 and 1280 x 100 (the bars of 800 x 600 and
// 1280 x 800 windows) the label reaches exactly trunc(H - 0.42 H) at the next point.
TEST_F(BarTest, BannerSizeFitsTheTruncatedLimits) {
  struct Size {
    int w, h;
  } sizes[] = {{1024, 96}, {800, 75}, {1280, 100}, {1920, 135}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(::testing::Message() << s.w << " x " << s.h);
    ControlPanel* bar = MakeBar(s.w, s.h, MissingData());
    bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
    // The factor is widened from float as it is, so seven times it lies a hair under 0.42. For
    // 1024 x 96 the limits are 96 - 40.32 = 55.68, cut to 55, and 1024 - 430.08 = 593.92, cut to
    // 593.
    const double g7 = double(0.06f) * 7;
    const int hl = static_cast<int>(s.h - g7 * s.h), wl = static_cast<int>(s.w - g7 * s.w);
    // Kind 0 has a short text and kind 4 the longest. Both are checked against the same third
    // text, which shows that the size does not depend on the caption being shown.
    for (int kind : {0, 4}) {
      bar->ShowBanner(static_cast<ControlPanel::Banner>(kind));
      render::FontSpec f = bar->BannerLabel()->Font().Spec();
      const int size = f.Size();
      EXPECT_GT(size, 1);
      // Changes only the local copy of the font, so the label keeps its size. The comparison is
      // strict: a text exactly as high as the limit does not fit.
      auto fits = [&](int points) {
        f.SetSize(points);
        const render::TextSize ts = render::MeasureText(f, "PROSZĘ POPRAWIĆ"_cp);
        return ts.cx < wl && ts.cy < hl;
      };
      EXPECT_TRUE(fits(size)) << kind;
      EXPECT_FALSE(fits(size + 1)) << kind;
    }
    delete bar;
  }
}

// A Tag of 1 marks a control as hidden on request, which sets it apart from one that is hidden
// only because a banner is up.
TEST_F(BarTest, HiddenMarksSurviveABannerAndAnUnforcedShowAll) {
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  bar->ShowButton(false, "PZle");
  bar->HideClock();
  EXPECT_EQ(bar->Button(ControlPanel::sZle)->Tag(), 1);
  EXPECT_EQ(bar->Clock()->Tag(), 1);
  bar->ShowBanner(ControlPanel::Banner::Zle);
  // Without force, ShowAll removes the banner and shows the children whose Tag is 0. PZle and the
  // clock carry the mark and stay hidden.
  bar->ShowAll(false);
  EXPECT_EQ(bar->BannerLabel(), nullptr);
  EXPECT_EQ(ShownChildren(*bar),
            (std::vector<std::string>{"Loudspeaker", "PDobrze", "PMinalCzas", "PanelInfo"}));
  // Showing a control by its own call clears the mark as well, otherwise the next unforced ShowAll
  // would leave it hidden.
  bar->ShowClock();
  EXPECT_EQ(bar->Clock()->Tag(), 0);
  bar->HideLoudspeaker();
  bar->ShowBanner(ControlPanel::Banner::Blank);
  // With force the marks are ignored and cleared: PZle, hidden since the start, and the
  // loudspeaker, hidden just now, both come back.
  bar->ShowAll(true);
  EXPECT_EQ(ShownChildren(*bar), (std::vector<std::string>{"Clock", "Loudspeaker", "PDobrze", "PMinalCzas",
                                                            "PZle", "PanelInfo"}));
  for (int i = 0; i < bar->ControlCount(); ++i) EXPECT_EQ(bar->Controls(i)->Tag(), 0);
  // ShowButton names buttons only, and every button of that name.
  bar->ShowButton(false, "PanelInfo");
  // Names are compared with case, so "pzle" does not match PZle.
  bar->ShowButton(false, "pzle");
  EXPECT_TRUE(bar->PanelInfo()->Visible());
  EXPECT_TRUE(bar->Button(ControlPanel::sZle)->Visible());
  bar->ShowButton(false, "PMinalCzas");
  bar->ShowButton(true, "PMinalCzas");
  EXPECT_TRUE(bar->Button(ControlPanel::sMinalCzas)->Visible());
  EXPECT_EQ(bar->Button(ControlPanel::sMinalCzas)->Tag(), 0);
  delete bar;
}

TEST_F(BarTest, OperationsOnAbsentControlsDoNothing) {
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  // Before any layout, and in a layout without icons.
  for (int round = 0; round < 2; ++round) {
    bar->HideClock();
    bar->ShowClock();
    bar->HideLoudspeaker();
    bar->ShowLoudspeaker();
    bar->SetClockFraction(0.5f);
    bar->RemoveBanner();
    bar->SetButtonHandler(ControlPanel::hLoudspeaker, [](TObject*) {});
    bar->SetButtonHandler(ControlPanel::hDalej, [](TObject*) {});
    bar->ShowButton(false, "PDalej");
    bar->SetInfoText(ControlPanel::InfoRow::LevelNumber, "3");
    bar->ShowAll(false);
    // The mode comes before the layout because SetLayout decides from it whether to build an
    // information panel. With Nothing there is none, so PanelInfo() is still null at the end.
    bar->SetInfoMode(ControlPanel::InfoShown::Nothing);
    // Prepares the second round: a layout with buttons but no icons, no information panel and no
    // PDalej. The calls above then meet a filled bar that lacks just the controls they name.
    bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = false, .clock = false, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  }
  EXPECT_EQ(bar->Clock(), nullptr);
  EXPECT_EQ(bar->Loudspeaker(), nullptr);
  EXPECT_EQ(bar->PanelInfo(), nullptr);
  delete bar;
}

TEST_F(BarTest, ASecondLayoutFreesTheFirst) {
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  bar->SetLayout(ControlPanel::Layout::RightWrongCentredWithNext, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  bar->ShowBanner(ControlPanel::Banner::Dobrze);
  // Counted with the banner up and the larger set of buttons. The second layout needs fewer
  // components, so a count that did not fall would mean that the old ones were kept.
  const int owned = bar->ComponentCount();
  bar->SetLayout(ControlPanel::Layout::NextCentredWithTimeUp, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = false, .captionsBold = false});
  EXPECT_EQ(bar->Button(ControlPanel::sDobrze), nullptr);
  EXPECT_EQ(bar->Button(ControlPanel::sNext), nullptr);
  EXPECT_EQ(bar->BannerLabel(), nullptr);
  EXPECT_NE(bar->Button(ControlPanel::sDalej), nullptr);
  EXPECT_LT(bar->ComponentCount(), owned);
  // ClearControls must also reset the stored pointers. The accessors are asked afterwards because
  // one that still gave an address would point to a freed control.
  bar->ClearControls();
  EXPECT_EQ(bar->ControlCount(), 0);
  EXPECT_EQ(bar->ComponentCount(), 0);
  EXPECT_EQ(bar->Button(ControlPanel::sDalej), nullptr);
  EXPECT_EQ(bar->Clock(), nullptr);
  EXPECT_EQ(bar->PanelInfo(), nullptr);
  for (int i = 0; i < ControlPanel::kInfoLabels; ++i) EXPECT_EQ(bar->Info(ControlPanel::InfoLabel(i)), nullptr);
  delete bar;
}

TEST_F(BarTest, CaptionColoursFramesFacesAndCursors) {
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  struct Expect {
    int type;
    ControlPanel::Slot slot;
    TColor colour;
  } expected[] = {{10, ControlPanel::sTak, clGreen},       {10, ControlPanel::sNie, clRed},
                  {10, ControlPanel::sGotowe, clBlue},     {13, ControlPanel::sDobrze, clGreen},
                  {13, ControlPanel::sZle, clRed},         {13, ControlPanel::sMinalCzas, clBlue},
                  {13, ControlPanel::sNext, clBlue},       {14, ControlPanel::sDalej, clBlue}};
  // These buttons have fixed caption colours, so the fuchsia passed to SetCaptionColors must not
  // reach them. Font and DrawingFont are both checked, since the bar keeps two fonts for a button
  // and the second holds the fitted size.
  for (const Expect& e : expected) {
    bar->SetLayout(static_cast<ControlPanel::Layout>(e.type), {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
    bar->SetCaptionColors(clFuchsia);
    EXPECT_EQ(bar->Button(e.slot)->Font().Color(), e.colour) << e.type << " " << e.slot;
    EXPECT_EQ(bar->Button(e.slot)->DrawingFont().Color(), e.colour) << e.type << " " << e.slot;
  }
  ControlButton* renamed = bar->Button(ControlPanel::sDalej);
  // The fixed colour goes by the button's Name. Under a name that is not in the list the same
  // button takes the colour passed in. The last row above was layout 14, so sDalej exists here.
  renamed->SetName("PInny");
  bar->SetCaptionColors(clFuchsia);
  EXPECT_EQ(renamed->DrawingFont().Color(), clFuchsia);

  bar->SetButtonsColor(clWhite);
  bar->SetFrameWidths(3);
  bar->SetCursors(crHandPoint);
  EXPECT_EQ(bar->Cursor(), crHandPoint);
  for (int i = 0; i < bar->ControlCount(); ++i) {
    TControl* c = bar->Controls(i);
    EXPECT_EQ(c->Cursor(), crHandPoint) << c->Name().bytes();
    // The class is checked before the cast to ControlButton, because the icons and the information
    // panel are children too and have no frame width to read.
    if (c->ClassName() != "ControlButton") continue;
    EXPECT_EQ(c->Color(), clWhite);
    EXPECT_EQ(static_cast<ControlButton*>(c)->FrameWidth(), 3);
  }
  // SetButtonsColor reaches buttons only, unlike SetCursors, which reaches the bar and all its
  // direct children.
  EXPECT_NE(bar->Clock()->Color(), clWhite);
  // Only the direct children: the labels inside the information panel keep theirs.
  EXPECT_EQ(bar->Info(ControlPanel::iLevelNumber)->Cursor(), crDefault);
  delete bar;
}

// Each fitted caption has grown as far as the fitting allows: every button is at the
// pass's size k or k + 1, all fitted at k - 1, one did not fit at k, and those at k + 1 fitted at k.
void ExpectFitted(std::vector<ControlButton*> buttons, int widthBound, int heightBound) {
  // Measures as the bar is expected to: the caption with a full stop added, in the drawing font,
  // strictly under both bounds.
  auto fits = [&](ControlButton* b, int points) {
    render::FontSpec f = b->DrawingFont().Spec();
    f.SetSize(points);
    const render::TextSize ts = render::MeasureText(f, b->Caption() + ".");
    return ts.cx < widthBound && ts.cy < heightBound;
  };
  // Starts above any size a button can reach, as growing stops at 400, and comes down to the
  // smallest size found. With sizes 12, 13 and 13, k is 12: the pass at 12 let two buttons grow,
  // the third stopped, and no further pass followed.
  int k = 1000;
  for (ControlButton* b : buttons) k = std::min(k, b->DrawingFont().Size());
  bool oneStopped = false;
  for (ControlButton* b : buttons) {
    const int size = b->DrawingFont().Size();
    EXPECT_TRUE(size == k || size == k + 1) << b->Name().bytes();
    // The button's own Font stays at size 1. The fitted size is found only in DrawingFont.
    EXPECT_EQ(b->Font().Size(), 1) << b->Name().bytes();
    EXPECT_TRUE(b->DrawingFont().Bold());
    // At k = 1 no smaller size was ever tried, so there is nothing to check.
    if (k > 1) {
      EXPECT_TRUE(fits(b, k - 1)) << b->Name().bytes();
    }
    if (size == k + 1) {
      EXPECT_TRUE(fits(b, k)) << b->Name().bytes();
    }
    // At least one button must be held back by its bound. Without this check, captions that
    // stopped too early would pass as well.
    if (size == k && !fits(b, k)) oneStopped = true;
  }
  EXPECT_TRUE(oneStopped);
}

TEST_F(BarTest, CaptionsGrowTogetherUntilOneReachesItsBound) {
  for (auto [w, h] : {std::pair{1024, 96}, std::pair{1920, 135}}) {
    ControlPanel* bar = MakeBar(w, h, MissingData());
    // Captions may fill 42 % of the bar's height, cut to whole pixels: 96 gives 40 and 135 gives
    // 56. The width bound is an eighth of the bar, 128 and 240.
    const int K = static_cast<int>(h * 0.42);
    bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
    // Guards against a hollow pass, in which all the captions stayed near the starting size.
    EXPECT_GT(bar->Button(ControlPanel::sMinalCzas)->DrawingFont().Size(), 5);
    ExpectFitted({bar->Button(ControlPanel::sDobrze), bar->Button(ControlPanel::sZle),
                  bar->Button(ControlPanel::sMinalCzas)}, w / 8, K);
    // The same bar gets new buttons, which must be fitted afresh with a longer or shorter set of
    // captions and not keep the sizes of the first layout.
    bar->SetLayout(ControlPanel::Layout::NextCentredWithTimeUp, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
    ExpectFitted({bar->Button(ControlPanel::sDalej), bar->Button(ControlPanel::sMinalCzas)}, w / 8, K);
    delete bar;
  }
}

TEST_F(BarTest, AButtonTooLargeAtTheStartStopsTheFirstPassAndTheOthersGrowOnce) {
  // A bar whose eighth lets "ŹLE." fit at size 1 but not "DOBRZE.".
  render::FontSpec f;
  // The font must be the one the captions are fitted in, or the widths measured here would say
  // nothing about the bar.
  f.Name = "Arial";
  f.Bold = true;
  f.SetSize(1);
  const int zle = render::MeasureText(f, "ŹLE."_cp).cx, dobrze = render::MeasureText(f, "DOBRZE."_cp).cx;
  ASSERT_LT(zle, dobrze);
  // Makes the eighth exactly one pixel wider than "ŹLE.". If that is 20 wide, the bar is 168 and
  // its eighth 21: 20 < 21 fits, while anything from 21 up does not.
  const int w = 8 * (zle + 1);
  ASSERT_GE(dobrze, w / 8);
  ControlPanel* bar = MakeBar(w, 96, MissingData());
  bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = false, .clock = false, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  // A pass goes through all the buttons even when one has failed, and only then does growing end.
  // DOBRZE fails at size 1, ŹLE still takes its one step to 2, and no second pass gives it
  // another.
  EXPECT_EQ(bar->Button(ControlPanel::sDobrze)->DrawingFont().Size(), 1);
  EXPECT_EQ(bar->Button(ControlPanel::sZle)->DrawingFont().Size(), 2);
  EXPECT_EQ(bar->Button(ControlPanel::sMinalCzas)->DrawingFont().Size(), 1);
  delete bar;
}

TEST_F(BarTest, InformationRowsFollowTheWindowHeight) {
  struct Case {
    // The window's height picks the font and the row formula. The numbers come from the bar: the
    // panel is 16 lower than the bar (96 - 16 = 80), and Hc is the bar's height, as in 96 div 32 =
    // 3 for the first row.
    int windowW, windowH, barW, barH;
    Box panel;
    int rowTops[6];
    const char* font;
    int size;
    bool bold;
  } cases[] = {
      // Hi = 59: Hc div 64 + (Hi div 7 + 1) x (row - 1).
      {800, 600, 800, 75, {8, 8, 160, 59}, {1, 10, 19, 28, 37, 46}, "Arial", 7, false},
      // Hi = 80: Hc div 32 + (Hi div 7 + 1) x (row - 1).
      {1024, 768, 1024, 96, {8, 8, 170, 80}, {3, 15, 27, 39, 51, 63}, "MS Sans Serif", 8, false},
      // Hi = 119: Hc div 16 + ((row - 1) x Hi) div 7.
      {1920, 1080, 1920, 135, {8, 8, 240, 119}, {8, 25, 42, 59, 76, 93}, "MS Sans Serif", 8, true},
      {1200, 900, 1200, 112, {8, 8, 171, 96}, {7, 20, 34, 48, 61, 75}, "MS Sans Serif", 8, true},
  };
  // The left edges are fixed and do not scale with the window. Only the widths of the value labels
  // follow the panel.
  const int valueLefts[6] = {60, 100, 100, 136, 136, 136};
  const TColor valueColours[6] = {clBlue, clBlue, clBlue, clBlue, clGreen, clRed};
  const char* captions[6] = {"Moduł:", "Czas pracy:", "Czas do końca:", "Poziom trudności:", "Odp. poprawne:",
                             "Odp. błędne:"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowH);
    // The form gets its size before the bar is laid out, because the choice of rows and font
    // depends on it.
    form->SetBounds(0, 0, c.windowW, c.windowH);
    ControlPanel* bar = MakeBar(c.barW, c.barH, MissingData());
    bar->SetInfoMode(ControlPanel::InfoShown::Everything);
    bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
    TPanel* p = bar->PanelInfo();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((Box{p->Left(), p->Top(), p->Width(), p->Height()}), c.panel);
    EXPECT_EQ(p->Color(), 13740163u);
    EXPECT_EQ(p->BevelInner(), bvLowered);
    EXPECT_EQ(p->BevelOuter(), bvNone);
    // The last child is drawn over the others, so the panel has to be added after the buttons and
    // icons.
    EXPECT_EQ(bar->Controls(bar->ControlCount() - 1), p) << "in front";
    for (int row = 0; row < 6; ++row) {
      // Captions and values alternate in InfoLabel: row 0 has labels 0 and 1, row 5 has 10 and 11.
      // Label 12 is the large level number.
      TLabel* caption = bar->Info(ControlPanel::InfoLabel(2 * row));
      TLabel* value = bar->Info(ControlPanel::InfoLabel(2 * row + 1));
      EXPECT_EQ(caption->Parent(), p);
      EXPECT_EQ(caption->Caption(), AnsiString::FromUtf8(captions[row]));
      EXPECT_EQ(caption->Left(), 8);
      EXPECT_EQ(caption->Top(), c.rowTops[row]) << row;
      EXPECT_EQ(value->Top(), c.rowTops[row]) << row;
      EXPECT_EQ(value->Left(), valueLefts[row]);
      // The value reaches to 2 pixels from the panel's right edge: 170 - 60 - 2 = 108 for the
      // first row at 1024. AutoSize has to be off, or the label would shrink to its text.
      EXPECT_EQ(value->Width(), c.panel.width - valueLefts[row] - 2);
      EXPECT_FALSE(value->AutoSize());
      EXPECT_EQ(value->Font().Color(), valueColours[row]);
      for (TLabel* l : {caption, value}) {
        EXPECT_EQ(l->Font().Name(), c.font);
        EXPECT_EQ(l->Font().Size(), c.size);
        EXPECT_EQ(l->Font().Bold(), c.bold);
        EXPECT_TRUE(l->Visible());
      }
    }
    TLabel* big = bar->Info(ControlPanel::iLevelNumber);
    // The large number lies over the rows, so it is hidden while all the rows show.
    EXPECT_FALSE(big->Visible());
    EXPECT_EQ(big->Font().Size(), 4 * c.size);
    EXPECT_TRUE(big->Font().Bold());
    EXPECT_EQ(big->Left(), 4);
    EXPECT_EQ(big->Width(), c.panel.width - 8);
    // Each half is rounded down by itself. With a panel of 80 and a label of 37 that is 40 - 18 =
    // 22, where halving the difference would give 21.
    EXPECT_EQ(big->Top(), c.panel.height / 2 - big->Height() / 2);
    EXPECT_EQ(big->Alignment(), taCenter);
    delete bar;
  }
}

TEST_F(BarTest, InfoModesAndTexts) {
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  // One digit for each label in InfoLabel order, so the last of the 13 digits is the large level
  // number and the first twelve are the rows.
  auto visible = [&] {
    std::string v;
    for (int i = 0; i < ControlPanel::kInfoLabels; ++i) v += bar->Info(ControlPanel::InfoLabel(i))->Visible() ? '1' : '0';
    return v;
  };
  bar->SetInfoMode(ControlPanel::InfoShown::Nothing);
  bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  EXPECT_EQ(bar->PanelInfo(), nullptr);
  // With no panel built there are no labels to write to, so every row, valid or not, must be
  // ignored.
  for (int row = 0; row <= 8; ++row) bar->SetInfoText(static_cast<ControlPanel::InfoRow>(row), "x");
  EXPECT_FALSE(bar->InfoPanelEnabled());

  // A setting of -1 falls back to the level number. The mode takes effect at the next SetLayout,
  // which is why a layout call follows each change before the labels are looked at.
  bar->SetInfoMode(ControlPanel::InfoModeOfSetting(-1));
  EXPECT_EQ(bar->InfoMode(), ControlPanel::InfoShown::LevelNumber);
  bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  EXPECT_EQ(visible(), "0000000000001");
  bar->SetInfoMode(ControlPanel::InfoShown::Everything);
  bar->SetLayout(ControlPanel::Layout::NextCentredWithTimeUp, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  EXPECT_EQ(visible(), "1111111111110");
  bar->SetInfoMode(static_cast<ControlPanel::InfoShown>(7));  // no mode of ours: everything as built
  bar->SetLayout(ControlPanel::Layout::NextCentredWithTimeUp, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  EXPECT_EQ(visible(), "1111111111111");

  // Maps each InfoRow to the label that receives its text. Rows count from 1, so entry 0 is a
  // filler that the loop never reads.
  const ControlPanel::InfoLabel rows[8] = {ControlPanel::kInfoLabels, ControlPanel::iModuleName,
                                           ControlPanel::iTimeExpired, ControlPanel::iTimeLeft,
                                           ControlPanel::iLevel,       ControlPanel::iCorrect,
                                           ControlPanel::iFailed,      ControlPanel::iLevelNumber};
  for (int row = 1; row <= 7; ++row) {
    // The text has letters outside ASCII to show that they arrive unchanged, and the row number
    // makes each text different.
    const AnsiString text = AnsiString("Łódź "_cp) + IntToStr(row);
    bar->SetInfoText(static_cast<ControlPanel::InfoRow>(row), text);
    EXPECT_EQ(bar->Info(rows[row])->Caption(), text);
  }
  // One below and one above the valid rows 1 to 7. Neither may write to any label.
  bar->SetInfoText(static_cast<ControlPanel::InfoRow>(0), "none");
  bar->SetInfoText(static_cast<ControlPanel::InfoRow>(8), "none");
  for (int i = 0; i < ControlPanel::kInfoLabels; ++i) EXPECT_NE(bar->Info(ControlPanel::InfoLabel(i))->Caption(), "none");
  delete bar;
}

TEST_F(BarTest, BadSizesNeverGiveNegativeSizesOrAZeroFont) {
  form->Show();
  struct Size {
    int w, h;
  } sizes[] = {{0, 0}, {1024, 0}, {0, 96}, {5, 3}, {12, 200}, {3000, 8}, {1024, -20}, {4000, 600}};
  for (const Size& s : sizes) {
    for (int type = 0; type < 15; ++type) {
      SCOPED_TRACE(::testing::Message() << s.w << " x " << s.h << " type " << type);
      // Made at 1 x 1 and then resized, so the bad size arrives through SetBounds and before the
      // controls are laid out.
      ControlPanel* bar = MakeBar(1, 1, MissingData());
      bar->SetBounds(0, 0, s.w, s.h);
      bar->SetInfoMode(ControlPanel::InfoShown::Everything);
      // Type 3 alone gets a zone of 1000 percent, ten times the whole, so that a bad option is
      // tried as well as a bad size.
      bar->SetLayout(static_cast<ControlPanel::Layout>(type), {.loudspeaker = true, .clock = true, .zonePercent = type == 3 ? 1000 : 60, .bannerBold = true, .captionsBold = true});
      bar->SetCaptionColors(clRed);
      // The frame width is the bar's own width, from 0 to 4000, which is wider than the buttons it
      // frames.
      bar->SetFrameWidths(s.w);
      for (int i = 0; i < bar->ControlCount(); ++i) {
        TControl* c = bar->Controls(i);
        EXPECT_GE(c->Width(), 0);
        EXPECT_GE(c->Height(), 0);
        if (c->ClassName() == "ControlButton") {
          EXPECT_GE(static_cast<ControlButton*>(c)->DrawingFont().Size(), 1);
        }
      }
      bar->SetInfoText(ControlPanel::InfoRow::ModuleName, "Zażółć gęślą jaźń"_cp);
      // The label must exist even on a bar of 0 x 0, where no size fits. Its font then stays at 1,
      // as a size of 0 would not be a usable font.
      bar->ShowBanner(ControlPanel::Banner::Poprawic);
      ASSERT_NE(bar->BannerLabel(), nullptr);
      EXPECT_GE(bar->BannerLabel()->Font().Size(), 1);
      // Painted twice, once with only the banner showing and once with all the controls back,
      // since drawing with such sizes is where trouble would come up.
      form->RenderFull();
      bar->ShowAll(true);
      form->RenderFull();
      delete bar;
    }
  }
}

TEST_F(BarTest, GrowingStopsAtTheLargestFontSizeOnABarNoTextFills) {
  ControlPanel* bar = MakeBar(1, 1, MissingData());
  // The width bound is 200000 / 8 = 25000, beyond any caption even at the largest size, so growing
  // can end only at its upper limit.
  bar->SetBounds(0, 0, 200000, 200000);
  bar->SetInfoMode(ControlPanel::InfoShown::Nothing);
  bar->SetLayout(ControlPanel::Layout::NextCentred, {.loudspeaker = false, .clock = false, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  EXPECT_EQ(bar->Button(ControlPanel::sDalej)->DrawingFont().Size(), 400);
  bar->ShowBanner(ControlPanel::Banner::Dobrze);
  // The banner ends one point lower than the captions, 399 against 400. The two limits are
  // separate, so both have to be kept.
  EXPECT_EQ(bar->BannerLabel()->Font().Size(), 399);
  delete bar;
}

TEST_F(BarTest, ACaptionThatFitsAtNoSizeStaysAtOne) {
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = false, .clock = false, .zonePercent = 60, .bannerBold = false, .captionsBold = false});
  ControlButton* b = bar->Button(ControlPanel::sMinalCzas);
  // A caption far too long for any button still paints, clipped to the button.
  b->SetCaption(AnsiString(std::string(5000, 'W')));
  form->Show();
  form->RenderFull();
  // An eighth of 8 is 1 and the width must be strictly less, so no caption fits even at size 1.
  // The next SetLayout frees the button b points to, so it must not be used after that.
  bar->SetBounds(0, 0, 8, 96);
  bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = false, .clock = false, .zonePercent = 60, .bannerBold = false, .captionsBold = false});
  for (ControlPanel::Slot s : {ControlPanel::sMinalCzas, ControlPanel::sDobrze, ControlPanel::sZle})
    EXPECT_EQ(bar->Button(s)->DrawingFont().Size(), 1);
  delete bar;
}

}  // namespace
}  // namespace kalmira::bartest

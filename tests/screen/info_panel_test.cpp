/*
 * Pins down the training summary panel: where it sits, what its labels hold before and after a
 * record is shown, and how it looks when drawn. The fixture sets the screen size before it makes
 * the window, and the tests get their panels from Make, hidden and parented to that window. Record
 * builds a result with a fixed date, work time and levels, so a test varies just the three answer
 * counts. ShowSummary turns the record into label texts, which are read back through ValueLabel.
 */
#include "screen/info_panel.h"

#include <gtest/gtest.h>

#include "driver/test_driver.h"
#include "forms/form.h"
#include "support/golden.h"

namespace kalmira {
namespace {

class Summary : public ::testing::Test {
 protected:
  Summary() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    d.SetScreenSize(1024, 768);
    window = new TForm(&d.App());
    window->SetBorderStyle(bsNone);
    window->SetBounds(0, 0, 1024, 768);
  }
  // The window is deleted in the body, while d still exists, because members are destroyed only
  // after it.
  ~Summary() override { delete window; }
  // Made and parented as the exercise window does.
  InfoPanel* Make() {
    auto* p = new InfoPanel(window);
    p->SetParent(window);
    p->Hide();
    return p;
  }
  static TRN_RESULTS Record(int correct, int incorrect, int timeExp) {
    TRN_RESULTS r{};
    r.StartDateTime = EncodeDate(2024, 3, 4) + EncodeTime(10, 0, 0, 0);
    r.WorkTime = EncodeTime(0, 12, 34, 0);
    r.LevelStart = 3;
    r.LevelStop = 5;
    r.Correct = correct;
    r.Incorrect = incorrect;
    r.TimeExp = timeExp;
    r.Corrections = 4;
    r.SoundPresentations = 17;
    return r;
  }
  TestDriver d;
  TForm* window;
};

TEST_F(Summary, PlacedOnTheScreenWithItsCaptions) {
  InfoPanel* p = Make();
  EXPECT_EQ(p->BoundsRect(), Rect::XYWH(283, 438, 457, 230));
  EXPECT_FALSE(p->Visible());
  // Until the first ShowSummary each value label holds the placeholder "Data", which is also the
  // text of one real caption.
  for (int v = 0; v < InfoPanel::kValues; ++v) {
    TLabel& l = p->ValueLabel(InfoPanel::Value(v));
    EXPECT_EQ(l.Caption(), "Data");
    EXPECT_TRUE(l.Font().Bold());
    EXPECT_EQ(l.Font().Height(), -11);
    EXPECT_EQ(l.Font().Name(), "MS Sans Serif");
    EXPECT_FALSE(l.ParentFont());
  }
  struct Place {
    InfoPanel::Value v;
    TWinControl* parent;
    int left, top;
  } places[] = {
      {InfoPanel::vDate, p, 128, 40},           {InfoPanel::vDuration, p, 128, 64},
      {InfoPanel::vTimeLeft, p, 328, 64},       {InfoPanel::vLevelStart, &p->LevelsBox(), 104, 16},
      {InfoPanel::vLevelNow, &p->LevelsBox(), 104, 36}, {InfoPanel::vCorrect, &p->AnswersBox(), 88, 16},
      {InfoPanel::vCorrectShare, &p->AnswersBox(), 126, 16}, {InfoPanel::vIncorrect, &p->AnswersBox(), 88, 32},
      {InfoPanel::vIncorrectShare, &p->AnswersBox(), 126, 32}, {InfoPanel::vTimeExp, &p->AnswersBox(), 88, 48},
      {InfoPanel::vTimeExpShare, &p->AnswersBox(), 126, 48}, {InfoPanel::vCorrections, &p->AnswersBox(), 96, 80},
      {InfoPanel::vPresentations, p, 260, 208},
  };
  // Left and top count from the label's own parent, so a label in a group box has small offsets. A
  // share stands 38 pixels right of its count: 126 against 88.
  for (const Place& pl : places) {
    TLabel& l = p->ValueLabel(pl.v);
    EXPECT_EQ(l.Parent(), pl.parent) << pl.v;
    EXPECT_EQ(l.Left(), pl.left) << pl.v;
    EXPECT_EQ(l.Top(), pl.top) << pl.v;
  }
  EXPECT_EQ(p->LevelsBox().BoundsRect(), Rect::XYWH(24, 88, 185, 57));
  EXPECT_EQ(p->AnswersBox().BoundsRect(), Rect::XYWH(232, 88, 205, 105));
  EXPECT_EQ(p->LevelsBox().Caption(), "Poziom");
  EXPECT_EQ(p->AnswersBox().Caption(), "Odpowiedzi");
  // The caption texts, as they stand.
  std::vector<std::string> captions;
  // Value labels are told apart by address, not by text: dropping labels that read "Data" would
  // lose the date's caption too.
  auto isValue = [&](TControl* c) {
    for (int v = 0; v < InfoPanel::kValues; ++v)
      if (c == &p->ValueLabel(InfoPanel::Value(v))) return true;
    return false;
  };
  // The expected list depends on this order of parents and on the child order within each, so
  // adding or moving a caption in the panel changes it.
  for (TWinControl* parent : {static_cast<TWinControl*>(p), static_cast<TWinControl*>(&p->LevelsBox()),
                              static_cast<TWinControl*>(&p->AnswersBox())})
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (parent->Controls(i)->ClassName() == "TLabel" && !isValue(parent->Controls(i)))
        captions.push_back(parent->Controls(i)->Caption().ToUtf8());
  EXPECT_EQ(captions, (std::vector<std::string>{"Trening - podsumowanie", "Data", "Czas trwania", "min",
                                                "Czas do końca", "min", "Liczba powtórzeń prezentacji dźwiękowej",
                                                "początkowy", "aktualny", "prawidłowe", "(", "%)", "błędne", "(",
                                                "%)", "przekr. czasu", "(", "%)", "Liczba poprawek"}));
}

// Left is (w - 457) / 2 and top is h - 230 - 0.13 * h, with the fraction dropped at the end. For
// 1080 that is 850 - 140.4 = 709.6, so 709; rounding the 13 percent first would give 710. A screen
// smaller than the panel gives negative positions, cut toward zero: -78.5 becomes -78.
TEST_F(Summary, OtherScreensPlaceItCentredAbove13PercentOfTheHeight) {
  struct Case {
    int w, h, left, top;
  } cases[] = {{1024, 768, 283, 438}, {1920, 1080, 731, 709}, {800, 600, 171, 292}, {300, 200, -78, -56}};
  for (const Case& c : cases) {
    // The size must be set before Make, as the panel is placed from the screen while it is built.
    // The window is not resized here, so its own size cannot be the source.
    d.SetScreenSize(c.w, c.h);
    InfoPanel* p = Make();
    EXPECT_EQ(p->Left(), c.left) << c.w;
    EXPECT_EQ(p->Top(), c.top) << c.w;
    delete p;
  }
}

// A share is count * 100 / (correct + incorrect + timeExp), cut to a whole percent and then shown
// with two decimals: 2 of 3 gives 66,00. With all counts zero the shares read 0,00 instead of
// dividing by zero. 30000000 * 100 is past the 32-bit range. For 20 and -19 the total is 1, hence
// 2 000,00.
TEST_F(Summary, TextsFromTheRecord) {
  struct Case {
    int correct, incorrect, timeExp;
    const char *c, *i, *t;
  } cases[] = {
      {0, 0, 0, "0,00", "0,00", "0,00"},           // a fresh training
      {7, 2, 1, "70,00", "20,00", "10,00"},
      {2, 1, 0, "66,00", "33,00", "0,00"},         // truncated, not rounded
      {3000, 0, 0, "100,00", "0,00", "0,00"},
      {30000000, 10000000, 0, "75,00", "25,00", "0,00"},  // no overflow of count x 100
      {20, -19, 0, "2 000,00", "-1 900,00", "0,00"},      // a broken record: grouped
  };
  InfoPanel* p = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.correct);
    // Hidden again for each case, so that the visibility check proves ShowSummary itself shows the
    // panel.
    p->Hide();
    // The second argument is the time allowed: 00:30:00 less the 00:12:34 worked leaves the
    // 00:17:26 expected below.
    p->ShowSummary(Record(c.correct, c.incorrect, c.timeExp), EncodeTime(0, 30, 0, 0));
    EXPECT_TRUE(p->Visible());
    auto text = [&](InfoPanel::Value v) { return p->ValueLabel(v).Caption().ToUtf8(); };
    EXPECT_EQ(text(InfoPanel::vCorrectShare), c.c);
    EXPECT_EQ(text(InfoPanel::vIncorrectShare), c.i);
    EXPECT_EQ(text(InfoPanel::vTimeExpShare), c.t);
    EXPECT_EQ(text(InfoPanel::vCorrect), std::to_string(c.correct));
    EXPECT_EQ(text(InfoPanel::vIncorrect), std::to_string(c.incorrect));
    EXPECT_EQ(text(InfoPanel::vTimeExp), std::to_string(c.timeExp));
    EXPECT_EQ(text(InfoPanel::vDate), "2024-03-04");
    EXPECT_EQ(text(InfoPanel::vDuration), "00:12:34");
    EXPECT_EQ(text(InfoPanel::vTimeLeft), "00:17:26");
    EXPECT_EQ(text(InfoPanel::vLevelStart), "3");
    EXPECT_EQ(text(InfoPanel::vLevelNow), "5");
    EXPECT_EQ(text(InfoPanel::vCorrections), "4");
    EXPECT_EQ(text(InfoPanel::vPresentations), "17");
  }
}

// Paused past the time shown (a training without a limit shows one hour): nothing is left,
// where the bare difference would read as five minutes.
TEST_F(Summary, TimeLeftBelowZeroShowsZero) {
  InfoPanel* p = Make();
  // One case past the hour, one exactly on it and one a second short, which still has to show
  // 00:00:01.
  for (const auto& [worked, left] : {std::pair{EncodeTime(1, 5, 0, 0), "00:00:00"}, {EncodeTime(1, 0, 0, 0), "00:00:00"},
                                     {EncodeTime(0, 59, 59, 0), "00:00:01"}}) {
    TRN_RESULTS r = Record(1, 0, 0);
    r.WorkTime = worked;
    p->ShowSummary(r, EncodeTime(1, 0, 0, 0));
    EXPECT_EQ(p->ValueLabel(InfoPanel::vTimeLeft).Caption().ToUtf8(), left) << FormatLongTime(worked).ToUtf8();
  }
}

TEST_F(Summary, LooksAsItDoesDuringAPause) {
  window->SetColor(10801789);
  InfoPanel* p = Make();
  TRN_RESULTS r = Record(1234, 56, 7);
  r.Pauses = 2;
  p->ShowSummary(r, EncodeTime(1, 0, 0, 0));
  window->Show();
  const render::Bitmap& frame = window->RenderFull();
  // The crop takes a margin of 8 pixels on each side, so the golden image also covers the panel's
  // edge against the window colour. The panel must lie at least 8 pixels inside the frame, or the
  // row and column indexes below would run outside it.
  render::Bitmap crop(p->Width() + 16, p->Height() + 16);
  for (int y = 0; y < crop.Height(); ++y)
    for (int x = 0; x < crop.Width(); ++x) crop.Row(y)[x] = frame.Row(p->Top() - 8 + y)[p->Left() - 8 + x];
  kalmira::testing::ExpectMatchesGolden(crop, "summary_panel");
}

}  // namespace
}  // namespace kalmira

// The exercise window's screens as the patient sees them, against reviewed golden images.
#include "e2e/training_fixture.h"
#include "support/golden.h"

namespace kalmira::testing {
namespace {

class ScreensTest : public TrainingTest {
 protected:
  // The frame now, painted afresh.
  void ExpectScreen(const char* golden) { ExpectMatchesGolden(form->RenderFull(), golden, {2, 40}); }
};

// The instruction, an adjective item with its clock and loudspeaker, both verdicts, the
// correct answer, the pause with its summary and the end, on one supervised training.
TEST_F(ScreensTest, SupervisedTrainingAt1024x768) {
  adjectives =
      "POZIOM 1\n"
      "1 czerwony jabłko czerwone_jablko jaki? x\n"
      "1 mały dom maly_dom jaki? x\n";
  MakeForm();
  TrainingSettings s;
  s.reactionSeconds = 20;
  Configure(s);
  Train([&]() -> TestScript {
    co_await At(500);
    ExpectScreen("exercise_instruction");
    co_await driver->Until([&] { return form->State() == tsAnswer; }, 30, "the first answer");
    co_await driver->Seconds(2.5);
    ExpectScreen("exercise_adjective_item");
    driver->PressKey('D');
    co_await driver->Until([&] { return form->State() == tsFeedback; }, 5, "the feedback");
    ExpectScreen("exercise_banner_dobrze");
    co_await driver->Until([&] { return form->State() == tsAnswer; }, 30, "the second answer");
    // The summary holds the answer recorded so far.
    driver->PressKey(VK_PAUSE);
    co_await driver->Seconds(1.5);
    ExpectScreen("exercise_pause_summary");
    driver->PressKey(VK_PAUSE);
    co_await driver->Seconds(0.5);
    driver->PressKey('Z');
    co_await driver->Until([&] { return form->State() == tsFeedback; }, 5, "the feedback");
    ExpectScreen("exercise_banner_zle");
    co_await driver->Until([&] { return form->ControlBar->BannerLabel() &&
                                        form->ControlBar->BannerLabel()->Caption() == AnsiString("PRAWIDŁOWE WYKONANIE"_cp); },
                           10, "the correct answer");
    ExpectScreen("exercise_correct_answer");
    co_await driver->Until([&] { return form->State() == tsEnding; }, 30, "the end");
    ExpectScreen("exercise_end");
  });
}

// Adjective with noun: two pictures, the red one a colour swatch, with the clock running.
TEST_F(ScreensTest, AdjectiveWithNounItemWithClock) {
  nouns = "POZIOM 1\n1 czerwony samochód czerwony samochod jaki? co?\n";
  MakeForm();
  TrainingSettings s;
  s.material = 1;
  s.reactionSeconds = 10;
  Configure(s);
  Train([&]() -> TestScript {
    co_await driver->Until([&] { return form->State() == tsAnswer; }, 30, "the answer");
    co_await driver->Seconds(4.5);
    ExpectScreen("exercise_noun_item_clock");
    driver->PressKey(VK_ESCAPE);
    driver->PressKey(VK_ESCAPE);
  });
}

// A picture missing from the data file: an empty green frame on the panel's colour.
TEST_F(ScreensTest, MissingPictureShowsAnEmptyFrame) {
  MakeForm({.pictures = false});
  Configure({});
  Train([&]() -> TestScript {
    co_await driver->Until([&] { return form->State() == tsAnswer; }, 30, "the answer");
    ExpectScreen("exercise_missing_picture");
    driver->PressKey(VK_ESCAPE);
    driver->PressKey(VK_ESCAPE);
  });
}

TEST_F(ScreensTest, IndependentItemAt1920x1080) {
  driver->SetScreenSize(1920, 1080);
  MakeForm();
  TrainingSettings s;
  s.supervised = false;
  Configure(s);
  Train([&]() -> TestScript {
    co_await driver->Until([&] { return form->State() == tsAnswer; }, 30, "the answer");
    co_await driver->Seconds(0.5);
    ExpectScreen("exercise_independent_1920x1080");
    driver->PressKey(VK_ESCAPE);
    driver->PressKey(VK_ESCAPE);
  });
}

}  // namespace
}  // namespace kalmira::testing

// What an item shows and plays in each form and mode, and where it stands on the screen.
#include <gmock/gmock.h>

#include "e2e/training_fixture.h"

namespace kalmira::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class PresentationTest : public TrainingTest {};

// A word followed by its four half-second silences.
std::vector<std::string> Said(std::initializer_list<std::string> words) {
  std::vector<std::string> out;
  for (const std::string& w : words) {
    out.push_back(w);
    out.insert(out.end(), 4, "_silence_0_5.wav");
  }
  return out;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ModeCase {
  const char* name;
  bool supervised, naming;
  int material;
  std::vector<std::string> heard;  // after the instruction, up to the correct answer
};

class Modes : public PresentationTest, public ::testing::WithParamInterface<ModeCase> {};

// The first item of level 1 in each form, mode and material, answered at once (wrong when
// supervised, done when independent).
TEST_P(Modes, SoundsOfOneTask) {
  const ModeCase& c = GetParam();
  MakeForm();
  TrainingSettings s;
  s.supervised = c.supervised;
  s.naming = c.naming;
  s.material = c.material;
  Configure(s);
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    co_await Press(c.supervised ? 'Z' : VK_RETURN);
    co_await InState(tsBetween, 30);
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  std::vector<std::string> heard = HeardNames();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "Proszę powiedzieć, jakie to jest.wav");
  heard.erase(heard.begin());
  EXPECT_THAT(heard, ElementsAreArray(c.heard));
}

INSTANTIATE_TEST_SUITE_P(
    FormsModesMaterials, Modes,
    ::testing::Values(
        // Naming: the question words; the correct answer is the adjective and its word,
        // or for adjective with noun the phrase.
        ModeCase{"NamingSupervisedAdjectives", true, true, 0,
                 Join(Said({"jaki.wav", "co.wav"}), {"_ping_zle.wav", "p:\\czerwony.wav", "p:\\jabłko.wav"})},
        ModeCase{"NamingIndependentWithNoun", false, true, 1,
                 Join(Said({"jaki.wav", "co.wav"}), {"p:\\duży kot.wav"})},
        // Repeating: question, word, question, word; then both words again.
        ModeCase{"RepeatingSupervisedAdjectives", true, false, 0,
                 Join(Said({"jaki.wav", "p:\\czerwony.wav", "co.wav", "p:\\jabłko.wav"}),
                      {"_ping_zle.wav", "p:\\czerwony.wav", "p:\\jabłko.wav"})},
        ModeCase{"RepeatingIndependentWithNoun", false, false, 1,
                 Join(Said({"jaki.wav", "p:\\duży.wav", "co.wav", "p:\\kot.wav"}), {"p:\\duży.wav", "p:\\kot.wav"})}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return i.param.name; });

// Without the correct presentation the banner still says what was right, in silence.
TEST_F(PresentationTest, NoCorrectPresentationStillShowsItsBanner) {
  MakeForm();
  TrainingSettings s;
  s.correctPresentation = false;
  Configure(s);
  bool bannerShown = false;
  std::size_t heardBefore = 0, heardAfter = 0;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    co_await Press('Z');
    co_await InState(tsFeedback);
    heardBefore = Heard().size();  // the signal of the wrong answer
    co_await driver->Until([&] { return Screen().banner == "PRAWIDŁOWE WYKONANIE"; }, 10, "the correct answer");
    bannerShown = true;
    heardAfter = Heard().size();
  });
  EXPECT_TRUE(bannerShown);
  EXPECT_EQ(heardAfter, heardBefore);
}

// Space replays the words while presentations are left: two of two, then nothing.
TEST_F(PresentationTest, SpaceReplaysUpToTheLimit) {
  MakeForm();
  TrainingSettings s;
  s.reactionSeconds = 60;
  Configure(s);
  std::vector<bool> loudspeaker;
  std::size_t heardBefore = 0;
  std::vector<std::size_t> heardAfter;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    loudspeaker.push_back(form->ControlBar->Loudspeaker()->Visible());
    heardBefore = Heard().size();
    for (int i = 0; i < 3; ++i) {
      co_await Press(VK_SPACE);
      co_await driver->Seconds(0.5);
      heardAfter.push_back(Heard().size() - heardBefore);
      loudspeaker.push_back(form->ControlBar->Loudspeaker()->Visible());
    }
    co_await Press('D');
    co_await InState(tsItemShown, 30);
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  EXPECT_THAT(heardAfter, ElementsAre(10u, 20u, 20u));
  EXPECT_THAT(loudspeaker, ElementsAre(true, true, false, false));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].record.SoundPresentations, 2);
}

// A level's pictures come round pass after pass: each is decoded once while the level
// lasts. Going down a level drops them, so the window keeps no other level's pictures.
TEST_F(PresentationTest, EachPictureIsDecodedOncePerLevel) {
  MakeForm();
  TrainingSettings s;
  s.level = 2;
  s.lower = 40;  // one of the two right keeps the level
  Configure(s);
  struct Shown {
    int level, decodes, kept;
  };
  std::vector<Shown> shown;
  Train([&]() -> TestScript {
    // Three passes of level 2 with one right answer each, a fourth with none, then level 1.
    for (int task = 0; task < 9; ++task) {
      co_await InState(tsAnswer, 60);
      shown.push_back({form->Settings().Poziom + 1, form->Picture1->Decodes(), form->PictureCache->Count()});
      co_await Press(task < 6 && task % 2 == 0 ? 'D' : 'Z');
      co_await InState(tsBetween, 60);
    }
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  ASSERT_EQ(shown.size(), 9u);
  for (int task = 0; task < 8; ++task) {
    SCOPED_TRACE(task);
    EXPECT_EQ(shown[task].level, 2);
    EXPECT_EQ(shown[task].decodes, task == 0 ? 1 : 2);
  }
  EXPECT_EQ(shown[8].level, 1);
  EXPECT_EQ(shown[8].decodes, 3);
  EXPECT_EQ(shown[8].kept, 0) << "level 2's pictures are dropped";
  EXPECT_EQ(form->PictureCache->Count(), 0) << "nothing is kept after the training";
}

// The loudspeaker replays too, with the mouse in use.
TEST_F(PresentationTest, LoudspeakerClickReplays) {
  MakeForm();
  TrainingSettings s;
  s.reactionSeconds = 60;
  Configure(s);
  std::size_t added = 0;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    const std::size_t before = Heard().size();
    EXPECT_TRUE(driver->Click(form->ControlBar->Loudspeaker()));
    co_await driver->Seconds(0.5);
    added = Heard().size() - before;
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  EXPECT_EQ(added, 10u);
}

struct Place {
  int left, top, width, height;
  bool operator==(const Place&) const = default;
};
Place PlaceOf(const TControl& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }
std::ostream& operator<<(std::ostream& os, const Place& p) {
  return os << "(" << p.left << ", " << p.top << ", " << p.width << " x " << p.height << ")";
}

TEST_F(PresentationTest, LayoutAt1024x768) {
  for (int material : {0, 1}) {
    SCOPED_TRACE(material);
    StartAt(startedAt);
    MakeForm();
    TrainingSettings s;
    s.material = material;
    Configure(s);
    Train([&]() -> TestScript {
      co_await InState(tsAnswer);
      co_await Press(VK_ESCAPE);
      co_await Press(VK_ESCAPE);
    });
    EXPECT_EQ(form->ClientWidth(), 1024);
    // The question, 42 pixels high whatever the font's line height, sits 8 pixels above
    // the picture.
    EXPECT_EQ(form->LQuestion->Height(), 42);
    EXPECT_EQ(form->LQuestion->Top(), 121);
    if (material == 0) {
      EXPECT_EQ(PlaceOf(*form->Picture1), (Place{256, 171, 341, 341}));
      EXPECT_EQ(form->LabelPrzymiotnik->Top(), 520);
      EXPECT_EQ(form->LBackDescr->Left(), 631);
      // The word beside the picture keeps its 42 pixels too, centred on the picture.
      EXPECT_EQ(form->LBackDescr->Height(), 42);
      EXPECT_EQ(form->LBackDescr->Top(), 320);
      EXPECT_GT(form->LBackDescr->Width(), 0);
      EXPECT_FALSE(form->Picture2->Visible());
    } else {
      EXPECT_EQ(PlaceOf(*form->Picture1), (Place{113, 171, 341, 341}));
      EXPECT_EQ(PlaceOf(*form->Picture2), (Place{567, 171, 341, 341}));
      EXPECT_EQ(PlaceOf(*form->LSecQuestion), (Place{567, 121, 341, 42}));
      EXPECT_EQ(form->LabelRzeczownik->Top(), 520);
      EXPECT_TRUE(form->Picture2->Visible());
    }
    EXPECT_EQ(form->Line1->Top(), 256);  // the end message: a third of the height
    EXPECT_EQ(form->Line1->Font().Size(), 32);
  }
}

// The written forms follow the caption hints.
TEST_F(PresentationTest, CaptionsFollowTheHints) {
  MakeForm();
  TrainingSettings s;
  s.material = 1;
  s.captionAdjective = false;
  Configure(s);
  std::vector<bool> shown;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    shown = {form->LabelPrzymiotnik->Visible(), form->LabelRzeczownik->Visible()};
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  EXPECT_THAT(shown, ElementsAre(false, true));
  EXPECT_EQ(form->LabelRzeczownik->Caption(), AnsiString("kot"));
}

TEST_F(PresentationTest, BarAlongTheBottom) {
  MakeForm();
  Configure({});
  Place bar{};
  int layout = 0, zone = 0;
  Train([&]() -> TestScript {
    co_await At(500);
    bar = PlaceOf(*form->ControlBar);
    layout = form->ControlBar->LayoutType();
    zone = form->ControlBar->ZonePercent();
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  EXPECT_EQ(bar, (Place{0, 672, 1024, 96}));
  // Supervised with the clock and the loudspeaker.
  EXPECT_EQ(layout, 11);
  EXPECT_EQ(zone, 80);
  EXPECT_EQ(form->ControlBar, nullptr);  // freed at the closing
}

}  // namespace
}  // namespace kalmira::testing

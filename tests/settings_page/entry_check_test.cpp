// What a therapist types into the page: the entry checks with their messages and the
// restored text, the threshold gap, the material switch, rows and devices.
#include <gtest/gtest.h>

#include "page_fixture.h"

namespace kalmira::testing {
namespace {

// Starts with a line break because it is appended to the sentence that quotes the rejected text.
const char* const kInvalid = "\nMusi być wprowadzona wartość numeryczna dodatnia.";

// One entry: the text typed into a field, the message expected when the field is left, and the
// text the field holds afterwards.
struct Entry {
  const char* field;
  const char* typed;
  std::string message;  // empty: none
  const char* after;
};

TEST_F(ShownPageTest, EntryChecksShowTheirMessageAndRestoreTheText) {
  // All digits, so it counts as a number out of range, not as an invalid one, and the message
  // quotes it in full. It must outlive the table, which keeps a pointer to its characters.
  const std::string longNumber(5000, '9');
  // The rows run in order on one page, and each accepted entry becomes the text that later
  // rejections restore: after "  45 " the training time goes back to 45, no longer 30. Outer
  // spaces are trimmed, an inner one makes the entry invalid. A minus sign is invalid too, so -3
  // does not get the range message. "007" is accepted and stays as typed.
  const Entry cases[] = {
      {"ECzasTreningu", "12a", std::string("Nieprawidłowa wartość: 12a.") + kInvalid, "30"},
      {"ECzasTreningu", "70", "Wartość poza zakresem: 70.\nDopuszczalny zakres to: 5 - 60.", "30"},
      {"ECzasTreningu", "", std::string("Nieprawidłowa wartość: .") + kInvalid, "30"},
      {"ECzasTreningu", "  45 ", "", "45"},
      {"ECzasTreningu", " 4 ", "Wartość poza zakresem: 4.\nDopuszczalny zakres to: 5 - 60.", "45"},
      // Text input outside the code page arrives as '?'.
      {"ECzasTreningu", "4日", std::string("Nieprawidłowa wartość: 4?.") + kInvalid, "45"},
      {"ECzasTreningu", longNumber.c_str(), "Wartość poza zakresem: " + longNumber + ".\nDopuszczalny zakres to: 5 - 60.",
       "45"},
      {"EPoziom", "17", "Wartość poza zakresem: 17.\nDopuszczalny zakres to: 1 - 16.", "1"},
      {"EPoziom", "0", "Wartość poza zakresem: 0.\nDopuszczalny zakres to: 1 - 16.", "1"},
      {"EPoziom", "-3", std::string("Nieprawidłowa wartość: -3.") + kInvalid, "1"},
      {"EPoziom", "1.5", std::string("Nieprawidłowa wartość: 1.5.") + kInvalid, "1"},
      {"EPoziom", "1 2", std::string("Nieprawidłowa wartość: 1 2.") + kInvalid, "1"},
      {"EPoziom", "2ż", std::string("Nieprawidłowa wartość: 2ż.") + kInvalid, "1"},
      {"EPoziom", "99999999999999999999",
       "Wartość poza zakresem: 99999999999999999999.\nDopuszczalny zakres to: 1 - 16.", "1"},
      {"EPoziom", "007", "", "007"},
  };
  for (const Entry& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- '" + c.typed + "'");
    // The driver keeps adding to its list of boxes, so each row checks the growth, 0 or 1. The
    // ASSERT stops the test before back() could read an empty list.
    const std::size_t before = d.MessageBoxes().size();
    Enter(c.field, c.typed);
    ASSERT_EQ(d.MessageBoxes().size(), before + (c.message.empty() ? 0 : 1));
    if (!c.message.empty()) {
      const MessageBoxRecord& box = d.MessageBoxes().back();
      EXPECT_EQ(box.text.ToUtf8(), c.message);
      EXPECT_EQ(box.type, static_cast<int>(mtError));
      EXPECT_EQ(box.buttons, static_cast<unsigned>(mbCancel));
    }
    EXPECT_EQ(Edit(c.field)->Text().ToUtf8(), c.after);
  }
  // The spinner follows a good entry, so its arrows and the parameter text agree.
  EXPECT_EQ(Get<TUpDown>("UDPoziom")->Position(), 7);
  EXPECT_EQ(Get<TUpDown>("UDCzasTreningu")->Position(), 45);
  // ... and goes back with a restored text, though the arrows moved it meanwhile.
  d.Type(Edit("EPoziom"), "9");
  // The arrow moves the spinner without making a new accepted value. The x then spoils the entry,
  // so Tab restores 007, the last text that passed, and the spinner's 7 with it.
  d.PressKey(VK_UP);
  d.TypeText("x");
  d.PressKey(VK_TAB);
  EXPECT_EQ(Edit("EPoziom")->Text(), "007");
  EXPECT_EQ(Get<TUpDown>("UDPoziom")->Position(), 7);
}

TEST_F(ShownPageTest, ReactionTimeRowIsEnabledByItsBoxAndChecksItsOwnRange) {
  d.Click(Check("CkCzasReakcji"));
  EXPECT_TRUE(Edit("ECzasReakcji")->Enabled());
  EXPECT_TRUE(Get("UDCzasReakcji")->Enabled());
  // 5 would pass in the training time field, whose range starts at 5, so the message proves this
  // row uses its own limits.
  Enter("ECzasReakcji", "5");
  ASSERT_EQ(Messages(), std::vector<std::string>{"Wartość poza zakresem: 5.\nDopuszczalny zakres to: 10 - 120."});
  EXPECT_EQ(Edit("ECzasReakcji")->Text(), "30");
  d.Click(Check("CkCzasReakcji"));
  EXPECT_FALSE(Edit("ECzasReakcji")->Enabled());
  EXPECT_FALSE(Get("UDCzasReakcji")->Enabled());
}

// The upper threshold stays at least 15 above the lower. The one just changed keeps its value and
// the other moves, only when the gap would get too small: upper 70 pulls lower 60 down to 55,
// lower 65 then pushes upper 70 up to 80.
TEST_F(ShownPageTest, ThresholdsKeepTheirGapFromEitherSide) {
  auto values = [&] {
    return Edit("EPoziomNizszy")->Text().ToUtf8() + " " + Edit("EPoziomWyzszy")->Text().ToUtf8() + " " +
           Edit("EPoziomAktualny")->Text().ToUtf8();
  };
  // The third text is the band between the thresholds, lower + 1 to upper - 1. The page starts
  // with 60-80 as plain text and gets the computed form at the first change.
  EXPECT_EQ(values(), "60 80 60-80");
  Enter("EPoziomWyzszy", "70");
  EXPECT_EQ(values(), "55 70 56-69");
  Enter("EPoziomNizszy", "65");
  EXPECT_EQ(values(), "65 80 66-79");
  Arrow("UDPoziomNizszy", true);
  EXPECT_EQ(values(), "66 81 67-80");
  Arrow("UDPoziomWyzszy", false);  // the upper's arrow pushes the lower down
  EXPECT_EQ(values(), "65 80 66-79");
  // Widening moves nothing else: the gap becomes 16 and the lower stays at 65.
  Arrow("UDPoziomWyzszy", true);
  EXPECT_EQ(values(), "65 81 66-80");
  Enter("EPoziomWyzszy", "100");
  Arrow("UDPoziomWyzszy", false);
  Arrow("UDPoziomWyzszy", false);
  EXPECT_EQ(values(), "65 98 66-97");
  // 98 - 85 is 13, under the gap, so the upper goes to 100. That is its limit, which is why the
  // lower one ends at 85.
  Enter("EPoziomNizszy", "85");
  EXPECT_EQ(values(), "85 100 86-99");
  Arrow("UDPoziomNizszy", true);  // at the top of its range
  EXPECT_EQ(values(), "85 100 86-99");
  Enter("EPoziomWyzszy", "15");
  EXPECT_EQ(values(), "0 15 1-14");
  EXPECT_TRUE(d.MessageBoxes().empty());
  Enter("EPoziomWyzszy", "10");
  Enter("EPoziomNizszy", "90");
  // The ranges mirror each other: the upper starts at 0 + 15 and the lower ends at 100 - 15, so
  // the partner always has room to move.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Wartość poza zakresem: 10.\nDopuszczalny zakres to: 15 - 100.",
                                                  "Wartość poza zakresem: 90.\nDopuszczalny zakres to: 0 - 85."}));
  EXPECT_EQ(values(), "0 15 1-14");
}

TEST_F(ShownPageTest, MaterialSwitchLimitsTheLevelAndTheNounQuestion) {
  Enter("EPoziom", "15");
  TCheckBox* nounQuestion = Check("CkPytanieRzeczownik");
  // With nouns in the material the top level drops from 16 to 13. Field and spinner, both above it
  // at 15, are pulled down together, and the noun question is switched on.
  d.Click(Get("RBPrzymiotnikiRzeczowniki"));
  EXPECT_EQ(Edit("EPoziom")->Text(), "13");
  EXPECT_EQ(Get<TUpDown>("UDPoziom")->Max(), 13);
  EXPECT_EQ(Get<TUpDown>("UDPoziom")->Position(), 13);
  EXPECT_TRUE(nounQuestion->Checked());
  EXPECT_TRUE(nounQuestion->Enabled());
  Enter("EPoziom", "14");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Wartość poza zakresem: 14.\nDopuszczalny zakres to: 1 - 13."});
  Arrow("UDPoziom", true);
  EXPECT_EQ(Edit("EPoziom")->Text(), "13");

  d.Click(Get("RBPrzymiotniki"));
  EXPECT_EQ(Get<TUpDown>("UDPoziom")->Max(), 16);
  // Going back raises the limit but does not bring the earlier 15 back; the level stays at 13
  // until the arrow moves it to 14.
  EXPECT_EQ(Edit("EPoziom")->Text(), "13");
  EXPECT_FALSE(nounQuestion->Checked());
  EXPECT_FALSE(nounQuestion->Enabled());
  Arrow("UDPoziom", true);
  EXPECT_EQ(Edit("EPoziom")->Text(), "14");
}

TEST_F(ShownPageTest, RepeatingDisablesThePresentationsAndNamingBringsThemBack) {
  const char* const presentations[] = {"CkPrezentacjaPrzymiotnika", "LPrzymiotnika", "CkPrezentacjaNazwy", "LNazwy"};
  d.Click(Get("RBPowtarzanie"));
  for (const char* name : presentations) EXPECT_FALSE(Get(name)->Enabled()) << name;
  EXPECT_FALSE(Get<TRadioButton>("RBNazywanie")->Checked());
  d.Click(Get("RBNazywanie"));
  for (const char* name : presentations) EXPECT_TRUE(Get(name)->Enabled()) << name;
}

// A fresh page has the keyboard and the mouse checked. Without the mouse the keyboard is the last
// device and its click has no effect; once the screen is checked the keyboard can go, and the
// screen becomes the one that cannot.
TEST_F(ShownPageTest, AtLeastOneInputDeviceStaysChecked) {
  d.Click(Check("CkMysz"));
  EXPECT_FALSE(Check("CkMysz")->Checked());
  d.Click(Check("CkKlawiatura"));  // the last one
  EXPECT_TRUE(Check("CkKlawiatura")->Checked());
  d.Click(Check("CkEkran"));
  d.Click(Check("CkKlawiatura"));
  EXPECT_FALSE(Check("CkKlawiatura")->Checked());
  d.Click(Check("CkEkran"));
  EXPECT_TRUE(Check("CkEkran")->Checked());
  d.Focus(Check("CkEkran"));
  d.PressKey(VK_SPACE);  // the keyboard cannot empty the choice either
  EXPECT_TRUE(Check("CkEkran")->Checked());
}

TEST_F(ShownPageTest, TabWalksTheFieldsAndEveryExitIsChecked) {
  d.Focus(Edit("EPoziom"));
  // TypeText adds to what the field holds, so the 1 becomes 1x, as the message shows.
  d.TypeText("x");
  d.PressKey(VK_TAB);
  EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Nieprawidłowa wartość: 1x.") + kInvalid});
  EXPECT_EQ(Edit("EPoziom")->Text(), "1");
  // Shift+Tab back into the level field and out again without a change: no message.
  d.PressKey(VK_TAB, ssShift);
  d.PressKey(VK_TAB);
  // Still the one message from before: the restored text passes the check on the way out.
  EXPECT_EQ(d.MessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace kalmira::testing

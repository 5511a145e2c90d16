// The fifteen layouts of the control bar: where every child lands, with the expected
// rectangles worked out by hand from the layout rules (the 1024 x 96 worked example first).
#include <map>
#include <string>
#include <vector>

#include "bar_fixture.h"

namespace kalmira::bartest {
namespace {

// One bar to build and the full set of children it must end up with; `type` is the number behind
// ControlPanel::Layout. All fifteen types run at 1024 x 96, 1920 x 135 and 40 x 10. The smallest
// shows the rounding best: PDalej in type 2 is 40 / 7 = 5 wide and starts at 40 / 2 - 5 / 2 = 20 -
// 2 = 18, with each half truncated on its own, where (40 - 5) / 2 would give 17.
struct LayoutCase {
  int type, width, height;
  // Leaving these two out gives their room to the buttons in some types. In type 0 at 1024 x 96
  // PGotowe is 363 wide with both, 470 with the clock alone and 577 with neither, 107 pixels for
  // each. The centred types 2, 11 and 14 keep their buttons where they are.
  bool loudspeaker, clock;
  // Keyed by child name. A left edge may be negative: type 9 at 1920 x 135 puts PNext at -17,
  // partly outside the bar. With neither loudspeaker nor clock, types 8 and 9 have no PNext, so
  // its absence from those rows is an expected result and not a gap in the table.
  std::map<std::string, Box> children;
};

// Zone 60 %, no information panel.
const LayoutCase kLayouts[] = {
    {11, 1024, 96, true, true, {{"Clock", {920, 5, 85, 85}}, {"Loudspeaker", {816, 5, 85, 85}}, {"PDobrze", {595, 6, 128, 40}}, {"PMinalCzas", {439, 6, 146, 86}}, {"PZle", {595, 52, 128, 40}}}},
    {14, 1024, 96, true, true, {{"Clock", {920, 5, 85, 85}}, {"Loudspeaker", {816, 5, 85, 85}}, {"PDalej", {439, 6, 146, 84}}, {"PMinalCzas", {282, 6, 146, 84}}}},
    {0, 1024, 96, true, true, {{"Clock", {899, 5, 88, 88}}, {"Loudspeaker", {792, 5, 88, 88}}, {"PGotowe", {410, 55, 363, 38}}, {"PNie", {603, 5, 170, 38}}, {"PTak", {410, 5, 170, 38}}}},
    {1, 1024, 96, true, true, {{"Clock", {832, 5, 39, 39}}, {"Loudspeaker", {526, 5, 39, 39}}, {"PGotowe", {410, 73, 577, 17}}, {"PNie", {716, 49, 271, 17}}, {"PTak", {410, 49, 271, 17}}}},
    {2, 1024, 96, true, true, {{"Clock", {920, 5, 85, 85}}, {"Loudspeaker", {798, 5, 85, 85}}, {"PDalej", {439, 6, 146, 84}}}},
    {3, 1024, 96, true, true, {{"Clock", {935, 5, 52, 52}}, {"Loudspeaker", {846, 5, 52, 52}}, {"PDalej", {410, 64, 577, 26}}}},
    {4, 1024, 96, true, true, {{"Clock", {920, 5, 85, 85}}, {"Loudspeaker", {816, 5, 85, 85}}, {"PDalej", {600, 28, 167, 62}}, {"PMinalCzas", {410, 28, 167, 62}}}},
    {5, 1024, 96, true, true, {{"Clock", {902, 5, 85, 85}}, {"Loudspeaker", {780, 5, 85, 85}}, {"PDobrze", {410, 5, 156, 36}}, {"PMinalCzas", {410, 54, 333, 36}}, {"PZle", {587, 5, 156, 36}}}},
    {6, 1024, 96, true, true, {{"Clock", {832, 5, 39, 39}}, {"Loudspeaker", {526, 5, 39, 39}}, {"PDobrze", {410, 49, 271, 17}}, {"PMinalCzas", {410, 73, 577, 17}}, {"PZle", {716, 49, 271, 17}}}},
    {7, 1024, 96, true, true, {{"Clock", {920, 5, 85, 85}}, {"Loudspeaker", {816, 5, 85, 85}}, {"PDobrze", {542, 28, 109, 62}}, {"PMinalCzas", {410, 28, 109, 62}}, {"PZle", {674, 28, 109, 62}}}},
    {8, 1024, 96, true, true, {{"Clock", {920, 5, 85, 85}}, {"Loudspeaker", {816, 5, 85, 85}}, {"PDobrze", {542, 28, 109, 62}}, {"PMinalCzas", {410, 28, 109, 62}}, {"PNext", {277, 28, 109, 62}}, {"PZle", {674, 28, 109, 62}}}},
    {9, 1024, 96, true, true, {{"Clock", {920, 5, 85, 85}}, {"Loudspeaker", {798, 5, 85, 85}}, {"PDalej", {410, 37, 351, 53}}, {"PNext", {37, 37, 351, 53}}}},
    {10, 1024, 96, true, true, {{"Clock", {899, 5, 88, 88}}, {"Loudspeaker", {792, 5, 88, 88}}, {"PGotowe", {439, 6, 146, 86}}, {"PNie", {595, 52, 128, 40}}, {"PTak", {595, 6, 128, 40}}}},
    {12, 1024, 96, true, true, {{"Clock", {920, 5, 85, 85}}, {"Loudspeaker", {798, 5, 85, 85}}, {"PDalej", {439, 6, 146, 84}}, {"PNext", {282, 6, 146, 84}}}},
    {13, 1024, 96, true, true, {{"Clock", {920, 5, 85, 85}}, {"Loudspeaker", {816, 5, 85, 85}}, {"PDobrze", {595, 6, 128, 40}}, {"PMinalCzas", {439, 6, 146, 86}}, {"PNext", {282, 6, 146, 86}}, {"PZle", {595, 52, 128, 40}}}},
    {0, 1920, 135, true, true, {{"Clock", {1728, 8, 122, 122}}, {"Loudspeaker", {1571, 8, 122, 122}}, {"PGotowe", {768, 78, 768, 52}}, {"PNie", {1176, 8, 360, 52}}, {"PTak", {768, 8, 360, 52}}}},
    {1, 1920, 135, true, true, {{"Clock", {1569, 8, 54, 54}}, {"Loudspeaker", {995, 8, 54, 54}}, {"PGotowe", {768, 102, 1082, 24}}, {"PNie", {1342, 70, 508, 24}}, {"PTak", {768, 70, 508, 24}}}},
    {2, 1920, 135, true, true, {{"Clock", {1767, 8, 118, 118}}, {"Loudspeaker", {1579, 8, 118, 118}}, {"PDalej", {823, 8, 274, 119}}}},
    {3, 1920, 135, true, true, {{"Clock", {1777, 8, 73, 73}}, {"Loudspeaker", {1634, 8, 73, 73}}, {"PDalej", {768, 92, 1082, 34}}}},
    {4, 1920, 135, true, true, {{"Clock", {1767, 8, 118, 118}}, {"Loudspeaker", {1614, 8, 118, 118}}, {"PDalej", {1166, 40, 350, 86}}, {"PMinalCzas", {768, 40, 350, 86}}}},
    {5, 1920, 135, true, true, {{"Clock", {1732, 8, 118, 118}}, {"Loudspeaker", {1544, 8, 118, 118}}, {"PDobrze", {768, 8, 331, 50}}, {"PMinalCzas", {768, 76, 706, 50}}, {"PZle", {1143, 8, 331, 50}}}},
    {6, 1920, 135, true, true, {{"Clock", {1569, 8, 54, 54}}, {"Loudspeaker", {995, 8, 54, 54}}, {"PDobrze", {768, 70, 508, 24}}, {"PMinalCzas", {768, 102, 1082, 24}}, {"PZle", {1342, 70, 508, 24}}}},
    {7, 1920, 135, true, true, {{"Clock", {1767, 8, 118, 118}}, {"Loudspeaker", {1614, 8, 118, 118}}, {"PDobrze", {1044, 40, 228, 86}}, {"PMinalCzas", {768, 40, 228, 86}}, {"PZle", {1320, 40, 228, 86}}}},
    {8, 1920, 135, true, true, {{"Clock", {1767, 8, 118, 118}}, {"Loudspeaker", {1614, 8, 118, 118}}, {"PDobrze", {1044, 40, 228, 86}}, {"PMinalCzas", {768, 40, 228, 86}}, {"PNext", {491, 40, 228, 86}}, {"PZle", {1320, 40, 228, 86}}}},
    {9, 1920, 135, true, true, {{"Clock", {1767, 8, 118, 118}}, {"Loudspeaker", {1579, 8, 118, 118}}, {"PDalej", {768, 52, 741, 74}}, {"PNext", {-17, 52, 741, 74}}}},
    {10, 1920, 135, true, true, {{"Clock", {1728, 8, 122, 122}}, {"Loudspeaker", {1571, 8, 122, 122}}, {"PGotowe", {823, 8, 274, 120}}, {"PNie", {1116, 72, 240, 56}}, {"PTak", {1116, 8, 240, 56}}}},
    {11, 1920, 135, true, true, {{"Clock", {1767, 8, 118, 118}}, {"Loudspeaker", {1614, 8, 118, 118}}, {"PDobrze", {1116, 8, 240, 56}}, {"PMinalCzas", {823, 8, 274, 120}}, {"PZle", {1116, 72, 240, 56}}}},
    {12, 1920, 135, true, true, {{"Clock", {1767, 8, 118, 118}}, {"Loudspeaker", {1579, 8, 118, 118}}, {"PDalej", {823, 8, 274, 119}}, {"PNext", {529, 8, 274, 119}}}},
    {13, 1920, 135, true, true, {{"Clock", {1767, 8, 118, 118}}, {"Loudspeaker", {1614, 8, 118, 118}}, {"PDobrze", {1116, 8, 240, 56}}, {"PMinalCzas", {823, 8, 274, 120}}, {"PNext", {529, 8, 274, 120}}, {"PZle", {1116, 72, 240, 56}}}},
    {14, 1920, 135, true, true, {{"Clock", {1767, 8, 118, 118}}, {"Loudspeaker", {1614, 8, 118, 118}}, {"PDalej", {823, 8, 274, 119}}, {"PMinalCzas", {529, 8, 274, 119}}}},
    {0, 40, 10, true, true, {{"Clock", {32, 0, 6, 6}}, {"Loudspeaker", {25, 0, 6, 6}}, {"PGotowe", {16, 6, 8, 3}}, {"PNie", {21, 0, 3, 3}}, {"PTak", {16, 0, 3, 3}}}},
    {1, 40, 10, true, true, {{"Clock", {31, 0, 4, 4}}, {"Loudspeaker", {19, 0, 4, 4}}, {"PGotowe", {16, 8, 22, 1}}, {"PNie", {28, 4, 10, 1}}, {"PTak", {16, 4, 10, 1}}}},
    {2, 40, 10, true, true, {{"Clock", {33, 0, 6, 6}}, {"Loudspeaker", {25, 0, 6, 6}}, {"PDalej", {18, 0, 5, 10}}}},
    {3, 40, 10, true, true, {{"Clock", {33, 0, 5, 5}}, {"Loudspeaker", {26, 0, 5, 5}}, {"PDalej", {16, 6, 22, 3}}}},
    {4, 40, 10, true, true, {{"Clock", {33, 0, 6, 6}}, {"Loudspeaker", {26, 0, 6, 6}}, {"PDalej", {19, 3, 3, 6}}, {"PMinalCzas", {16, 3, 3, 6}}}},
    {5, 40, 10, true, true, {{"Clock", {32, 0, 6, 6}}, {"Loudspeaker", {24, 0, 6, 6}}, {"PDobrze", {16, 0, 2, 3}}, {"PMinalCzas", {16, 6, 6, 3}}, {"PZle", {20, 0, 2, 3}}}},
    {6, 40, 10, true, true, {{"Clock", {31, 0, 4, 4}}, {"Loudspeaker", {19, 0, 4, 4}}, {"PDobrze", {16, 4, 10, 1}}, {"PMinalCzas", {16, 8, 22, 1}}, {"PZle", {28, 4, 10, 1}}}},
    {7, 40, 10, true, true, {{"Clock", {33, 0, 6, 6}}, {"Loudspeaker", {26, 0, 6, 6}}, {"PDobrze", {18, 3, 2, 6}}, {"PMinalCzas", {16, 3, 2, 6}}, {"PZle", {20, 3, 2, 6}}}},
    {8, 40, 10, true, true, {{"Clock", {33, 0, 6, 6}}, {"Loudspeaker", {26, 0, 6, 6}}, {"PDobrze", {18, 3, 2, 6}}, {"PMinalCzas", {16, 3, 2, 6}}, {"PNext", {13, 3, 2, 6}}, {"PZle", {20, 3, 2, 6}}}},
    {9, 40, 10, true, true, {{"Clock", {33, 0, 6, 6}}, {"Loudspeaker", {25, 0, 6, 6}}, {"PDalej", {16, 4, 7, 5}}, {"PNext", {8, 4, 7, 5}}}},
    {10, 40, 10, true, true, {{"Clock", {32, 0, 6, 6}}, {"Loudspeaker", {25, 0, 6, 6}}, {"PGotowe", {18, 0, 5, 9}}, {"PNie", {23, 5, 5, 4}}, {"PTak", {23, 0, 5, 4}}}},
    {11, 40, 10, true, true, {{"Clock", {33, 0, 6, 6}}, {"Loudspeaker", {26, 0, 6, 6}}, {"PDobrze", {23, 0, 5, 4}}, {"PMinalCzas", {18, 0, 5, 9}}, {"PZle", {23, 5, 5, 4}}}},
    {12, 40, 10, true, true, {{"Clock", {33, 0, 6, 6}}, {"Loudspeaker", {25, 0, 6, 6}}, {"PDalej", {18, 0, 5, 10}}, {"PNext", {12, 0, 5, 10}}}},
    {13, 40, 10, true, true, {{"Clock", {33, 0, 6, 6}}, {"Loudspeaker", {26, 0, 6, 6}}, {"PDobrze", {23, 0, 5, 4}}, {"PMinalCzas", {18, 0, 5, 9}}, {"PNext", {12, 0, 5, 9}}, {"PZle", {23, 5, 5, 4}}}},
    {14, 40, 10, true, true, {{"Clock", {33, 0, 6, 6}}, {"Loudspeaker", {26, 0, 6, 6}}, {"PDalej", {18, 0, 5, 10}}, {"PMinalCzas", {12, 0, 5, 10}}}},
    {0, 1024, 96, false, false, {{"PGotowe", {410, 55, 577, 38}}, {"PNie", {716, 5, 271, 38}}, {"PTak", {410, 5, 271, 38}}}},
    {1, 1024, 96, false, false, {{"PGotowe", {410, 55, 577, 35}}, {"PNie", {716, 9, 271, 35}}, {"PTak", {410, 9, 271, 35}}}},
    {3, 1024, 96, false, false, {{"PDalej", {410, 14, 577, 76}}}},
    {6, 1024, 96, false, false, {{"PDobrze", {410, 9, 271, 35}}, {"PMinalCzas", {410, 55, 577, 35}}, {"PZle", {716, 9, 271, 35}}}},
    {8, 1024, 96, false, false, {{"PDobrze", {612, 28, 167, 62}}, {"PMinalCzas", {410, 28, 167, 62}}, {"PZle", {814, 28, 167, 62}}}},
    {9, 1024, 96, false, false, {{"PDalej", {410, 37, 595, 53}}}},
    {14, 1024, 96, false, false, {{"PDalej", {439, 6, 146, 84}}, {"PMinalCzas", {282, 6, 146, 84}}}},
    {0, 1024, 96, false, true, {{"Clock", {899, 5, 88, 88}}, {"PGotowe", {410, 55, 470, 38}}, {"PNie", {660, 5, 220, 38}}, {"PTak", {410, 5, 220, 38}}}},
    {2, 1024, 96, false, true, {{"Clock", {920, 5, 85, 85}}, {"PDalej", {439, 6, 146, 84}}}},
    {11, 1024, 96, false, true, {{"Clock", {920, 5, 85, 85}}, {"PDobrze", {595, 6, 128, 40}}, {"PMinalCzas", {439, 6, 146, 86}}, {"PZle", {595, 52, 128, 40}}}},
};

// Reads the direct children back in the bar's own coordinates. Keying by name makes the comparison
// independent of the order in which the bar creates them.
std::map<std::string, Box> Children(ControlPanel& bar) {
  std::map<std::string, Box> out;
  for (int i = 0; i < bar.ControlCount(); ++i) {
    TControl* c = bar.Controls(i);
    // Names have to be unique within a bar: a second child of the same name would overwrite the
    // first here and go unnoticed.
    out[c->Name().bytes()] = {c->Left(), c->Top(), c->Width(), c->Height()};
  }
  return out;
}

// Compares whole maps, so a missing child and an unexpected one fail just like a misplaced one.
// The zone is the right-hand 60 % of the bar: 1024 x 60 / 100 truncates to 614, which puts its
// left edge at 1024 - 614 = 410, the left of PTak in type 0.
TEST_F(BarTest, EveryLayoutPlacesEveryChild) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " at " << c.width << " x " << c.height
                                      << (c.loudspeaker ? " loudspeaker" : "") << (c.clock ? " clock" : ""));
    // MakeBar widens the form for the 1920 cases and never narrows it again. That does not disturb
    // later cases, because the bar gets its own width and the children are measured from the bar.
    // The data file does not exist, so the layout has to come out right without any pictures.
    ControlPanel* bar = MakeBar(c.width, c.height, MissingData());
    // The table was worked out without an information panel, so the panel is turned off before the
    // layout is built.
    bar->SetInfoMode(ControlPanel::InfoShown::Nothing);
    bar->SetLayout(static_cast<ControlPanel::Layout>(c.type), {.loudspeaker = c.loudspeaker, .clock = c.clock, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
    EXPECT_EQ(Children(*bar), c.children);
    EXPECT_EQ(bar->Clock() != nullptr, c.clock);
    // The table has the last word: a type that ignored the request and listed no loudspeaker would
    // have to return null here.
    EXPECT_EQ(bar->Loudspeaker() != nullptr, c.loudspeaker && c.children.count("Loudspeaker"));
    if (bar->Clock()) {
      // The clock sets its own size, so its width is read from the object as well as from the
      // child list. A clock that the table does not list makes at() throw, which fails the test.
      EXPECT_EQ(bar->Clock()->Width(), c.children.at("Clock").width);
    }
    // The bars share one form. Freeing each one here keeps them from piling up on it until the
    // fixture deletes the form.
    delete bar;
  }
}

// Looks buttons up by slot instead of by position in the child list, and checks that a slot the
// layout does not use gives null. The second half sets another layout on the same bar, so it also
// covers replacing one set of buttons with another.
TEST_F(BarTest, ButtonsKeepTheirSlotsAndCaptions) {
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  bar->SetLayout(ControlPanel::Layout::RightWrongCentredWithNext, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = false, .captionsBold = false});
  struct Expect {
    ControlPanel::Slot slot;
    const char* name;
    const char* caption;
  } expected[] = {{ControlPanel::sMinalCzas, "PMinalCzas", "MINĄŁ CZAS"},
                  {ControlPanel::sDobrze, "PDobrze", "DOBRZE"},
                  {ControlPanel::sZle, "PZle", "ŹLE"},
                  {ControlPanel::sNext, "PNext", "NASTĘPNE"}};
  for (const Expect& e : expected) {
    ControlButton* b = bar->Button(e.slot);
    // A null button ends the test at once, since the lines below dereference it. The bar is then
    // still freed, by the form that owns it.
    ASSERT_NE(b, nullptr) << e.name;
    EXPECT_EQ(b->Name(), e.name);
    // The captions above are UTF-8 and contain Polish letters, so they are converted before the
    // comparison; comparing the raw bytes would fail for MINĄŁ CZAS and ŹLE.
    EXPECT_EQ(b->Caption(), AnsiString::FromUtf8(e.caption));
    EXPECT_EQ(b->Parent(), bar);
    EXPECT_EQ(b->DrawingFont().Name(), "Arial");
    // The button has two fonts, Font and DrawingFont, and the bar has to set both.
    EXPECT_EQ(b->Font().Name(), "Arial");
    // Nothing in this test sets a button colour, so clLime is the colour the bar gives its buttons
    // by default.
    EXPECT_EQ(b->Color(), clLime);
  }
  EXPECT_EQ(bar->Button(ControlPanel::sDalej), nullptr);
  // The long caption of the right-block types.
  bar->SetLayout(ControlPanel::Layout::RightWrongRowWithNext, {.loudspeaker = true, .clock = false, .zonePercent = 60, .bannerBold = false, .captionsBold = false});
  // Button is called again after the new layout instead of reusing an earlier pointer, because
  // SetLayout replaces the children.
  EXPECT_EQ(bar->Button(ControlPanel::sNext)->Caption(), AnsiString("NASTĘPNE ZDANIE"_cp));
  EXPECT_EQ(bar->Button(ControlPanel::sDalej), nullptr);
  EXPECT_NE(bar->Button(ControlPanel::sMinalCzas), nullptr);
  delete bar;
}

// Covers the two ends of the input range: a zone that is too small is corrected, while a type
// outside 0 to 14 is accepted without an error and builds nothing.
TEST_F(BarTest, ZoneBelowTenIsRaisedAndAnUnknownTypeLeavesTheBarEmpty) {
  ControlPanel* bar = MakeBar(1024, 96, MissingData());
  bar->SetInfoMode(ControlPanel::InfoShown::Nothing);
  bar->SetLayout(ControlPanel::Layout::YesNoBlock, {.loudspeaker = false, .clock = false, .zonePercent = 3, .bannerBold = false, .captionsBold = false});
  // The corrected value is the one stored, so 10 is read back and not 3. Taken as it stands, 3 %
  // would be a zone only 30 pixels wide, starting at 994.
  EXPECT_EQ(bar->ZonePercent(), 10);
  // d = 102: the zone starts at 922.
  EXPECT_EQ(bar->Button(ControlPanel::sTak)->Left(), 922);
  // -1 and 15 are the direct neighbours of the valid range 0 to 14, and 1000 lies far outside it.
  for (int type : {-1, 15, 1000}) {
    // Everything that could be shown is asked for, so an empty bar cannot be explained by the
    // options.
    bar->SetInfoMode(ControlPanel::InfoShown::Everything);
    bar->SetLayout(static_cast<ControlPanel::Layout>(type), {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = false, .captionsBold = false});
    // The first round starts from the buttons of the layout above, so a count of 0 also shows that
    // SetLayout removes the old children before it looks at the type.
    EXPECT_EQ(bar->ControlCount(), 0) << type;
  }
  delete bar;
}

// The decimal constants of the centred types are taken exactly: the nearest binary 0.42
// makes 100 x 0.42 truncate to 41, and the nearest binary 0.01 makes 800 x 0.01 a hair
// above 8.
TEST_F(BarTest, DecimalConstantsAreTakenExactly) {
  // The three buttons of type 11, in sizes where a product with a decimal constant is a whole
  // number. Only there does a tiny error in the constant change the truncated result; at a height
  // of 96, 96 x 0.42 = 40.32 gives 40 either way.
  struct Centred {
    int width, height;
    Box minal, dobrze, zle;
  } const centred[] = {
      {1280, 100, {549, 6, 182, 90}, {743, 6, 160, 42}, {743, 54, 160, 42}},
      {1600, 200, {686, 12, 228, 181}, {930, 12, 200, 84}, {930, 109, 200, 84}},
  };
  for (const Centred& c : centred) {
    SCOPED_TRACE(::testing::Message() << "type 11 at " << c.width << " x " << c.height);
    ControlPanel* bar = MakeBar(c.width, c.height, MissingData());
    bar->SetInfoMode(ControlPanel::InfoShown::Nothing);
    bar->SetLayout(ControlPanel::Layout::RightWrongCentred, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
    const auto children = Children(*bar);
    // At width 1280 PMinalCzas is 1280 / 7 = 182 wide and starts at 640 - 91 = 549. PDobrze
    // follows at 549 + 182 + 12.8, truncated to 743. PMinalCzas reaches from the top of PDobrze to
    // the bottom of PZle: at height 200 that is 109 + 84 - 12 = 181.
    EXPECT_EQ(children.at("PMinalCzas"), c.minal);
    EXPECT_EQ(children.at("PDobrze"), c.dobrze);
    EXPECT_EQ(children.at("PZle"), c.zle);
    delete bar;
  }
  // At width 800 both buttons are 800 / 7 = 114 wide and the centred one starts at 400 - 57 = 343.
  // PMinalCzas then starts at 343 - 114 - 8 = 221; a gap even slightly above 8 would truncate to
  // 220. Width 1000 gives 429 - 142 - 10 = 277, and 1600 gives 686 - 228 - 16 = 442.
  for (const auto& [width, left] : {std::pair{800, 221}, {1000, 277}, {1600, 442}}) {
    ControlPanel* bar = MakeBar(width, 96, MissingData());
    bar->SetInfoMode(ControlPanel::InfoShown::Nothing);
    bar->SetLayout(ControlPanel::Layout::NextCentredWithTimeUp, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
    EXPECT_EQ(bar->Button(ControlPanel::sMinalCzas)->Left(), left) << "type 14 at width " << width;
    delete bar;
  }
}

}  // namespace
}  // namespace kalmira::bartest

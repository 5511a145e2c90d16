#pragma once
// What the training asks of the screen after each of its steps: plain commands that the
// exercise window carries out in order. They name the window's parts by role, not by
// control, so the training knows no window.
#include <string>
#include <vector>

#include "kalmira/host_abi.h"
#include "text/ansi_string.h"
#include "text/datetime.h"

namespace kalmira {

// The bar's banners the training shows.
enum class BannerKind { Dobrze, Zle, Prawidlowe, Blank };
// The bar's answer buttons, in the order the training shows and hides them.
enum class AnswerButton { PDobrze, PZle, PMinalCzas, PDalej };
// The bar's name of an answer button ("PDobrze").
const char* AnswerButtonName(AnswerButton button);
// The information rows of the bar the watch fills.
enum class InfoRow { TimeWorked, TimeLeft, Level, Right, Wrong, LevelNumber };

struct ScreenCommand {
  enum Kind {
    kItemPanel,        // on: the item's panel shown, else hidden
    kBanner,           // banner
    kRepaint,          // paint the window now (before a blocking sound)
    kButton,           // button, on: shown
    kShowAll,          // the bar's controls as laid out; on: forced
    kClock,            // on: the reaction clock shown
    kClockFraction,    // fraction
    kLoudspeaker,      // on: shown
    kInfoText,         // row, text
    kLine1,            // text
    kLine2,            // text
    kPlaceLine1,       // the first line to its place for a message
    kClearItem,        // pictures and texts of the item away
    kShowItem,         // the current task's item: texts, layout, pictures
    kPlay,             // text: a data-file entry; on: blocking
    kPlayItemSound,    // text: an item's sound, under its other spelling when missing; blocking
    kReactionStarts,   // the reaction time starts now: hand the time to ReactionStartsNow
    kAnimationStart,   // the time-up animation of the clock begins
    kAnimationStop,    // it stops
    kAnimationReset,   // it stops and its timer goes back to its resting interval
    kTaskTimer,        // the one-second tick runs
    kSummary,          // on: the pause summary of `record` with `timeLimit`, else hidden
    kAskTempo,         // the tempo dialog from `number`; hand the answer to TempoChosen
    kClose,            // the window closes: the training ends
  };
  Kind kind = kRepaint;
  bool on = false;
  int number = 0;  // button, banner, row or tempo
  float fraction = 0;
  AnsiString text;
  TRN_RESULTS record{};
  TDateTime timeLimit = 0;
};
using ScreenCommands = std::vector<ScreenCommand>;

// One command as a short line ("button PDobrze shown", "line1 PAUZA"), UTF-8, for tests
// and traces.
std::string Describe(const ScreenCommand& command);
std::vector<std::string> Describe(const ScreenCommands& commands);

}  // namespace kalmira

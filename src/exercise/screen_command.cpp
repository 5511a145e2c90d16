/*
 * Turns screen commands into short text lines and gives the bar's answer buttons their names. The
 * list form of Describe runs every command through the single form, which chooses the wording by
 * kind and passes the shared integer field to the lookup that suits that kind. The window also
 * uses the button names, to tell the bar which button to show.
 */
#include "exercise/screen_command.h"

#include <cstdio>

namespace kalmira {

namespace {

// A number outside the enum gives "?", whereas the window's BarBanner falls back to Blank, so a
// bad number stays visible in the text.
const char* BannerName(int kind) {
  switch (static_cast<BannerKind>(kind)) {
    case BannerKind::Dobrze: return "DOBRZE";
    case BannerKind::Zle: return "ZLE";
    case BannerKind::Prawidlowe: return "PRAWIDLOWE";
    case BannerKind::Blank: return "blank";
  }
  return "?";
}

const char* RowName(int row) {
  switch (static_cast<InfoRow>(row)) {
    case InfoRow::TimeWorked: return "worked";
    case InfoRow::TimeLeft: return "left";
    case InfoRow::Level: return "level";
    case InfoRow::Right: return "right";
    case InfoRow::Wrong: return "wrong";
    case InfoRow::LevelNumber: return "level number";
  }
  return "?";
}

// The leading space lets callers append it directly: "clock" becomes "clock shown".
std::string Shown(bool on) { return on ? " shown" : " hidden"; }

}  // namespace

// These strings are the keys ShowButton receives, so they must match the bar's names. An unknown
// value also ends as "PDalej", not "?".
const char* AnswerButtonName(AnswerButton button) {
  switch (button) {
    case AnswerButton::PDobrze: return "PDobrze";
    case AnswerButton::PZle: return "PZle";
    case AnswerButton::PMinalCzas: return "PMinalCzas";
    case AnswerButton::PDalej: break;
  }
  return "PDalej";
}

std::string Describe(const ScreenCommand& c) {
  const std::string text = c.text.ToUtf8();
  switch (c.kind) {
    case ScreenCommand::kItemPanel: return "panel" + Shown(c.on);
    case ScreenCommand::kBanner: return std::string("banner ") + BannerName(c.number);
    case ScreenCommand::kRepaint: return "repaint";
    case ScreenCommand::kButton: return AnswerButtonName(static_cast<AnswerButton>(c.number)) + Shown(c.on);
    case ScreenCommand::kShowAll: return c.on ? "bar forced" : "bar";
    case ScreenCommand::kClock: return "clock" + Shown(c.on);
    case ScreenCommand::kClockFraction: {
      char buf[32];
      // Two decimals, so 0.5 reads "clock 0.50"; closer fractions can look equal.
      std::snprintf(buf, sizeof buf, "clock %.2f", static_cast<double>(c.fraction));
      return buf;
    }
    case ScreenCommand::kLoudspeaker: return "loudspeaker" + Shown(c.on);
    case ScreenCommand::kInfoText: return std::string("info ") + RowName(c.number) + " " + text;
    case ScreenCommand::kLine1: return "line1 " + text;
    case ScreenCommand::kLine2: return "line2 " + text;
    case ScreenCommand::kPlaceLine1: return "place line1";
    case ScreenCommand::kClearItem: return "clear item";
    case ScreenCommand::kShowItem: return "show item";
    // "play" blocks until the sound ends, "start" returns at once.
    case ScreenCommand::kPlay: return (c.on ? "play " : "start ") + text;
    case ScreenCommand::kPlayItemSound: return "play item " + text;
    case ScreenCommand::kReactionStarts: return "reaction starts";
    case ScreenCommand::kAnimationStart: return "animation start";
    case ScreenCommand::kAnimationStop: return "animation stop";
    case ScreenCommand::kAnimationReset: return "animation reset";
    case ScreenCommand::kTaskTimer: return "tick on";
    // The record and time limit are left out, so summaries with different results read alike.
    case ScreenCommand::kSummary: return "summary" + Shown(c.on);
    case ScreenCommand::kAskTempo: return "ask tempo " + std::to_string(c.number);
    case ScreenCommand::kClose: return "close";
  }
  return "?";
}

std::vector<std::string> Describe(const ScreenCommands& commands) {
  std::vector<std::string> lines;
  // One line per command, in order; an empty list gives an empty result.
  lines.reserve(commands.size());
  for (const ScreenCommand& c : commands) lines.push_back(Describe(c));
  return lines;
}

}  // namespace kalmira

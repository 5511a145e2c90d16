#pragma once
// The states of one task's one-second cycle; the values are those kept in the current
// task's State field (gaps are values no state uses).
namespace kalmira {

enum class TaskState : int {
  tsAnswer = 0,         // answer buttons shown; reaction and training time watched
  tsPaused = 1,         // summary panel shown
  tsFeedback = 2,       // supervised: the verdict, then the correct answer after a wrong one
  tsBetween = 4,        // blank screen between tasks
  tsMarked = 5,         // supervised: the answer has just been marked
  tsShowCorrect = 6,    // the correct answer is presented
  tsTimeUp = 7,         // the reaction time (or the training time) ran out
  tsEnding = 8,         // "KONIEC TRENINGU"; the window then closes
  tsInstruction = 10,   // the opening instruction
  tsItemShown = 11,     // a new item is on the screen; its sounds follow
  tsTrainingOver = 12,  // "MINĄŁ CZAS TRENINGU"; the window then closes
  tsPresented = 13,     // the item's sounds were played; the answer buttons follow
  tsLevelMessage = 15,  // the level-change message
};
using enum TaskState;

// A state's name for messages and test output ("tsAnswer"; "state 3" for an unused value).
const char* TaskStateName(TaskState state);

}  // namespace kalmira

/*
 * Turns a task state into its name for messages and test output, returning string literals that
 * the caller must not free.
 */
#include "exercise/task_state.h"

namespace kalmira {

const char* TaskStateName(TaskState state) {
  switch (state) {
    case tsAnswer: return "tsAnswer";
    case tsPaused: return "tsPaused";
    case tsFeedback: return "tsFeedback";
    case tsBetween: return "tsBetween";
    case tsMarked: return "tsMarked";
    case tsShowCorrect: return "tsShowCorrect";
    case tsTimeUp: return "tsTimeUp";
    case tsEnding: return "tsEnding";
    case tsInstruction: return "tsInstruction";
    case tsItemShown: return "tsItemShown";
    case tsTrainingOver: return "tsTrainingOver";
    case tsPresented: return "tsPresented";
    case tsLevelMessage: return "tsLevelMessage";
  }
  // Reached by values without an enumerator, such as 3, 9 or 14 cast to TaskState.
  return "unused state";
}

}  // namespace kalmira

#pragma once
// TModalLoop: the one place that runs a nested loop. It makes a form modal over the form
// it blocks, runs the application's loop until the form's modal result closes it (or
// nothing can ever close it), and leaves the modal state however the loop ends.
//
// What the loop needs it holds itself: the application it loops on (the form's, taken
// when the loop starts), the form, and the form it blocks. A handler inside the loop may
// free the form (or the form it blocks, or the form's owner and the form with it): the
// loop watches the form, ends at once when it goes, and touches nothing of it after.
#include "forms/component.h"
#include "forms/types.h"

namespace kalmira {

class TApplication;
class TForm;

class TModalLoop {
 public:
  // A form without an application, with a parent, or modal already is refused: Run
  // gives mrCancel and changes nothing.
  explicit TModalLoop(TForm& form);
  // Leaves the modal state if Run has not, and frees the form if told to (the form still
  // there).
  ~TModalLoop();
  TModalLoop(const TModalLoop&) = delete;
  TModalLoop& operator=(const TModalLoop&) = delete;

  // Shows the form (or makes it the active one again) and loops until it closes. The
  // form's modal result; mrAbort when the form was freed inside, or when nothing could
  // ever close it. An exception from the form's handlers leaves the modal state, hides
  // the form and goes on to the caller.
  TModalResult Run();

  // The form, or null once it has been freed.
  TForm* Form() const;
  // The loop frees the form when it goes, unless something freed it before: for a
  // dialog made for one question whose owner may free it inside the loop.
  void FreeFormAtEnd() { freeAtEnd_ = true; }

 private:
  void Leave();

  TForm* form_;
  TAliveToken formAlive_;
  TApplication* app_;
  bool refused_;
  bool started_ = false;  // the backend was told the loop started
  bool left_ = false;
  bool freeAtEnd_ = false;
};

}  // namespace kalmira

#include <gtest/gtest.h>

#include <string>

#include "forms/forms.h"
#include "forms/no_window_backend.h"

namespace kalmira {
namespace {

// An application nobody gave a backend: its forms live and paint, nothing is shown, timers
// run on the real clock, and a loop that nobody can ever end returns instead of hanging.
TEST(NoWindowBackendTest, AnApplicationWithoutABackendStillRunsItsFormsAndTimers) {
  TApplication app;
  TScreen screen(nullptr, &app);
  ScopedApplication installed(&app, &screen);
  EXPECT_EQ(std::string(app.GetBackend().Name()), "none");
  EXPECT_GT(screen.Width(), 0);

  auto* form = new TForm(&app);
  form->SetBounds(0, 0, 200, 100);
  form->Show();
  EXPECT_EQ(form->RenderFrame().Width(), 200);

  int ticks = 0;
  auto* timer = new TTimer(form);
  timer->SetInterval(5);
  timer->OnTimer = [&](TObject*) { ++ticks; };
  for (int i = 0; i < 100 && ticks == 0; ++i) app.HandleMessage();
  EXPECT_GE(ticks, 1);

  // A message box nobody can answer, with a timer still ticking.
  EXPECT_EQ(app.MessageBox("?", "", MB_OKCANCEL), IDCANCEL);
  timer->SetEnabled(false);
  EXPECT_FALSE(app.HandleMessage());  // nothing left to wait for
  delete form;
}

}  // namespace
}  // namespace kalmira

/*
 * Drives the SDL backend without screen or loudspeaker, using SDL's dummy drivers. The fixture
 * hands a backend to an application; tests then push SDL events or change forms, let the
 * application process its messages, and look at what reached the handlers, the window's pixels or
 * the sound device. The key table needs no window and calls the translation directly.
 */
#include "forms/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "forms/application.h"
#include "forms/ext_ctrls.h"
#include "forms/form.h"
#include "platform/sound.h"

namespace kalmira {
namespace {

TEST(SdlKeys, TheExerciseKeysArriveAsTheirVirtualKeyCodes) {
  // Both the symbol and the physical key are given, because the symbol alone is not always enough.
  // "ż" (0x17C) on the Z key still yields 90 from the key's place, while "ą" on the grave key
  // yields 0. Return and keypad Enter share the code 13.
  struct {
    int sym, scancode;
    Word vk;
  } cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}, {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 19},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13}, {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},   {SDLK_d, SDL_SCANCODE_D, 68},
      {SDLK_t, SDL_SCANCODE_T, 84},           {SDLK_n, SDL_SCANCODE_N, 78},
      {SDLK_z, SDL_SCANCODE_Z, 90},           {SDLK_m, SDL_SCANCODE_M, 77},
      {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},     {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},   {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
      // A layout that puts a letter outside ASCII on the Z key: the key keeps its place.
      {0x17C /* ż */, SDL_SCANCODE_Z, 90},
      {0x105 /* ą */, SDL_SCANCODE_GRAVE, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SdlBackend::VirtualKeyOf(c.sym, c.scancode), c.vk) << c.sym;
}

// A real SDL window on the dummy video driver, with the dummy audio driver.
class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the backend is made, since SDL reads these variables when it starts its video and
    // audio.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto b = std::make_unique<SdlBackend>();
    // Kept before the move below: the application then owns the backend, so this pointer is valid
    // only as long as `app` lives.
    backend = b.get();
    // Skipping returns from here with `app` still null, which TearDown relies on.
    if (!backend->Ok()) GTEST_SKIP() << "SDL video could not start: " << SDL_GetError();
    app = std::make_unique<TApplication>(std::move(b));
    screen = std::make_unique<TScreen>(nullptr, app.get());
    installed.emplace(app.get(), screen.get());
  }
  // Undone in reverse order of SetUp, because the installed scope was given both the screen and
  // the application, and the screen was given the application.
  void TearDown() override {
    if (!app) return;
    installed.reset();
    screen.reset();
    app.reset();
  }
  // SDL copies the event into its queue, and ProcessMessages handles it before returning, so a
  // test can check the outcome right after the call and reuse its own event.
  void Push(SDL_Event e) {
    SDL_PushEvent(&e);
    app->ProcessMessages();
  }
  SdlBackend* backend = nullptr;
  std::unique_ptr<TApplication> app;
  std::unique_ptr<TScreen> screen;
  std::optional<ScopedApplication> installed;
};

TEST_F(SdlWindow, KeysAndClicksReachTheForm) {
  auto* f = new TForm(app.get());
  f->SetBounds(10, 10, 320, 240);
  f->SetBorderStyle(bsNone);
  std::vector<Word> keys;
  int downs = 0, ups = 0;
  f->SetKeyPreview(true);
  f->OnKeyDown = [&](TObject*, Word& k, TShiftState) { keys.push_back(k); };
  // Counts a press only when it arrives at (40, 30). The form itself stands at (10, 10), so this
  // also proves that positions are relative to the window, not the screen.
  f->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { downs += x == 40 && y == 30; };
  f->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
  f->Show();
  SDL_Window* w = backend->WindowOf(*f);
  ASSERT_NE(w, nullptr);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  // SDL events name their window by id; without it the backend could not tell which form is meant.
  e.key.windowID = SDL_GetWindowID(w);
  for (auto [sym, sc] : {std::pair{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE}, {SDLK_d, SDL_SCANCODE_D}}) {
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    Push(e);
  }
  // SDLK_d is the lower-case code 100, but the form must get the virtual key 'D', 68.
  EXPECT_EQ(keys, (std::vector<Word>{VK_ESCAPE, 'D'}));
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.windowID = SDL_GetWindowID(w);
  m.button.button = SDL_BUTTON_LEFT;
  m.button.x = 40;
  m.button.y = 30;
  Push(m);
  m.type = SDL_MOUSEBUTTONUP;
  Push(m);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  delete f;
}

TEST_F(SdlWindow, FramesReachTheWindowInItsOwnColours) {
  auto* f = new TForm(app.get());
  f->SetBorderStyle(bsNone);
  f->SetBounds(0, 0, 64, 48);
  f->SetColor(render::RGB(200, 30, 10));
  f->Show();
  app->ProcessMessages();
  // Fetched after the messages are processed, so the first frame is already painted. SDL keeps the
  // surface valid until the window changes size, which lets the second half of the test read it
  // again.
  SDL_Surface* s = SDL_GetWindowSurface(backend->WindowOf(*f));
  ASSERT_NE(s, nullptr);
  auto pixel = [&](int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    // Rows are stepped by pitch, as they may be padded, and the factor 4 requires a surface of 32
    // bits per pixel. SDL_GetRGB undoes the surface's own channel order.
    SDL_GetRGB(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4), s->format, &r, &g, &b);
    return std::array<int, 3>{r, g, b};
  };
  EXPECT_EQ(pixel(32, 24), (std::array<int, 3>{200, 30, 10})) << SDL_GetPixelFormatName(s->format->format);
  // A change repaints only what changed, in the same colours.
  auto* p = new TPanel(f);
  p->SetParent(f);
  p->SetBevelOuter(bvNone);
  p->SetBounds(4, 4, 8, 8);
  p->SetColor(render::RGB(1, 2, 250));
  app->ProcessMessages();
  // The panel covers 4 to 11 in both directions, so (6, 6) lies inside it and (40, 40) must still
  // show the form.
  EXPECT_EQ(pixel(6, 6), (std::array<int, 3>{1, 2, 250}));
  EXPECT_EQ(pixel(40, 40), (std::array<int, 3>{200, 30, 10}));
  delete f;
}

TEST_F(SdlWindow, AMaximisedFormCoversTheScreenAndTheCursorCanVanish) {
  auto* f = new TForm(app.get());
  f->SetBorderStyle(bsNone);
  f->SetWindowState(wsMaximized);
  f->Show();
  TSize s = backend->ScreenSize();
  EXPECT_EQ(f->Width(), s.cx);
  EXPECT_EQ(f->Height(), s.cy);
  SDL_Window* w = backend->WindowOf(*f);
  ASSERT_NE(w, nullptr);
  // This flag is made of two bits, so here either one is enough, while the check after the return
  // to normal demands that both are clear.
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  screen->SetCursor(crNone);
  // SDL_QUERY reports the cursor's state without changing it.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  screen->SetCursor(crDefault);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // Back to normal: a window of the form's own size again.
  f->SetWindowState(wsNormal);
  EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  delete f;
}

TEST_F(SdlWindow, ABlockingSoundLastsAsLongAsTheSound) {
  auto pcm = std::make_shared<PcmSound>();
  pcm->frequency = 22050;
  pcm->channels = 1;
  pcm->format = AUDIO_S16LSB;
  pcm->bytesPerFrame = 2;
  // Dividing first keeps whole frames: 22050 / 4 is 5512 frames, and 2 bytes each make 11024 bytes
  // of silence.
  pcm->samples.assign(22050 / 4 * 2, 0);  // 250 ms
  SoundDevice* dev = backend->Sound();
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(dev->Play(pcm, true));
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // The lower bound leaves 10 ms of slack; the upper one only catches a call that hangs, as a busy
  // machine may be slow.
  EXPECT_GE(ms, 240);
  EXPECT_LT(ms, 2000);
  EXPECT_FALSE(dev->Playing());
  // In the background it plays on until stopped.
  ASSERT_TRUE(dev->Play(pcm, false));
  EXPECT_TRUE(dev->Playing());
  // Stop must have taken effect by the time it returns, as nothing waits before the next check.
  dev->Stop();
  EXPECT_FALSE(dev->Playing());
}

}  // namespace
}  // namespace kalmira

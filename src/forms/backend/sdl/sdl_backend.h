#pragma once
// A real window per shown top-level form (SDL2), keyboard and mouse mapped to virtual keys,
// the wall clock, the screen's size and an audio device.
//
//   Application->SetBackend(std::make_unique<SdlBackend>());
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "forms/backend.h"
#include "forms/component.h"
#include "platform/sound.h"

struct SDL_Window;

namespace kalmira {

// Plays through SDL's audio queue. A blocking play waits for the end while keeping the
// platform's event queue alive (the events wait for the loop).
class SdlSound : public SoundDevice {
 public:
  SdlSound();
  ~SdlSound() override;
  bool Play(std::shared_ptr<const PcmSound> sound, bool blocking) override;
  void Stop() override;
  bool Playing() const override;
  bool Available() const { return device_ != 0; }
  // Opens the device for a common format now, so that a missing one shows before the first
  // sound; afterwards Problem() says why nothing will be heard ("" when sound works).
  void Probe();
  const std::string& Problem() const { return problem_; }
  // Called now and then while a blocking sound plays (the windows show their last frame).
  std::function<void()> KeepAlive;

 private:
  bool Open(const PcmSound& s);
  std::uint32_t device_ = 0;
  int freq_ = 0, channels_ = 0;
  std::uint16_t format_ = 0;
  std::shared_ptr<const PcmSound> current_;
  std::string problem_;
};

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  const char* Name() const override { return "sdl"; }
  // False when no window can be shown to a person (no display, or only a driver that
  // shows nothing while nobody chose one through SDL_VIDEODRIVER); Problem() says why.
  bool Ok() const { return ok_; }
  const std::string& Problem() const { return problem_; }

  std::int64_t NowMs() override;
  TDateTime Now() override;

  void FormShown(TForm& form) override;
  void FormHidden(TForm& form) override;
  void FormDestroyed(TForm& form) override;
  void FormChanged(TForm& form) override;
  bool PresentsEagerly() const override { return true; }
  void Present(TForm& form, const render::Bitmap& frame, std::span<const Rect> changed) override;

  void ModalStarted(TForm& form) override;
  bool Poll() override;
  bool Wait(std::optional<std::int64_t> deadlineMs) override;

  void SetCursor(TCursor cursor) override;
  TSize ScreenSize() override;
  SoundDevice* Sound() override { return &sound_; }
  bool DisplayLost() const override;
  SdlSound& Audio() { return sound_; }

  // The platform's key to a virtual key (0: none).
  static Word VirtualKey(int sdlKey);
  // The same, falling back on the key's place for letters and digits of other layouts.
  static Word VirtualKeyOf(int sdlKey, int scancode);
  // The platform's window of a shown form (null: none).
  SDL_Window* WindowOf(const TForm& form) const;

 private:
  TForm* FormOf(std::uint32_t windowId) const;
  bool Live() const;  // started, and the display is still there
  void Forget(TForm& form);
  void SetOwner(TForm& form, SDL_Window* w);
  void CoverScreen(SDL_Window* w);
  static void PlaceWindow(SDL_Window* w, const Rect& r);
  static bool CoversScreen(SDL_Window* w);
  void TakeRealSize(TForm& form, SDL_Window* w);
  void BringForward(SDL_Window* w, bool keyboard);
  void OwnerClicked(TForm& form);
  bool ok_ = false;
  std::string problem_;
  std::map<TForm*, SDL_Window*> windows_;
  // A modal form's window and the form it blocks (the keyboard goes back there).
  std::map<TForm*, TWatched<TForm>> owners_;
  SdlSound sound_;
  TCursor cursor_ = crDefault;
  void* cursors_[12] = {};
};

}  // namespace kalmira

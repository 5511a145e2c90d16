#pragma once
// A real window per shown top-level form (Win32), the framebuffer presented through GDI,
// keyboard (virtual keys as Windows gives them) and mouse, cursors, the wall clock, the
// screen's size, the system's regional formats and sound through PlaySoundA and sndPlaySoundA.
//
//   Application->SetBackend(std::make_unique<Win32Backend>());
//
// No windows.h here: its macros (MessageBox, DeleteFile, VK_...) would clash with the
// library's names wherever this header is included.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "forms/backend.h"
#include "forms/backend/win32/win32_sound.h"

namespace kalmira {

class Win32Backend : public Backend {
 public:
  Win32Backend();
  ~Win32Backend() override;
  const char* Name() const override { return "win32"; }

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
  TCursor Cursor() const { return cursor_; }
  TSize ScreenSize() override;
  SoundDevice* Sound() override { return &sound_; }

  // The platform's window of a shown form (an HWND; null: none).
  void* WindowOf(const TForm& form) const;
  // The form a window belongs to (null: not one of ours).
  TForm* FormOf(void* hwnd) const;

  // What the window procedure hands on; public for it, not for callers.
  struct Window {
    Win32Backend* backend = nullptr;
    TForm* form = nullptr;
    void* hwnd = nullptr;
    void* dib = nullptr;  // HBITMAP: the presented frame, GDI's byte order
    void* dibDc = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0, height = 0;
    bool tracking = false;  // mouse-leave tracking is on
  };
  std::intptr_t HandleMessage(Window& w, unsigned msg, std::uintptr_t wp, std::intptr_t lp);

 private:
  void Forget(TForm& form);
  // The window of the form a modal form blocks (null: none).
  void* OwnerWindowOf(const TForm& form) const;
  bool EnsureBuffer(Window& w, int width, int height);
  void PlaceWindow(Window& w);
  std::map<TForm*, std::unique_ptr<Window>> windows_;
  Win32Sound sound_;
  TCursor cursor_ = crDefault;
  std::int64_t startMs_ = 0;
};

}  // namespace kalmira

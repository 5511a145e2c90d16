#include "forms/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/backend/sdl/display_watch.h"
#include "forms/backend/sdl/window_manager.h"
#include "forms/form.h"

namespace kalmira {

// ---- SdlSound -------------------------------------------------------------------------
SdlSound::SdlSound() = default;

SdlSound::~SdlSound() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlSound::Open(const PcmSound& s) {
  if (device_ && s.frequency == freq_ && s.channels == channels_ && s.format == format_) return true;
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // No sound server: the dummy driver still keeps real time, so blocking sounds last.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  }
  SDL_AudioSpec want{};
  want.freq = s.frequency;
  want.channels = static_cast<Uint8>(s.channels);
  want.format = s.format;
  want.samples = 1024;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_ && std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "") != "dummy") {
    // The driver started but has no device: fall back to the dummy one.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  const std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  if (!device_) {
    problem_ = std::string("nie można otworzyć urządzenia dźwięku (") + SDL_GetError() + ")";
    return false;
  }
  // These drivers keep time but nobody hears them.
  problem_ = driver == "dummy" || driver == "disk" ? "nie ma urządzenia dźwięku (SDL gra do sterownika " + driver + ")" : "";
  freq_ = s.frequency;
  channels_ = s.channels;
  format_ = s.format;
  return true;
}

void SdlSound::Probe() {
  PcmSound common;
  common.frequency = 22050;
  common.channels = 1;
  common.format = AUDIO_S16LSB;
  common.bytesPerFrame = 2;
  Open(common);
}

bool SdlSound::Play(std::shared_ptr<const PcmSound> sound, bool blocking) {
  Stop();
  if (!sound || !Open(*sound)) return false;
  current_ = sound;  // SDL copies the samples; we keep ours only for Playing()
  if (SDL_QueueAudio(device_, sound->samples.data(), static_cast<Uint32>(sound->samples.size())) != 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  if (blocking) {
    const Uint64 start = SDL_GetTicks64();
    const Uint64 limit = start + static_cast<Uint64>(sound->LengthMs()) + 1000;
    Uint64 lastKeep = start;
    while (SDL_GetQueuedAudioSize(device_) > 0 && SDL_GetTicks64() < limit) {
      if (!display_watch::Lost()) SDL_PumpEvents();  // the window stays alive; its input waits in the queue
      if (KeepAlive && SDL_GetTicks64() - lastKeep >= 100) {
        lastKeep = SDL_GetTicks64();
        KeepAlive();
      }
      SDL_Delay(5);
    }
    // What is queued has gone to the device; let the device's own buffer play out.
    const Uint64 end = start + static_cast<Uint64>(sound->LengthMs());
    while (SDL_GetTicks64() < end && SDL_GetTicks64() < limit) {
      if (!display_watch::Lost()) SDL_PumpEvents();
      SDL_Delay(2);
    }
  }
  return true;
}

void SdlSound::Stop() {
  if (device_) {
    SDL_ClearQueuedAudio(device_);
    SDL_PauseAudioDevice(device_, 1);
  }
  current_.reset();
}

bool SdlSound::Playing() const { return device_ && current_ && SDL_GetQueuedAudioSize(device_) > 0; }

// ---- SdlBackend -----------------------------------------------------------------------
namespace {
// Drivers whose windows a person sees; SDL falls back on others (offscreen) by itself.
bool ShowsWindows(const char* driver) {
  for (const char* d : {"x11", "wayland", "windows"})
    if (driver && SDL_strcasecmp(driver, d) == 0) return true;
  return false;
}
}  // namespace

SdlBackend::SdlBackend() {
  // SIGINT and SIGTERM belong to the program we run in: SDL would turn them into a quit
  // event, so that neither ended the process any more.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  // Nor may closing the only window (the exercise's, on the module's own application)
  // quit: the quit would stay and end every later training at once. The closing itself
  // arrives as the window's close request.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // We draw into the window's plain framebuffer; probing for an accelerated one costs
  // tens of milliseconds at the first frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A click on a window that is not yet active still acts, as the first click on a dialog's
  // button must.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  sound_.KeepAlive = [this] {
    if (display_watch::Lost()) return;
    for (auto& [form, win] : windows_) SDL_UpdateWindowSurface(win);
  };
  if (display_watch::Lost()) {
    problem_ = "the display was lost";
    return;
  }
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  TolerateGoneWindows(true);
  ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
  if (!ok_) {
    problem_ = SDL_GetError();
  } else if ((!chosen || !*chosen) && !ShowsWindows(SDL_GetCurrentVideoDriver())) {
    // A window nobody can see is no window: only whoever started us may ask for one.
    problem_ = std::string("no window system, only SDL's \"") + SDL_GetCurrentVideoDriver() +
               "\" video driver (SDL_VIDEODRIVER chooses a driver)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    ok_ = false;
  }
  if (!ok_) {
    TolerateGoneWindows(false);
    return;
  }
  SDL_StartTextInput();
  display_watch::Start();
}

bool SdlBackend::Live() const { return ok_ && !display_watch::Lost(); }
bool SdlBackend::DisplayLost() const { return ok_ && display_watch::Lost(); }

namespace {
// Our title bar moves the window as the platform's own would.
SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* p, void* data) {
  auto* form = static_cast<TForm*>(data);
  if (form->BorderStyle() == bsNone) return SDL_HITTEST_NORMAL;
  Rect nc = form->NonClient();
  Point pt{p->x, p->y};
  if (form->BorderStyle() == bsSizeable && form->WindowState() != wsMaximized) {
    // A sizeable frame's edges and corners resize (through the window manager).
    constexpr int kGrip = 6;
    const bool left = pt.x < kGrip, right = pt.x >= form->Width() - kGrip;
    const bool top = pt.y < kGrip, bottom = pt.y >= form->Height() - kGrip;
    if (top && left) return SDL_HITTEST_RESIZE_TOPLEFT;
    if (top && right) return SDL_HITTEST_RESIZE_TOPRIGHT;
    if (bottom && left) return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    if (bottom && right) return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    if (top) return SDL_HITTEST_RESIZE_TOP;
    if (bottom) return SDL_HITTEST_RESIZE_BOTTOM;
    if (left) return SDL_HITTEST_RESIZE_LEFT;
    if (right) return SDL_HITTEST_RESIZE_RIGHT;
  }
  Rect caption{0, 0, form->Width(), nc.top - form->BorderWidth()};
  if (caption.Contains(pt) && !form->CloseBoxRect().Contains(pt) && !form->MaximizeBoxRect().Contains(pt))
    return SDL_HITTEST_DRAGGABLE;
  return SDL_HITTEST_NORMAL;
}
}  // namespace

SdlBackend::~SdlBackend() {
  // With the display lost, each of these would wait forever on a server that is gone.
  const bool live = Live();
  if (live)
    for (auto& [form, win] : windows_) SDL_DestroyWindow(win);
  windows_.clear();
  for (void*& c : cursors_) {
    if (c && live) SDL_FreeCursor(static_cast<SDL_Cursor*>(c));
    c = nullptr;
  }
  if (ok_) display_watch::Stop();
  if (live) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  // SDL reads the answers still queued on its connections as it closes them, a BadWindow
  // for a wake-up sent to a closed dialog among them: tolerated until then.
  if (ok_) TolerateGoneWindows(false);
}

std::int64_t SdlBackend::NowMs() { return static_cast<std::int64_t>(SDL_GetTicks64()); }
TDateTime SdlBackend::Now() { return SystemNow(); }

TForm* SdlBackend::FormOf(std::uint32_t windowId) const {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  for (auto& [form, win] : windows_)
    if (win == w) return form;
  return nullptr;
}

SDL_Window* SdlBackend::WindowOf(const TForm& form) const {
  auto it = windows_.find(const_cast<TForm*>(&form));
  return it == windows_.end() ? nullptr : it->second;
}

void SdlBackend::FormShown(TForm& form) {
  if (!Live()) return;
  auto it = windows_.find(&form);
  if (it != windows_.end()) {
    SDL_ShowWindow(it->second);
    BringForward(it->second, form.Modal());
  } else {
    // Our frame draws the border and the title bar, so the platform adds none.
    std::string title = form.Caption().ToUtf8();
    SDL_Window* w = SDL_CreateWindow(title.c_str(), form.Left(), form.Top(), std::max(1, form.Width()),
                                     std::max(1, form.Height()),
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS |
                                         (form.BorderStyle() == bsSizeable ? SDL_WINDOW_RESIZABLE : 0));
    if (!w) return;
    windows_[&form] = w;
    if (display_watch::Lost()) return;
    SDL_SetWindowHitTest(w, HitTest, &form);
    // A window manager keeps a modal form above the one it blocks once it knows the
    // relation, best before the window is mapped.
    if (form.Modal()) SetOwner(form, w);
    if (form.WindowState() == wsMaximized) CoverScreen(w);
    SDL_ShowWindow(w);
    BringForward(w, form.Modal());
    TakeRealSize(form, w);
  }
  form.InvalidateFrameRect({0, 0, form.Width(), form.Height()});
}

void SdlBackend::SetOwner(TForm& form, SDL_Window* w) {
  TForm* owner = form.ModalOwner();
  SDL_Window* ow = owner ? WindowOf(*owner) : nullptr;
  if (!ow) return;
  SDL_SetWindowModalFor(w, ow);
  owners_[&form] = owner;
}

void SdlBackend::CoverScreen(SDL_Window* w) {
  if (WindowManagerRuns(w)) {
    // Above the desktop's panels.
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  // Nobody acts on a fullscreen request: a plain window at the screen's place and size.
  SDL_Rect b{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &b) == 0 && b.w > 0 && b.h > 0)
    PlaceWindow(w, {b.x, b.y, b.x + b.w, b.y + b.h});
}

void SdlBackend::PlaceWindow(SDL_Window* w, const Rect& r) {
  // Size first: without a window manager a move on its own does not always reach the server.
  SDL_SetWindowSize(w, std::max(1, r.Width()), std::max(1, r.Height()));
  SDL_SetWindowPosition(w, r.left, r.top);
}

bool SdlBackend::CoversScreen(SDL_Window* w) {
  if ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return true;
  SDL_Rect b{};
  int x = 0, y = 0, cw = 0, ch = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &cw, &ch);
  return SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &b) == 0 && x == b.x && y == b.y &&
         cw == b.w && ch == b.h;
}

void SdlBackend::TakeRealSize(TForm& form, SDL_Window* w) {
  // The layout follows the size the platform gave the window, not the one asked for.
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w, &cw, &ch);
  if (cw > 0 && ch > 0 && (cw != form.Width() || ch != form.Height())) form.DispatchResized(cw, ch);
}

void SdlBackend::BringForward(SDL_Window* w, bool keyboard) {
  if (!Live()) return;
  SDL_RaiseWindow(w);
  // Without a window manager the keys go to the window under the pointer: a modal form
  // takes them itself.
  if (keyboard) SDL_SetWindowInputFocus(w);
}

void SdlBackend::ModalStarted(TForm& form) {
  SDL_Window* w = WindowOf(form);
  if (!w || !Live()) return;
  if (!owners_.count(&form)) SetOwner(form, w);
  BringForward(w, true);
}

void SdlBackend::Forget(TForm& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  SDL_Window* ownerWindow = nullptr;
  if (auto o = owners_.find(&form); o != owners_.end()) {
    if (TForm* owner = o->second.Get()) ownerWindow = WindowOf(*owner);
    owners_.erase(o);
  }
  // The keyboard goes back to the form this one blocked before its window goes away.
  if (ownerWindow) BringForward(ownerWindow, true);
  if (Live()) SDL_DestroyWindow(it->second);
  windows_.erase(it);
}

void SdlBackend::FormHidden(TForm& form) { Forget(form); }
void SdlBackend::FormDestroyed(TForm& form) { Forget(form); }

void SdlBackend::FormChanged(TForm& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end() || !Live()) return;
  SDL_Window* w = it->second;
  SDL_SetWindowTitle(w, form.Caption().ToUtf8().c_str());
  if (form.WindowState() == wsMaximized) {
    if (CoversScreen(w)) return;
    if (WindowManagerRuns(w)) {
      CoverScreen(w);
      TakeRealSize(form, w);
      return;
    }
    // Without a window manager a shown window does not always follow a move; a new one
    // is made where the form now is, over the whole screen.
    windows_.erase(it);
    owners_.erase(&form);
    FormShown(form);
    SDL_DestroyWindow(w);
    return;
  }
  if (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(w, 0);
  PlaceWindow(w, form.BoundsRect());
}

void SdlBackend::OwnerClicked(TForm& form) {
  // A click on a form that a modal one blocks brings the modal one forward.
  TForm* modal = app_ ? app_->TopModal() : nullptr;
  if (!modal || modal == &form || app_->AcceptsInput(form)) return;
  if (SDL_Window* w = WindowOf(*modal)) BringForward(w, true);
}

namespace {
// Our pixels are R, G, B, A in memory. The usual window surfaces are B, G, R, X (a byte
// swap per pixel) or already ours; anything else goes through SDL's converting blit.
bool CopyRect(const render::Bitmap& frame, SDL_Surface* target, const SDL_Rect& r) {
  const Uint32 fmt = target->format->format;
  const bool swap = fmt == SDL_PIXELFORMAT_ARGB8888 || fmt == SDL_PIXELFORMAT_RGB888;
  const bool same = fmt == SDL_PIXELFORMAT_ABGR8888 || fmt == SDL_PIXELFORMAT_BGR888;
  if (!swap && !same) return false;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::uint32_t* src = frame.Row(y) + r.x;
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                 static_cast<std::size_t>(y) * target->pitch) + r.x;
    if (same) {
      std::memcpy(dst, src, static_cast<std::size_t>(r.w) * 4);
    } else {
      for (int x = 0; x < r.w; ++x) {
        const std::uint32_t p = src[x];
        dst[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
      }
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}
}  // namespace

void SdlBackend::Present(TForm& form, const render::Bitmap& frame, std::span<const Rect> changed) {
  auto it = windows_.find(&form);
  if (it == windows_.end() || frame.Empty() || !Live()) return;
  SDL_Surface* target = SDL_GetWindowSurface(it->second);
  if (!target) return;
  std::vector<SDL_Rect> rects;
  const Rect all{0, 0, std::min(frame.Width(), target->w), std::min(frame.Height(), target->h)};
  for (const Rect& r : changed) {
    Rect c = r.Intersect(all);
    if (!c.Empty()) rects.push_back({c.left, c.top, c.Width(), c.Height()});
  }
  if (rects.empty() || target->w != frame.Width() || target->h != frame.Height())
    rects.assign(1, SDL_Rect{0, 0, all.Width(), all.Height()});
  SDL_Surface* src = nullptr;
  for (SDL_Rect r : rects) {
    if (r.w <= 0 || r.h <= 0 || CopyRect(frame, target, r)) continue;
    if (!src)
      src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.Row(0)), frame.Width(), frame.Height(),
                                               32, frame.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!src) break;
    SDL_Rect d = r;
    SDL_BlitSurface(src, &r, target, &d);
  }
  if (src) SDL_FreeSurface(src);
  SDL_UpdateWindowSurfaceRects(it->second, rects.data(), static_cast<int>(rects.size()));
}

Word SdlBackend::VirtualKey(int k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Word>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Word>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Word>(VK_F1 + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<Word>(VK_NUMPAD0 + 1 + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

Word SdlBackend::VirtualKeyOf(int sdlKey, int scancode) {
  if (Word vk = VirtualKey(sdlKey)) return vk;
  // A layout whose key gives a letter outside ASCII still has the key's place.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return static_cast<Word>('A' + (scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return static_cast<Word>('1' + (scancode - SDL_SCANCODE_1));
  if (scancode == SDL_SCANCODE_0) return '0';
  return 0;
}

namespace {
TShiftState ShiftOf(Uint16 mod) {
  TShiftState s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  if (mod & KMOD_ALT) s |= ssAlt;
  return s;
}
TMouseButton ButtonOf(Uint8 b) { return b == SDL_BUTTON_RIGHT ? mbRight : b == SDL_BUTTON_MIDDLE ? mbMiddle : mbLeft; }
}  // namespace

bool SdlBackend::Poll() {
  if (!ok_) return false;
  if (display_watch::Lost()) {
    // Nothing can be shown again: every loop ends, as on the platform's quit.
    if (app_) app_->Terminate();
    return false;
  }
  bool any = false;
  SDL_Event e;
  KeepToleratingGoneWindows();
  // Handlers may open modal loops that poll again; each event is taken once.
  while (SDL_PollEvent(&e)) {
    any = true;
    switch (e.type) {
      case SDL_QUIT:
        if (app_) app_->Terminate();
        break;
      case SDL_WINDOWEVENT: {
        TForm* f = FormOf(e.window.windowID);
        if (!f) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: f->DispatchCloseRequest(); break;
          case SDL_WINDOWEVENT_EXPOSED: f->InvalidateFrameRect({0, 0, f->Width(), f->Height()}); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: f->DispatchResized(e.window.data1, e.window.data2); break;
          case SDL_WINDOWEVENT_LEAVE: f->DispatchMouseLeave(); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: OwnerClicked(*f); break;
          case SDL_WINDOWEVENT_MOVED: {
            // Dragged by its title bar: the form's position follows without a round trip.
            int l = e.window.data1, t = e.window.data2;
            if (l != f->Left() || t != f->Top()) f->TControl::SetBounds(l, t, f->Width(), f->Height());
            break;
          }
          default: break;
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        TForm* f = FormOf(e.key.windowID);
        Word vk = VirtualKeyOf(e.key.keysym.sym, e.key.keysym.scancode);
        if (!f || !vk) break;
        if (e.type == SDL_KEYDOWN) f->DispatchKeyDown(vk, ShiftOf(e.key.keysym.mod));
        else f->DispatchKeyUp(vk, ShiftOf(e.key.keysym.mod));
        break;
      }
      case SDL_TEXTINPUT: {
        TForm* f = FormOf(e.text.windowID);
        if (!f) break;
        AnsiString text = AnsiString::FromUtf8(e.text.text);
        TAliveToken alive = f->AliveToken();
        for (char c : text.bytes()) {
          if (alive.expired()) break;
          f->DispatchChar(c);
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        TForm* f = FormOf(e.button.windowID);
        if (!f) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) OwnerClicked(*f);
        TShiftState s = ShiftOf(static_cast<Uint16>(SDL_GetModState()));
        // A press keeps the mouse until its release, even outside the window.
        SDL_CaptureMouse(e.type == SDL_MOUSEBUTTONDOWN ? SDL_TRUE : SDL_FALSE);
        if (e.type == SDL_MOUSEBUTTONDOWN) f->DispatchMouseDown(ButtonOf(e.button.button), s, e.button.x, e.button.y);
        else f->DispatchMouseUp(ButtonOf(e.button.button), s, e.button.x, e.button.y);
        break;
      }
      case SDL_MOUSEMOTION: {
        TForm* f = FormOf(e.motion.windowID);
        if (f) f->DispatchMouseMove(ShiftOf(static_cast<Uint16>(SDL_GetModState())), e.motion.x, e.motion.y);
        break;
      }
      default:
        break;
    }
  }
  if (display_watch::Lost() && app_) app_->Terminate();
  return any;
}

bool SdlBackend::Wait(std::optional<std::int64_t> deadlineMs) {
  if (!Live()) {
    // No display: sleep until the next timer so loops still advance.
    if (!deadlineMs) return false;
    std::int64_t d = *deadlineMs - NowMs();
    if (d > 0) SDL_Delay(static_cast<Uint32>(std::min<std::int64_t>(d, 100)));
    return true;
  }
  int timeout = 100;  // stay responsive even without a deadline
  if (deadlineMs) timeout = static_cast<int>(std::clamp<std::int64_t>(*deadlineMs - NowMs(), 0, 100));
  KeepToleratingGoneWindows();
  SDL_WaitEventTimeout(nullptr, timeout);
  return true;
}

void SdlBackend::SetCursor(TCursor cursor) {
  if (!Live() || cursor == cursor_) return;
  cursor_ = cursor;
  if (cursor == crNone) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_ShowCursor(SDL_ENABLE);
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  int slot = 0;
  switch (cursor) {
    case crIBeam: id = SDL_SYSTEM_CURSOR_IBEAM; slot = 1; break;
    case crHourGlass: id = SDL_SYSTEM_CURSOR_WAIT; slot = 2; break;
    case crCross: id = SDL_SYSTEM_CURSOR_CROSSHAIR; slot = 3; break;
    case crHandPoint: id = SDL_SYSTEM_CURSOR_HAND; slot = 4; break;
    case crNo: id = SDL_SYSTEM_CURSOR_NO; slot = 5; break;
    case crSizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; slot = 6; break;
    case crSizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; slot = 7; break;
    case crSizeNESW: id = SDL_SYSTEM_CURSOR_SIZENESW; slot = 8; break;
    case crSizeNWSE: id = SDL_SYSTEM_CURSOR_SIZENWSE; slot = 9; break;
    case crSize: id = SDL_SYSTEM_CURSOR_SIZEALL; slot = 10; break;
    case crAppStart: id = SDL_SYSTEM_CURSOR_WAITARROW; slot = 11; break;
    default: break;
  }
  if (!cursors_[slot]) cursors_[slot] = SDL_CreateSystemCursor(id);
  if (cursors_[slot]) SDL_SetCursor(static_cast<SDL_Cursor*>(cursors_[slot]));
}

TSize SdlBackend::ScreenSize() {
  SDL_DisplayMode m{};
  if (ok_ && SDL_GetDesktopDisplayMode(0, &m) == 0) return {m.w, m.h};
  return {1024, 768};
}

}  // namespace kalmira

/*
 * Shows forms as borderless Win32 popup windows, turns window messages into Dispatch calls on the
 * form, and copies finished frames to the screen through GDI. `windows_` owns one record per
 * window; the record's address also sits in the window's user data, which is how WindowProc gets
 * from a handle to HandleMessage. A record lives from FormShown until Forget, the common end for
 * hiding, destroying and shutdown. PlaceWindow pushes the form's bounds to the window, and WM_MOVE
 * brings a drag back to the form. Present fills a per-window bitmap that WM_PAINT draws from
 * again, and Poll pumps the messages, so form handlers run inside it.
 */
#include "forms/backend/win32/win32_backend.h"

#include <algorithm>
#include <string>

#include "forms/application.h"
#include "forms/backend/win32/regional_win32.h"
#include "forms/form.h"
#include "text/cp1250.h"

// After our headers: windows.h's macros (VK_..., MessageBox) must not reach them.
#include <windows.h>
#include <windowsx.h>

namespace kalmira {
namespace {

constexpr const wchar_t* kClassName = L"KalmiraForm";

std::wstring Wide(const AnsiString& text) {
  const std::string utf8 = text.ToUtf8();
  // The conversion fails on a length of zero, so empty text is answered here. Otherwise the first
  // call only measures and the second fills; with the length given, no terminator is counted.
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

// The module (exe or DLL) this code is linked into: its window class is its own.
HINSTANCE ThisModule() {
  HMODULE m = nullptr;
  // Looked up by an address inside this module, since a null module name would give the exe even
  // when this code sits in a DLL. The reference count is left alone, so there is nothing to free.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &m);
  return m;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  // Null before WM_NCCREATE has stored the record, as some messages come earlier, and again once
  // Forget has cleared it. Both cases go to the default handling.
  auto* w = reinterpret_cast<Win32Backend::Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!w || !w->backend) return DefWindowProcW(hwnd, msg, wp, lp);
  // Messages arrive while CreateWindowExW is still running, before FormShown has the handle to
  // store, and HandleMessage reads it from the record.
  w->hwnd = hwnd;
  return static_cast<LRESULT>(w->backend->HandleMessage(*w, msg, static_cast<std::uintptr_t>(wp),
                                                        static_cast<std::intptr_t>(lp)));
}

// The window class lives while a backend of this module does. A DLL's classes outlive
// the DLL unless unregistered, and a class left behind would point at code that is gone
// when the host loads the module again.
int g_backends = 0;

void RegisterClassOnce() {
  if (g_backends++ > 0) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // Without this style Windows sends a second plain press instead of the double-click messages
  // that HandleMessage lists.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = ThisModule();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);
}

// Pairs with RegisterClassOnce: with two backends the count goes 1, 2, 1, 0, and the class goes at
// 0. Windows refuses to unregister a class that still has windows, so they must be destroyed
// first.
void UnregisterClassLast() {
  if (--g_backends == 0) UnregisterClassW(kClassName, ThisModule());
}

TShiftState KeyShift() {
  TShiftState s = 0;
  // A negative value means the high bit is set: the key is down, as of the message now being
  // handled rather than at this instant.
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

TShiftState MouseShift(WPARAM wp) {
  TShiftState s = 0;
  if (wp & MK_SHIFT) s |= ssShift;
  if (wp & MK_CONTROL) s |= ssCtrl;
  // The mouse message's flags cover Shift, Ctrl and the buttons but not Alt, so Alt is asked of
  // the keyboard state.
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  if (wp & MK_LBUTTON) s |= ssLeft;
  if (wp & MK_RBUTTON) s |= ssRight;
  if (wp & MK_MBUTTON) s |= ssMiddle;
  return s;
}

// The casts are needed because the IDC_ macros are narrow-string pointers unless UNICODE is
// defined, while LoadCursorW takes wide ones. Cursors without a case of their own get the arrow.
LPCWSTR CursorId(TCursor c) {
  switch (c) {
    case crIBeam: return reinterpret_cast<LPCWSTR>(IDC_IBEAM);
    case crHourGlass: return reinterpret_cast<LPCWSTR>(IDC_WAIT);
    case crCross: return reinterpret_cast<LPCWSTR>(IDC_CROSS);
    case crHandPoint: return reinterpret_cast<LPCWSTR>(IDC_HAND);
    case crNo: return reinterpret_cast<LPCWSTR>(IDC_NO);
    case crSizeWE: return reinterpret_cast<LPCWSTR>(IDC_SIZEWE);
    case crSizeNS: return reinterpret_cast<LPCWSTR>(IDC_SIZENS);
    case crSizeNESW: return reinterpret_cast<LPCWSTR>(IDC_SIZENESW);
    case crSizeNWSE: return reinterpret_cast<LPCWSTR>(IDC_SIZENWSE);
    case crSize: return reinterpret_cast<LPCWSTR>(IDC_SIZEALL);
    case crAppStart: return reinterpret_cast<LPCWSTR>(IDC_APPSTARTING);
    default: return reinterpret_cast<LPCWSTR>(IDC_ARROW);
  }
}

// The platform's cursor for ours; null for the invisible one.
HCURSOR CursorHandle(TCursor c) { return c == crNone ? nullptr : LoadCursorW(nullptr, CursorId(c)); }

// Our pixels are 0xAABBGGRR, GDI's 0xAARRGGBB.
inline std::uint32_t ToGdi(std::uint32_t p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); }

}  // namespace

Win32Backend::Win32Backend() {
  RegisterClassOnce();
  win32::InstallSystemRegional();
  startMs_ = NowMs();
}

Win32Backend::~Win32Backend() {
  sound_.Stop();
  while (!windows_.empty()) Forget(*windows_.begin()->first);
  // Last, when the loop above has destroyed this backend's windows.
  UnregisterClassLast();
}

std::int64_t Win32Backend::NowMs() {
  static const LONGLONG freq = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f.QuadPart > 0 ? f.QuadPart : 1000;
  }();
  LARGE_INTEGER c{};
  QueryPerformanceCounter(&c);
  // Whole seconds and the remainder are scaled apart, so that the full counter is not multiplied
  // by 1000, which could overflow. At 10,000,000 ticks a second, 12,345,678 ticks give 1 * 1000 +
  // 2,345,678 * 1000 / 10,000,000 = 1234 ms.
  return static_cast<std::int64_t>(c.QuadPart / freq * 1000 + (c.QuadPart % freq) * 1000 / freq);
}

TDateTime Win32Backend::Now() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  try {
    // A second of 60 counts as 59. If the parts are still refused with EConvertError, SystemNow
    // answers instead, so that exception does not reach the caller.
    return EncodeDate(st.wYear, st.wMonth, st.wDay) +
           EncodeTime(st.wHour, st.wMinute, std::min<int>(st.wSecond, 59), st.wMilliseconds);
  } catch (const EConvertError&) {
    return SystemNow();
  }
}

void* Win32Backend::WindowOf(const TForm& form) const {
  // The const is cast away only because the map's key is a plain pointer; the form is not touched.
  auto it = windows_.find(const_cast<TForm*>(&form));
  return it == windows_.end() ? nullptr : it->second->hwnd;
}

TForm* Win32Backend::FormOf(void* hwnd) const {
  for (auto& [form, w] : windows_)
    if (w->hwnd == hwnd) return form;
  return nullptr;
}

void Win32Backend::PlaceWindow(Window& w) {
  TForm& f = *w.form;
  HWND h = static_cast<HWND>(w.hwnd);
  if (f.WindowState() == wsMaximized) {
    // A maximised form covers the whole screen, above the taskbar; it takes that size.
    const TSize s = ScreenSize();
    SetWindowPos(h, nullptr, 0, 0, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // Told only when the size differs, so placing a form that already fills the screen does not
    // dispatch a resize again.
    if (s.cx != f.Width() || s.cy != f.Height()) f.DispatchResized(s.cx, s.cy);
    return;
  }
  RECT r{};
  GetWindowRect(h, &r);
  // A window is at least one pixel each way: a form of 0 by 20 gets a window of 1 by 20. The
  // comparison below uses these raised sizes, so such a form is not placed anew each time.
  const int wdt = std::max(1, f.Width()), hgt = std::max(1, f.Height());
  if (r.left != f.Left() || r.top != f.Top() || r.right - r.left != wdt || r.bottom - r.top != hgt)
    SetWindowPos(h, nullptr, f.Left(), f.Top(), wdt, hgt, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Creates the window on the first showing, or after Forget has removed it; a form that still has
// one is only shown again. Either way it comes to the front and its whole frame is invalidated.
void Win32Backend::FormShown(TForm& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) {
    auto w = std::make_unique<Window>();
    w->backend = this;
    w->form = &form;
    // Our frame draws the border and the title bar: a popup window without the system's.
    // A modal form's window is owned by the one it blocks, so that it stays above it.
    HWND h = CreateWindowExW(WS_EX_APPWINDOW, kClassName, Wide(form.Caption()).c_str(), WS_POPUP | WS_CLIPCHILDREN,
                             form.Left(), form.Top(), std::max(1, form.Width()), std::max(1, form.Height()),
                             static_cast<HWND>(OwnerWindowOf(form)), nullptr, ThisModule(), w.get());
    // Nothing has entered the map yet, so the record is freed on return and the form simply has no
    // window.
    if (!h) return;
    w->hwnd = h;
    Window& ref = *w;
    // Moving the pointer leaves the record where it is, so the address in the window's user data
    // stays good. It is entered before PlaceWindow, whose DispatchResized may lead back to lookups
    // by form.
    windows_[&form] = std::move(w);
    PlaceWindow(ref);
    ShowWindow(h, SW_SHOW);
  } else {
    ShowWindow(static_cast<HWND>(it->second->hwnd), SW_SHOW);
  }
  if (HWND h = static_cast<HWND>(WindowOf(form))) SetForegroundWindow(h);
  form.InvalidateFrameRect({0, 0, form.Width(), form.Height()});
}

// Null for a form that is not modal, has no owner, names itself as owner, or whose owner has no
// window here.
void* Win32Backend::OwnerWindowOf(const TForm& form) const {
  TForm* owner = form.Modal() ? form.ModalOwner() : nullptr;
  return owner && owner != &form ? WindowOf(*owner) : nullptr;
}

void Win32Backend::ModalStarted(TForm& form) {
  // An owner the window already has is kept. Bringing the form to the front happens in either
  // case.
  HWND h = static_cast<HWND>(WindowOf(form));
  if (!h) return;
  // Shown before it became modal: it takes its owner now.
  if (!GetWindow(h, GW_OWNER))
    if (HWND owner = static_cast<HWND>(OwnerWindowOf(form)))
      SetWindowLongPtrW(h, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  SetForegroundWindow(h);
}

void Win32Backend::Forget(TForm& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  // Out of the map before the window is destroyed: messages sent meanwhile find no entry, and a
  // nested Forget for the same form returns at once.
  std::unique_ptr<Window> w = std::move(it->second);
  windows_.erase(it);
  HWND h = static_cast<HWND>(w->hwnd);
  if (GetCapture() == h) ReleaseCapture();
  SetWindowLongPtrW(h, GWLP_USERDATA, 0);  // no message reaches the form from here on
  DestroyWindow(h);
  // The DC goes first, because GDI does not delete a bitmap that is still selected into one.
  if (w->dibDc) DeleteDC(static_cast<HDC>(w->dibDc));
  if (w->dib) DeleteObject(static_cast<HBITMAP>(w->dib));
}

// Hiding destroys the window and its bitmap as well; the next FormShown builds both anew.
void Win32Backend::FormHidden(TForm& form) { Forget(form); }
void Win32Backend::FormDestroyed(TForm& form) { Forget(form); }

void Win32Backend::FormChanged(TForm& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  PlaceWindow(*it->second);
  SetWindowTextW(static_cast<HWND>(it->second->hwnd), Wide(form.Caption()).c_str());
}

// Makes the window's bitmap match the frame's size and keeps it when it already does. A false
// return leaves any earlier bitmap and its sizes as they were.
bool Win32Backend::EnsureBuffer(Window& w, int width, int height) {
  if (w.dib && w.width == width && w.height == height) return true;
  if (!w.dibDc) w.dibDc = CreateCompatibleDC(nullptr);
  if (!w.dibDc) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down rows, as our frame has them
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(static_cast<HDC>(w.dibDc), &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) return false;
  // Selecting the new bitmap pushes the old one out of the DC, and only then can the old one be
  // deleted.
  SelectObject(static_cast<HDC>(w.dibDc), dib);
  if (w.dib) DeleteObject(static_cast<HBITMAP>(w.dib));
  w.dib = dib;
  w.bits = static_cast<std::uint32_t*>(bits);
  w.width = width;
  w.height = height;
  return true;
}

void Win32Backend::Present(TForm& form, const render::Bitmap& frame, std::span<const Rect> changed) {
  auto it = windows_.find(&form);
  if (it == windows_.end() || frame.Empty()) return;
  Window& w = *it->second;
  // Worked out before EnsureBuffer, which overwrites the sizes compared here. A new bitmap holds
  // none of the earlier frame, so the changed rectangles alone would leave the rest blank.
  const bool resized = !w.dib || w.width != frame.Width() || w.height != frame.Height();
  if (!EnsureBuffer(w, frame.Width(), frame.Height())) return;
  std::vector<Rect> rects(changed.begin(), changed.end());
  if (rects.empty() || resized) rects.assign(1, Rect{0, 0, frame.Width(), frame.Height()});
  const Rect all{0, 0, frame.Width(), frame.Height()};
  HDC dc = GetDC(static_cast<HWND>(w.hwnd));
  for (Rect r : rects) {
    // Clipping keeps the pixel loops inside both buffers: in a frame 100 wide, a rectangle from -5
    // to 20 is copied from 0 to 20.
    r = r.Intersect(all);
    if (r.Empty()) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      const std::uint32_t* src = frame.Row(y);
      // At 32 bits a pixel the bitmap's rows have no padding, so the width is also the step from
      // row to row.
      std::uint32_t* dst = w.bits + static_cast<std::size_t>(y) * w.width;
      for (int x = r.left; x < r.right; ++x) dst[x] = ToGdi(src[x]);
    }
    // Without a DC the bitmap is still brought up to date, and a later WM_PAINT can show it.
    if (dc) BitBlt(dc, r.left, r.top, r.Width(), r.Height(), static_cast<HDC>(w.dibDc), r.left, r.top, SRCCOPY);
  }
  if (dc) ReleaseDC(static_cast<HWND>(w.hwnd), dc);
}

std::intptr_t Win32Backend::HandleMessage(Window& w, unsigned msg, std::uintptr_t wpU, std::intptr_t lpI) {
  // Copied out of `w` at the top: after a key dispatch the default handling still needs the
  // handle, even if the handler has freed the record.
  HWND hwnd = static_cast<HWND>(w.hwnd);
  const WPARAM wp = static_cast<WPARAM>(wpU);
  const LPARAM lp = static_cast<LPARAM>(lpI);
  TForm* f = w.form;
  // Handlers below may destroy the form, and with it `w`: nothing touches `w` after one.
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      // BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
      HDC dc = BeginPaint(hwnd, &ps);
      if (w.dib) {
        const RECT& r = ps.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, static_cast<HDC>(w.dibDc), r.left, r.top,
               SRCCOPY);
      } else {
        // No frame has been presented yet, so the form is asked for one, and Present then draws
        // it.
        f->InvalidateFrameRect({0, 0, f->Width(), f->Height()});
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the frame covers everything
    case WM_NCHITTEST: {
      // Our title bar moves the window as the platform's own would.
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // Hit tests come in screen coordinates, unlike the client coordinates of the mouse messages
      // below. They can be negative on a monitor left of the main one.
      ScreenToClient(hwnd, &p);
      if (f->BorderStyle() != bsNone && f->WindowState() != wsMaximized) {
        const Rect nc = f->NonClient();
        // With `nc.top` at 24 and a border of 4, this is the strip from 0 to 20. The boxes on it
        // are left out below, so that clicks on them still reach the form as mouse messages.
        const Rect caption{0, 0, f->Width(), nc.top - f->BorderWidth()};
        const Point pt{p.x, p.y};
        if (caption.Contains(pt) && !f->CloseBoxRect().Contains(pt) && !f->MaximizeBoxRect().Contains(pt))
          return HTCAPTION;
      }
      return HTCLIENT;
    }
    case WM_MOVE: {
      // A maximised form is skipped because its window is put at 0, 0, which must not replace the
      // form's own position.
      RECT r{};
      GetWindowRect(hwnd, &r);
      // Dragged by its title bar: the form's position follows without a round trip.
      if (f->WindowState() != wsMaximized && (r.left != f->Left() || r.top != f->Top()))
        f->TControl::SetBounds(r.left, r.top, f->Width(), f->Height());
      return 0;
    }
    case WM_SETCURSOR:
      // The low word is the hit-test answer. Handled here, the class's arrow does not replace our
      // cursor; outside the client area the default handling chooses.
      if (LOWORD(lp) == HTCLIENT) {
        ::SetCursor(CursorHandle(cursor_));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // The default handling would destroy the window at once; here the form gets the request
      // instead.
      f->DispatchCloseRequest();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const Word vk = static_cast<Word>(wp);
      f->DispatchKeyDown(vk, KeyShift());
      // Alt+F4 and the rest of the system keys keep their meaning.
      if (msg == WM_SYSKEYDOWN) return DefWindowProcW(hwnd, msg, wp, lp);
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      f->DispatchKeyUp(static_cast<Word>(wp), KeyShift());
      if (msg == WM_SYSKEYUP) return DefWindowProcW(hwnd, msg, wp, lp);
      return 0;
    case WM_CHAR: {
      // Printable characters only; Enter, Tab, Backspace and Escape arrive as keys.
      const wchar_t ch = static_cast<wchar_t>(wp);
      if (ch < 0x20 || ch == 0x7F) return 0;
      char utf8[8] = {};
      const int n = WideCharToMultiByte(CP_UTF8, 0, &ch, 1, utf8, sizeof utf8, nullptr, nullptr);
      const AnsiString text = AnsiString::FromUtf8(std::string(utf8, static_cast<std::size_t>(std::max(n, 0))));
      // Passed on only if the character comes to exactly one byte in AnsiString. 0xE9, for
      // example, becomes the UTF-8 bytes C3 A9, which FromUtf8 must bring back to one byte.
      if (text.bytes().size() == 1) f->DispatchChar(text.bytes()[0]);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      // A click on a form that a modal one blocks brings the modal one forward.
      if (app_ && !app_->AcceptsInput(*f)) {
        if (TForm* modal = app_->TopModal())
          if (HWND m = static_cast<HWND>(WindowOf(*modal))) SetForegroundWindow(m);
        return 0;
      }
      const TMouseButton b = (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK)   ? mbRight
                             : (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK) ? mbMiddle
                                                                                  : mbLeft;
      // A press keeps the mouse until its release, even outside the window.
      SetCapture(hwnd);
      f->DispatchMouseDown(b, MouseShift(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const TMouseButton b = msg == WM_RBUTTONUP ? mbRight : msg == WM_MBUTTONUP ? mbMiddle : mbLeft;
      // The flags no longer include the button just released. With left and right held, letting go
      // of left leaves MK_RBUTTON set and the capture stays until right goes up too. Done before
      // the dispatch, so a handler that opens a modal loop does not run with the mouse still held.
      if (!(wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == hwnd) ReleaseCapture();
      f->DispatchMouseUp(b, MouseShift(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!w.tracking) {
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd, 0};
        // A request for WM_MOUSELEAVE is good for one leave only. The flag avoids asking on every
        // move, and a failed request is tried again on the next.
        w.tracking = TrackMouseEvent(&t) != 0;
      }
      f->DispatchMouseMove(MouseShift(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    }
    case WM_MOUSELEAVE:
      // Cleared before the dispatch, since the handler may free `w`; the next move then asks for
      // tracking again.
      w.tracking = false;
      f->DispatchMouseLeave();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

bool Win32Backend::Poll() {
  bool any = false;
  MSG m;
  // Handlers may open modal loops that poll again; each message is taken once.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    any = true;
    // WM_QUIT belongs to no window, so it is turned into Terminate here, and the rest of the queue
    // is still drained.
    if (m.message == WM_QUIT) {
      if (app_) app_->Terminate();
      continue;
    }
    // This makes WM_CHAR out of key presses; without it no typed text would reach DispatchChar.
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return any;
}

bool Win32Backend::Wait(std::optional<std::int64_t> deadlineMs) {
  DWORD timeout = 100;  // stay responsive even without a deadline
  // The deadline is on NowMs's clock. One 250 ms away waits 100, one 30 ms away waits 30, and one
  // already past gives 0 rather than a negative number that would turn into a huge wait.
  if (deadlineMs) timeout = static_cast<DWORD>(std::clamp<std::int64_t>(*deadlineMs - NowMs(), 0, 100));
  // The flag makes input already seen but still queued end the wait too; without it only newly
  // arrived input would.
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  return true;
}

void Win32Backend::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  // At once when the mouse is over one of our windows; WM_SETCURSOR keeps it so.
  POINT p{};
  if (GetCursorPos(&p)) {
    // The window under the mouse may belong to another program, whose cursor is not ours to
    // change.
    HWND under = WindowFromPoint(p);
    if (under && FormOf(under)) ::SetCursor(CursorHandle(cursor_));
  }
}

TSize Win32Backend::ScreenSize() {
  // The main monitor's full size, taskbar included, which is what a maximised form takes.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  if (w > 0 && h > 0) return {w, h};
  return {1024, 768};
}

}  // namespace kalmira

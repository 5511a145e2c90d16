// The Win32 backend under Wine on an Xvfb display: real windows, posted input, real time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/backend/win32/regional_win32.h"
#include "forms/backend/win32/win32_backend.h"
#include "forms/forms.h"

// Last: its macros must not reach our headers.
#include <windows.h>

namespace kalmira {
namespace {

class Win32BackendTest : public ::testing::Test {
 protected:
  Win32BackendTest() {
    auto b = std::make_unique<Win32Backend>();
    backend = b.get();
    app = std::make_unique<TApplication>(std::move(b));
    screen = std::make_unique<TScreen>(nullptr, app.get());
    installed.emplace(app.get(), screen.get());
    form = new TForm(app.get());
    form->SetBounds(40, 30, 200, 120);
    form->SetBorderStyle(bsNone);
    form->SetColor(0x0000FF);  // red, as 0x00BBGGRR
  }
  ~Win32BackendTest() override {
    delete form;
    installed.reset();
  }
  HWND Window() const { return static_cast<HWND>(backend->WindowOf(*form)); }
  // Runs the real loop until `done` or `ms` of wall time have gone (generous: a loaded
  // machine runs other Wine processes beside).
  template <class F>
  bool RunUntil(F done, int ms = 5000) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (!done()) {
      if (static_cast<int>(GetTickCount() - end) > 0) return false;
      app->HandleMessage();
    }
    return true;
  }
  void Pump() {
    for (int i = 0; i < 5; ++i) app->ProcessMessages();
  }

  Win32Backend* backend = nullptr;
  std::unique_ptr<TApplication> app;
  std::unique_ptr<TScreen> screen;
  std::optional<ScopedApplication> installed;
  TForm* form = nullptr;
};

TEST_F(Win32BackendTest, AShownFormIsAWindowShowingItsFrameAndHidingDestroysIt) {
  EXPECT_EQ(Window(), nullptr);
  form->Show();
  Pump();
  HWND h = Window();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(IsWindowVisible(h));
  RECT r{};
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, form->Left());
  EXPECT_EQ(r.top, form->Top());
  EXPECT_EQ(r.right - r.left, form->Width());
  EXPECT_EQ(r.bottom - r.top, form->Height());
  // What GDI shows is our frame, colour channels in place.
  HDC dc = GetDC(h);
  EXPECT_EQ(GetPixel(dc, 100, 60), RGB(255, 0, 0));
  ReleaseDC(h, dc);
  // Moving the form moves the window.
  form->SetBounds(60, 50, 220, 130);
  Pump();
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 220);

  form->Hide();
  Pump();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(Win32BackendTest, KeysMouseAndCharactersReachTheForm) {
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(20, 20, 80, 30);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  std::vector<Word> keys;
  std::string chars;
  form->SetKeyPreview(true);
  form->OnKeyDown = [&](TObject*, Word& k, TShiftState) { keys.push_back(k); };
  form->OnKeyPress = [&](TObject*, char& c) { chars += c; };
  form->Show();
  Pump();
  HWND h = Window();
  ASSERT_NE(h, nullptr);

  // Virtual keys as Windows gives them.
  for (Word vk : {Word(VK_ESCAPE), Word(VK_F5), Word('A'), Word(VK_NUMPAD3)}) PostMessageW(h, WM_KEYDOWN, vk, 1);
  // Characters in Windows-1250: "ł" is 0xB3 there.
  PostMessageW(h, WM_CHAR, L'x', 1);
  PostMessageW(h, WM_CHAR, 0x0142, 1);
  PostMessageW(h, WM_CHAR, 0x0008, 1);  // Backspace comes as a key, not a character
  const LPARAM at = MAKELPARAM(60, 35);
  PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(h, WM_LBUTTONUP, 0, at);
  EXPECT_TRUE(RunUntil([&] { return clicks == 1; }));
  EXPECT_EQ(keys, (std::vector<Word>{0x1B, 0x74, 'A', 0x63}));
  // The key A also gives its character, through the loop's translation, after the rest.
  EXPECT_EQ(chars, std::string("x\xB3" "a"));

  // Closing the window asks the form to close.
  PostMessageW(h, WM_CLOSE, 0, 0);
  EXPECT_TRUE(RunUntil([&] { return !form->Visible(); }));
}

TEST_F(Win32BackendTest, TimersRunOnTheMessageLoopInRealTime) {
  TTimer timer(form);
  timer.SetInterval(40);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  const DWORD start = GetTickCount();
  ASSERT_TRUE(RunUntil([&] { return ticks >= 3; }));
  EXPECT_GE(GetTickCount() - start, 100u);  // three ticks of 40 ms take real time
}

TEST_F(Win32BackendTest, CursorsIncludingTheInvisibleOne) {
  form->Show();
  Pump();
  HWND h = Window();
  ASSERT_NE(h, nullptr);
  const struct {
    TCursor cursor;
    bool visible;
  } cases[] = {{crNone, false}, {crHandPoint, true}, {crNone, false}, {crDefault, true}};
  for (const auto& c : cases) {
    backend->SetCursor(c.cursor);
    SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor() != nullptr, c.visible) << c.cursor;
  }
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

TEST_F(Win32BackendTest, AModalFormIsOwnedByTheFormItBlocksAndAClickThereBringsItForward) {
  form->Show();
  Pump();
  TForm dlg(app.get());
  dlg.SetBounds(300, 200, 120, 80);
  HWND owner = nullptr, foreground = nullptr;
  TTimer steps(form);
  steps.SetInterval(100);
  int step = 0;
  steps.OnTimer = [&](TObject*) {
    HWND d = static_cast<HWND>(backend->WindowOf(dlg));
    switch (step++) {
      case 0:
        owner = GetWindow(d, GW_OWNER);
        // The user activates the blocked form, then clicks it.
        SetForegroundWindow(Window());
        PostMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
        PostMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
        break;
      case 1:
        foreground = GetForegroundWindow() == d ? d : nullptr;
        dlg.SetModalResult(mrOk);
        break;
      default:
        break;
    }
  };
  EXPECT_EQ(dlg.ShowModal(), mrOk);
  EXPECT_EQ(owner, Window());
  EXPECT_NE(foreground, nullptr);
}

TEST_F(Win32BackendTest, ScreenSizeIsTheDisplays) {
  const TSize s = backend->ScreenSize();
  EXPECT_EQ(s.cx, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(s.cy, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_GE(s.cx, 640);
  // A maximised form covers it.
  form->SetWindowState(wsMaximized);
  form->Show();
  Pump();
  RECT r{};
  GetWindowRect(Window(), &r);
  EXPECT_EQ(r.right - r.left, s.cx);
  EXPECT_EQ(form->Width(), s.cx);
  EXPECT_EQ(form->Height(), s.cy);
}

TEST(Win32Regional, PicturesBecomeOurPatterns) {
  const struct {
    const char* picture;
    bool time;
    const char* want;
  } cases[] = {
      {"dd.MM.yyyy", false, "dd.mm.yyyy"},    {"yyyy-MM-dd", false, "yyyy-mm-dd"},
      {"M/d/yyyy", false, "m/d/yyyy"},        {"d MMMM yyyy", false, "d mm yyyy"},
      {"dddd, d.M.yy", false, "d.m.yy"},      {"yyyy'r.' MM", false, "yyyyr. mm"},
      {"HH:mm:ss", true, "hh:nn:ss"},         {"h:mm:ss tt", true, "h:nn:ss"},
      {"tt hh:mm", true, "hh:nn"},            {"H'h'mm", true, "hnn"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.time ? win32::TimePattern(c.picture) : win32::DatePattern(c.picture), c.want) << c.picture;
}

TEST(Win32Regional, TheSystemLocaleIsInstalled) {
  char date[80] = {};
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, date, sizeof date), 1);
  ASSERT_TRUE(win32::InstallSystemRegional());
  EXPECT_EQ(std::string(Regional().shortDate), win32::DatePattern(date));
  // The year of a date reads in it, whatever the order.
  EXPECT_NE(FormatShortDate(EncodeDate(2031, 7, 9)).bytes().find("2031"), std::string::npos);
  SetRegional(RegionalFormats{});
}

}  // namespace
}  // namespace kalmira

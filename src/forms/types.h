/*
 * Fixes the plain value types that controls and their handlers exchange, so it holds constants,
 * enums and callback signatures and no state. Colours, shift states, cursors and modal results are
 * integer aliases, which the compiler does not tell apart from other integers. Events are
 * std::function objects: an unassigned one is empty and throws when called, so it has to be tested
 * first. Where a handler may answer back, the argument is a non-const reference (the key, the
 * close action, canClose), and the code raising the event reads the variable again after the call.
 */
#pragma once
// Basic types of the window library: colours, virtual keys, cursors, enums and event types.
#include <cstdint>
#include <functional>

#include "forms/render/painter.h"

namespace kalmira {

// Declarations are enough here because the event signatures only pass pointers; including the
// class headers instead would risk a cycle with headers that need these types.
class TObject;
class TComponent;
class TControl;
class TWinControl;
class TForm;

using TColor = std::uint32_t;  // 0x00BBGGRR; 0x80000000 | index for a system colour
using Word = std::uint16_t;
using render::Point;
using render::Rect;

// ---- colours --------------------------------------------------------------------------
inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                        clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                        clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0,
                        clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                        clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                        clWhite = 0xFFFFFF, clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6,
                        clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
// System colours: resolved to concrete values by ColorToRGB.
inline constexpr TColor clSystemColor = 0x80000000u;
// The low bits are an index, not a colour: clBtnFace is 0x8000000F, and using it directly as
// 0x00BBGGRR would give a wrong shade, so it has to go through ColorToRGB first.
inline constexpr TColor clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1,
                        clActiveCaption = clSystemColor | 2, clInactiveCaption = clSystemColor | 3,
                        clMenu = clSystemColor | 4, clWindow = clSystemColor | 5,
                        clWindowFrame = clSystemColor | 6, clMenuText = clSystemColor | 7,
                        clWindowText = clSystemColor | 8, clCaptionText = clSystemColor | 9,
                        clActiveBorder = clSystemColor | 10, clInactiveBorder = clSystemColor | 11,
                        clAppWorkSpace = clSystemColor | 12, clHighlight = clSystemColor | 13,
                        clHighlightText = clSystemColor | 14, clBtnFace = clSystemColor | 15,
                        clBtnShadow = clSystemColor | 16, clGrayText = clSystemColor | 17,
                        clBtnText = clSystemColor | 18, clInactiveCaptionText = clSystemColor | 19,
                        clBtnHighlight = clSystemColor | 20, cl3DDkShadow = clSystemColor | 21,
                        cl3DLight = clSystemColor | 22, clInfoText = clSystemColor | 23,
                        clInfoBk = clSystemColor | 24;
// Markers rather than colours. Both have bits set above the 24 colour bits, so they equal no
// concrete colour, and bit 31 is clear, so they do not pass for a system colour either.
inline constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// A concrete 0x00BBGGRR value for any colour, system colours included.
TColor ColorToRGB(TColor c);

// ---- keys ----------------------------------------------------------------------------
// Virtual-key codes of the platform; letters and digits are their upper-case ASCII codes.
enum : Word {
  // Unscoped with Word as the underlying type, so a code compares with and assigns to the Word key
  // of a TKeyEvent without a cast.
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
  VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
  VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
  VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  // The digits between the two ends have no names and are reached by adding: keypad 5 is
  // VK_NUMPAD0 + 5 = 0x65.
  VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C,
  VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
  // Only F1 has a written value and the others count up from it, to VK_F12 = 0x7B; a name inserted
  // in this run would shift every key after it.
  VK_F1 = 0x70, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
  VK_SNAPSHOT = 0x2C, VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
  VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
  VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
};

// Each flag is a bit of its own, so a state is a combination: Shift with Ctrl is 1 | 4 = 5. Test a
// flag with &, since == fails as soon as another key or button is held.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;

// The using enum after each scoped enum lets its values be written without the type name. It also
// puts them all into the namespace, so an enumerator name must not occur twice among these enums.
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

// ---- cursors -------------------------------------------------------------------------
using TCursor = int;
// The named shapes are negative and zero means the default. The values are neither contiguous nor
// in order, so they cannot serve as an array index or a loop range.
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                         crSize = -22, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8,
                         crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crNo = -18,
                         crAppStart = -19, crHelp = -20, crHandPoint = -21;

// ---- enums ---------------------------------------------------------------------------
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;
enum class TTextLayout { tlTop, tlCenter, tlBottom };
using enum TTextLayout;
enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using enum TBevelCut;
enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TBorderStyle;
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                       poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
using enum TPosition;
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

using TModalResult = int;
// Zero is kept for no result, so a plain test for non-zero tells whether one has been set.
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                              mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8;

// ---- events --------------------------------------------------------------------------
using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyEvent = std::function<void(TObject* sender, Word& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

}  // namespace kalmira

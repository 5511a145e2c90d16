#pragma once
// TForm: a top-level window (or, parented, a plain container).
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "forms/controls.h"

namespace kalmira {

class TButton;
class TApplication;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;
  AnsiString ClassName() const override { return "TForm"; }
  TForm* AsForm() override { return this; }

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle s);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int w);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState s);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition p);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool v) { keyPreview_ = v; }
  int ClientWidth() const override;
  int ClientHeight() const override;
  // Frame thickness around the client area (title bar included) for the border style.
  Rect NonClient() const;

  void SetVisible(bool v) override;
  void SetBounds(int left, int top, int width, int height) override;
  // Closes through OnCloseQuery/OnClose; a modal form gets mrCancel.
  void Close();
  // Destroys the form once the current event is over.
  void Release();
  // Runs a nested loop (TModalLoop) until ModalResult is set or the form closes.
  TModalResult ShowModal();
  bool Modal() const { return modal_; }
  // The form that was active when this one last became modal (null: none, or gone).
  TForm* ModalOwner() const { return modalOwner_.Get(); }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult r) { modalResult_ = r; }

  TWinControl* ActiveControl() const { return active_; }
  void SetActiveControl(TWinControl* c);
  // Moves focus to the next (or previous) focusable control in tab order.
  void SelectNext(bool forward = true);
  void FocusControl(TWinControl* c);

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // ---- frame (for backends and tests) ----
  // Paints what changed and returns the frame (Width x Height, frame included).
  const render::Bitmap& RenderFrame();
  // Everything painted afresh.
  const render::Bitmap& RenderFull();
  // Changed rectangles in frame coordinates since the last render.
  void InvalidateFrameRect(const Rect& r);
  bool NeedsPaint() const { return !dirty_.empty(); }
  std::span<const Rect> DirtyRects() const { return dirty_; }
  // Presents at once where the backend shows pixels.
  void PresentNow();
  // Inside a catch block while this form's frame is painted: the rest still paints, and
  // the exception is shown at the loop's next step.
  void PaintFailed(TComponent* sender);

  // ---- input from the backend, in frame coordinates ----
  void DispatchKeyDown(Word key, TShiftState shift);
  void DispatchKeyUp(Word key, TShiftState shift);
  void DispatchChar(char ch);
  void DispatchMouseDown(TMouseButton b, TShiftState s, int x, int y);
  void DispatchMouseUp(TMouseButton b, TShiftState s, int x, int y);
  void DispatchMouseMove(TShiftState s, int x, int y);
  void DispatchMouseLeave();
  // The user asked the window to close (title-bar button).
  void DispatchCloseRequest() { Close(); }
  // The platform resized the window (frame size).
  void DispatchResized(int width, int height);
  // The control the mouse is over (null: none).
  TControl* HoverControl() const;
  // Counts every change of the control under the mouse, leaving the form included: a
  // pointer that left and came back between two looks is seen to have moved.
  unsigned HoverChanges() const { return hoverChanges_; }
  // The title bar's close box in frame coordinates (empty without a border).
  Rect CloseBoxRect() const;
  // A sizeable form's maximise box, left of the close box (empty for other borders).
  Rect MaximizeBoxRect() const;

  // ---- overlays: a dropped-down list, the hint window ----
  // An overlay is painted above every control and gets the mouse first.
  struct Overlay {
    TControl* owner = nullptr;
    Rect rect;  // frame coordinates
  };
  void SetOverlay(TControl* owner, const Rect& rect);
  void ClearOverlay(TControl* owner);
  const Overlay& CurrentOverlay() const { return overlay_; }
  // Hint currently shown (empty: none).
  const AnsiString& ShownHint() const { return hintText_; }
  void ShowHintText(const AnsiString& text, Point at);
  void HideHintText();

  void Paint(TCanvas& canvas) override;
  // Interrupts a modal loop from outside (a failed test).
  void AbortModal() { modalResult_ = mrAbort; }

 protected:
  void Resized() override;

 private:
  friend class TApplication;
  friend class TModalLoop;
  void ApplyPosition();
  void ApplyMaximised();
  void ApplyAutoSize();
  TControl* MouseTarget(int x, int y, Point& local) const;
  TButton* FindButton(bool isDefault) const;
  bool HandleDialogKey(Word key, TShiftState shift);
  void PaintFrameRect(render::Painter& p, const Rect& r);
  void ForgetControl(TControl* c);
  void StartHintTimer();
  bool CloseModal();
  void Guard(TObject* sender, const std::function<void()>& fn);
  void UpdateHover(int x, int y);
  TApplication* app_ = nullptr;
  std::uint64_t focusGen_ = 0;

  TBorderStyle borderStyle_ = bsSizeable;
  int borderWidth_ = 0;
  TWindowState windowState_ = wsNormal;
  TPosition position_ = poDesigned;
  bool autoSize_ = false, keyPreview_ = false, modal_ = false, released_ = false;
  bool shownOnce_ = false;
  TModalResult modalResult_ = mrNone;
  Rect normalBounds_;
  TWatched<TForm> modalOwner_;
  TWinControl* active_ = nullptr;
  TControl* hover_ = nullptr;
  unsigned hoverChanges_ = 0;
  TControl* capture_ = nullptr;
  TWinControl* spaceDown_ = nullptr;
  Overlay overlay_;
  AnsiString hintText_;
  Rect hintRect_;
  std::uint64_t hintTimer_ = 0;
  TControl* hintControl_ = nullptr;
  Point lastMouse_{-1, -1};
  render::Bitmap frame_;
  std::vector<Rect> dirty_;
  friend class TControl;
};

}  // namespace kalmira

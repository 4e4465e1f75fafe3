// A top-level window built from its layout, the base of TForm1 and TForm2: it
// creates the controls, places them and gives them their fonts at the
// window's DPI, keeps the focus across activations, and reports an exception
// that escapes a handler through its host, the application object, then goes on.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win/FormHost.h"
#include "win/Layout.h"

// How a control follows a window narrower than its layout (on a screen too
// small for it at its scale): it keeps its size and moves with the right
// edge, or it shrinks (a list box, which scrolls, and the frames around it).
enum class TNarrowing { Moves, Shrinks };
struct TNarrowed {
  int Control;
  TNarrowing How;
};

class TForm {
 public:
  explicit TForm(IFormHost& host) : Host_(host) {}
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  HWND Handle() const { return Handle_; }
  // Null until the controls are built.
  HWND Control(int index) const {
    return Controls_.empty() ? nullptr : Controls_[static_cast<std::size_t>(index)];
  }
  // Creates the controls, placed and with their fonts, if they are not there yet.
  void Build();
  bool Visible() const { return Handle_ && IsWindowVisible(Handle_); }

  // Shown, raised above the program's other windows and activated.
  void ShowInFront();
  // A control's text; a label fits itself to it again.
  void SetText(int index, const std::wstring& text);

 protected:
  // Creates the window, hidden, and its controls. Called at the end of the
  // derived class's constructor, so that its own members exist for the
  // messages that creation sends. `centred`: on the primary screen, frame and
  // all; otherwise the window's top-left corner at `place`; inside the screen's
  // work area either way. `narrowing`: what gives way where the window is wider
  // than the work area; the other controls keep their places.
  void Create(const TFormLayout& layout, const wchar_t* className, DWORD style, DWORD exStyle,
              HICON icon, bool centred, POINT place, std::span<const TNarrowed> narrowing = {});
  // After the controls are built.
  virtual void Built() {}

  // WM_COMMAND from control `index` of the layout.
  virtual void Command(int index, int code) = 0;
  // The close box, Alt+F4, Close on the window menu.
  virtual void Close() = 0;
  virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);

  IFormHost& Host_;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void ApplyDpi(UINT dpi);
  void ApplyScheme();
  SIZE Fit(const RECT& work, DWORD style, DWORD exStyle);
  RECT PlaceOf(std::size_t index, HDC dc, std::wstring_view text) const;
  void Place(std::size_t index);
  void Activate(WPARAM wParam);

  const TFormLayout* Layout_ = nullptr;
  HWND Handle_ = nullptr;
  std::vector<HWND> Controls_;
  std::vector<HFONT> Fonts_;
  std::span<const TNarrowed> Narrowing_;
  UINT Dpi_ = 96;
  int Cut_ = 0;           // pixels taken off the width to fit the work area
  HWND Focus_ = nullptr;  // the control to give the focus back to
  bool Destroying_ = false;
  bool Unthemed_ = false;  // the group boxes drawn in the system's colours
};

// A top-level window built from its layout, the base of TForm1 and TForm2: it
// creates the controls, places them and gives them their fonts at the
// window's DPI, keeps the focus across activations, and reports an exception
// that escapes a handler through the application object, then goes on.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win/Layout.h"

class TApplication;

class TForm {
 public:
  explicit TForm(TApplication& application) : Application_(application) {}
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
  // all; otherwise the window's top-left corner at `place`. `deferred`: the
  // controls wait for the first showing (Build), which start-up need not pay for.
  void Create(const TFormLayout& layout, const wchar_t* className, DWORD style, DWORD exStyle,
              HICON icon, bool centred, POINT place, bool deferred = false);
  // After the controls are built.
  virtual void Built() {}

  // WM_COMMAND from control `index` of the layout.
  virtual void Command(int index, int code) = 0;
  // The close box, Alt+F4, Close on the window menu.
  virtual void Close() = 0;
  virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);

  TApplication& Application_;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void ApplyDpi(UINT dpi);
  void Place(std::size_t index);
  void Activate(WPARAM wParam);

  const TFormLayout* Layout_ = nullptr;
  HWND Handle_ = nullptr;
  std::vector<HWND> Controls_;
  std::vector<HFONT> Fonts_;
  UINT Dpi_ = 96;
  HWND Focus_ = nullptr;  // the control to give the focus back to
  bool Destroying_ = false;
};

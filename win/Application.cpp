#include "win/Application.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>

#include "win/Text.h"

namespace {

// From the system's folder only, at the first need: start-up need not pay for it.
HMODULE SystemLibrary(const wchar_t* name) {
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// A function's address kept as its type, the documented use of GetProcAddress.
template <class F>
F* Function(HMODULE module, const char* name) {
  return reinterpret_cast<F*>(
      reinterpret_cast<void*>(module ? GetProcAddress(module, name) : nullptr));
}

using TCoInitializeEx = HRESULT WINAPI(LPVOID, DWORD);
using TCoUninitialize = void WINAPI();
using TShellExecuteW = HINSTANCE WINAPI(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);

}  // namespace

TApplication::TApplication(HINSTANCE instance) : Instance_(instance) {
  // The themed controls of the manifest's common controls 6.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  const HICON icon = LoadIconW(instance, L"MAINICON");
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"TApplication";
  RegisterClassExW(&wc);
  // No size: only its task-bar button is ever seen.
  CreateWindowExW(0, wc.lpszClassName, L"",
                  WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                  GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                  nullptr, nullptr, instance, this);
}

TApplication::~TApplication() { End(); }

// The forms go, the last created first. Each one destroyed passes the
// activation on, to the application's window among others: by then no form is
// handed it.
void TApplication::End() {
  Ending_ = true;
  Main_ = LastActive_ = nullptr;
  while (!Forms_.empty()) Forms_.pop_back();
  if (Handle_) DestroyWindow(Handle_);
  if (ComInitialised_)
    if (auto* uninitialise = Function<TCoUninitialize>(Ole_, "CoUninitialize")) uninitialise();
  ComInitialised_ = false;
}

void TApplication::SetTitle(const std::wstring& title) {
  Title_ = title;
  SetWindowTextW(Handle_, Title_.c_str());
}

int TApplication::Run(int show) {
  if (Main_) {
    switch (show) {
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
      case SW_SHOWMINNOACTIVE:
      case SW_FORCEMINIMIZE:
        ShowWindow(Handle_, SW_SHOWMINNOACTIVE);
        MainPending_ = true;
        break;
      case SW_SHOWMAXIMIZED:  // the main form has no maximised state
        ShowWindow(Handle_, SW_SHOWNA);
        ShowWindow(Main_->Handle(), SW_SHOWNORMAL);
        break;
      default:
        ShowWindow(Handle_, SW_SHOWNA);
        ShowWindow(Main_->Handle(), show);
        break;
    }
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
  return 0;
}

bool TApplication::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return false;
    Dispatch(message);
  }
  return true;
}

namespace {

wchar_t Upper(wchar_t letter) {
  return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(
      CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(letter)))));
}

// The button of `form` whose caption marks `letter` ("&З"), in either case.
HWND MnemonicButton(HWND form, wchar_t letter) {
  for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child) || !IsWindowEnabled(child) ||
        !(SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
      continue;
    const std::wstring caption = WindowText(child);
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
      if (caption[i] != L'&') continue;
      if (caption[i + 1] == L'&') {
        ++i;
        continue;
      }
      if (Upper(caption[i + 1]) == Upper(letter)) return child;
      break;
    }
  }
  return nullptr;
}

}  // namespace

// Enter presses the push button that has the focus, and a mnemonic presses its
// button, typed with Alt or alone where the focus takes no characters (wine's
// dialog manager matches letters beyond ASCII only in the caption's case). The
// dialog manager gives Tab and the selection of a box entered from the keyboard.
void TApplication::Dispatch(MSG& message) {
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  const bool ours = std::any_of(Forms_.begin(), Forms_.end(),
                                [root](const auto& form) { return form->Handle() == root; });
  if (ours) {
    // Only the keys below need to know what the focused control takes.
    const UINT kind = message.message;
    HWND focus =
        (kind == WM_KEYDOWN || kind == WM_CHAR || kind == WM_SYSCHAR) ? GetFocus() : nullptr;
    const LRESULT code = focus ? SendMessageW(focus, WM_GETDLGCODE, 0, 0) : 0;
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
        (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
      SendMessageW(focus, BM_CLICK, 0, 0);
      return;
    }
    const bool letter =
        message.message == WM_SYSCHAR || (message.message == WM_CHAR && !(code & DLGC_WANTCHARS));
    if (letter) {
      if (HWND button = MnemonicButton(root, static_cast<wchar_t>(message.wParam))) {
        SendMessageW(button, BM_CLICK, 0, 0);
        return;
      }
    }
    if (IsDialogMessageW(root, &message)) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void TApplication::Terminate() { PostQuitMessage(0); }

// With the application's window as the parent. The shell's link calls come
// from this thread, a single-threaded apartment, begun at the first of them.
void TApplication::Open(const std::wstring& address) {
  if (!Ole_) {
    Ole_ = SystemLibrary(L"ole32.dll");
    if (auto* initialise = Function<TCoInitializeEx>(Ole_, "CoInitializeEx"))
      ComInitialised_ =
          SUCCEEDED(initialise(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  }
  static auto* const execute =
      Function<TShellExecuteW>(SystemLibrary(L"shell32.dll"), "ShellExecuteW");
  if (execute) execute(Handle_, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TApplication::ShowException(HWND owner, const std::wstring& message) noexcept {
  try {
    MessageBoxW(owner, ExceptionBoxText(message).c_str(), Title_.c_str(), MB_OK | MB_ICONSTOP);
  } catch (...) {
    MessageBoxW(owner, L"", Title_.c_str(), MB_OK | MB_ICONSTOP);
  }
}

// The forms go with the application's window and come back with it (said
// outright: wine leaves a minimised window's owned windows on the screen).
void TApplication::Minimise() {
  ShowOwnedPopups(Handle_, FALSE);
  ShowWindow(Handle_, SW_MINIMIZE);
}

void TApplication::EndSession() {
  End();
  ExitProcess(0);
}

// The task-bar button activates the application's window: the form last
// active, or the main form, takes over.
void TApplication::ActivateForm() {
  if (Ending_ || IsIconic(Handle_)) return;

  if (MainPending_ && Main_) {
    MainPending_ = false;
    ShowWindow(Main_->Handle(), SW_SHOWNORMAL);
  }
  TForm* form = LastActive_ && LastActive_->Visible() ? LastActive_ : Main_;
  if (form && form->Visible()) SetActiveWindow(form->Handle());
}

LRESULT TApplication::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) ActivateForm();
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        Minimise();
        return 0;
      }
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        const LRESULT result = DefWindowProcW(Handle_, message, wParam, lParam);
        ShowOwnedPopups(Handle_, TRUE);
        ActivateForm();
        return result;
      }
      break;

    case WM_CLOSE:
      Terminate();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) EndSession();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(Handle_, message, wParam, lParam);
}

LRESULT CALLBACK TApplication::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* application =
        static_cast<TApplication*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    application->Handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(application));
  }
  auto* application = reinterpret_cast<TApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!application) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    application->Handle_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  try {
    return application->Message(message, wParam, lParam);
  } catch (...) {
    application->ShowException(window, CurrentExceptionMessage());
  }
  return 0;
}

#include "win/Unit2.h"

#include <shellapi.h>

#include <cstddef>
#include <string_view>

#include "resources/AboutSettings.h"
#include "win/Application.h"
#include "win/FormLayouts.h"
#include "win/Text.h"

namespace L = TForm2Layout;

TForm2* Form2 = nullptr;

namespace {

using TShellExecuteW = HINSTANCE WINAPI(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);

// One request a click, with the application's window as the parent; what the
// shell makes of it is not examined. Only these configured addresses are opened.
// The shell is loaded, from the system's folder, at the first click: start-up
// need not pay for it.
void Open(const TApplication& application, const char* address) {
  static const HMODULE shell =
      LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  static auto* const execute = reinterpret_cast<TShellExecuteW*>(
      reinterpret_cast<void*>(shell ? GetProcAddress(shell, "ShellExecuteW") : nullptr));
  if (execute)
    execute(application.Handle(), nullptr, WideFromUtf8(address).c_str(), nullptr, nullptr,
            SW_SHOWNORMAL);
}

// The layout's control of that name, or -1.
int Named(std::string_view name) {
  for (std::size_t i = 0; i < L::Form.Controls.size(); ++i)
    if (L::Form.Controls[i].Name == name) return int(i);
  return -1;
}

// The address a link label opens, from the settings.
const char* AddressOf(int control) {
  for (const AboutSettings::TLabelSetting& setting : AboutSettings::Labels)
    if (Named(setting.Label) == control && setting.Address) return setting.Address;
  return "";
}

}  // namespace

TForm2::TForm2(TApplication& application) : TForm(application) {
  // A dialog's fixed border with the close box only, no icon; at its designed place.
  Create(L::Form, L"TForm2", WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, nullptr, false,
         {400, 295}, true);
}

// The settings' texts; the labels fit themselves to them.
void TForm2::Built() {
  for (const AboutSettings::TLabelSetting& setting : AboutSettings::Labels)
    if (const int control = Named(setting.Label); control >= 0)
      SetText(control, WideFromUtf8(setting.Text));
}

void TForm2::Command(int index, int code) {
  if (code != STN_CLICKED) return;  // a button's BN_CLICKED is the same code
  switch (index) {
    case L::Button1:
      Button1Click();
      break;
    case L::RxLabel1:
      RxLabel1Click();
      break;
    case L::RxLabel4:
      RxLabel4Click();
      break;
    case L::RxLabel6:
      RxLabel6Click();
      break;
    case L::RxLabel7:
      RxLabel7Click();
      break;
    default:
      break;
  }
}

// Hidden, not destroyed: it comes back where it was.
void TForm2::Close() { ShowWindow(Handle(), SW_HIDE); }

void TForm2::Button1Click() { Close(); }
void TForm2::RxLabel1Click() { Open(Application_, AddressOf(L::RxLabel1)); }
void TForm2::RxLabel4Click() { Open(Application_, AddressOf(L::RxLabel4)); }
void TForm2::RxLabel6Click() { Open(Application_, AddressOf(L::RxLabel6)); }
void TForm2::RxLabel7Click() { Open(Application_, AddressOf(L::RxLabel7)); }

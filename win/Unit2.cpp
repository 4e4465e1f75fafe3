#include "win/Unit2.h"

#include <shellapi.h>

#include <utility>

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

}  // namespace

TForm2::TForm2(TApplication& application) : TForm(application) {
  // A dialog's fixed border with the close box only, no icon; at its designed place.
  Create(L::Form, L"TForm2", WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, nullptr, false,
         {400, 295}, true);
}

// The settings' texts; the labels fit themselves to them.
void TForm2::Built() {
  const std::pair<int, const char*> settings[] = {{L::Label2, AboutSettings::CreditLine},
                                                  {L::RxLabel1, AboutSettings::PageUrl},
                                                  {L::RxLabel4, AboutSettings::ForumName},
                                                  {L::RxLabel6, AboutSettings::GreetingName},
                                                  {L::RxLabel7, AboutSettings::SiteName}};
  for (const auto& [control, text] : settings) SetText(control, WideFromUtf8(text));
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
void TForm2::RxLabel1Click() { Open(Application_, AboutSettings::PageUrl); }
void TForm2::RxLabel4Click() { Open(Application_, AboutSettings::ForumUrl); }
void TForm2::RxLabel6Click() { Open(Application_, AboutSettings::GreetingUrl); }
void TForm2::RxLabel7Click() { Open(Application_, AboutSettings::SiteUrl); }

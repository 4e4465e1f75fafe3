#include "win/AboutWindow.h"

#include <cstddef>
#include <string_view>

#include "resources/AboutSettings.h"
#include "win/FormLayouts.h"
#include "win/Text.h"

namespace L = TForm2Layout;

TForm2* Form2 = nullptr;

namespace {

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

TForm2::TForm2(IFormHost& host) : TForm(host) {
  // A dialog's fixed border with the close box only, no icon; at its designed place.
  Create(L::Form, L"TForm2", WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, nullptr, false,
         {400, 295});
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

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

// Hidden, not destroyed: it comes back where it was.
void TForm2::Close() { ShowWindow(Handle(), SW_HIDE); }

void TForm2::Button1Click() { Close(); }
void TForm2::RxLabel1Click() { Host_.Open(WideFromUtf8(AddressOf(L::RxLabel1))); }
void TForm2::RxLabel4Click() { Host_.Open(WideFromUtf8(AddressOf(L::RxLabel4))); }
void TForm2::RxLabel6Click() { Host_.Open(WideFromUtf8(AddressOf(L::RxLabel6))); }
void TForm2::RxLabel7Click() { Host_.Open(WideFromUtf8(AddressOf(L::RxLabel7))); }

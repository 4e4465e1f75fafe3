#include "win/AboutWindow.h"

#include "resources/AboutSettings.h"
#include "win/FormLayouts.h"
#include "win/Text.h"

namespace L = TForm2Layout;

TForm2* Form2 = nullptr;

namespace {

// The address a link label opens, from the settings.
const char* AddressOf(int control) {
  for (const AboutSettings::TLabelSetting& setting : AboutSettings::Labels)
    if (ControlNamed(L::Form, setting.Label) == control && setting.Address) return setting.Address;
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
    if (const int control = ControlNamed(L::Form, setting.Label); control >= 0)
      SetText(control, WideFromUtf8(setting.Text));
}

void TForm2::Command(int index, int code) { L::Dispatch(*this, index, code); }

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

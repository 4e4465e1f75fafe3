#include "win/Unit2.h"

#include <utility>

#include "resources/AboutSettings.h"
#include "win/FormLayouts.h"
#include "win/Text.h"

namespace L = TForm2Layout;

TForm2* Form2 = nullptr;

TForm2::TForm2(IFormHost& host) : TForm(host) {
  // A dialog's fixed border with the close box only, no icon; at its designed place.
  Create(L::Form, L"TForm2", WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, nullptr, false,
         {400, 295});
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

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

// Hidden, not destroyed: it comes back where it was.
void TForm2::Close() { ShowWindow(Handle(), SW_HIDE); }

void TForm2::Button1Click() { Close(); }
void TForm2::RxLabel1Click() { Host_.Open(WideFromUtf8(AboutSettings::PageUrl)); }
void TForm2::RxLabel4Click() { Host_.Open(WideFromUtf8(AboutSettings::ForumUrl)); }
void TForm2::RxLabel6Click() { Host_.Open(WideFromUtf8(AboutSettings::GreetingUrl)); }
void TForm2::RxLabel7Click() { Host_.Open(WideFromUtf8(AboutSettings::SiteUrl)); }

#include <windows.h>

#include "win/Application.h"
#include "win/Unit1.h"
#include "win/Unit2.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  TApplication application(instance);
  application.SetTitle(L"Ларвикс");
  // The main window first: the first form created is the main one.
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  Form1->OnAbout = [] { Form2->ShowInFront(); };
  Form1->OnExit = [&application] { application.Terminate(); };
  return application.Run(show);
}

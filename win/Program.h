// The program's start-up, the one that wWinMain and the tests run: the
// application's title, the main form, and its commands: About shows the About
// window, made at its first showing, and Exit ends the program.
#pragma once

#include "win/Application.h"
#include "win/MainWindow.h"

void ConnectCommands(TApplication& application, TForm1& main);

// `TMainForm`: TForm1, or a test's form derived from it.
template <class TMainForm = TForm1>
TMainForm& StartProgram(TApplication& application) {
  application.SetTitle(L"Ларвикс");
  TMainForm* main = nullptr;
  application.CreateForm(main);
  Form1 = main;
  ConnectCommands(application, *main);
  return *main;
}

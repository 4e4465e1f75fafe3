#include "win/Program.h"

#include "win/AboutWindow.h"

void ConnectCommands(TApplication& application, TForm1& main) {
  main.AboutRequested = [&application] {
    if (!Form2) application.CreateForm(Form2);
    Form2->ShowInFront();
  };
  main.ExitRequested = [&application] { application.Terminate(); };
}

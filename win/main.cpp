#include <windows.h>

#include "win/Program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  TApplication application(instance);
  StartProgram(application);
  return application.Run(show);
}

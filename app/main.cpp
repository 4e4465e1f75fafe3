#include "Application.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int, char** argv) {
  // The program takes no arguments; Qt would otherwise act on some (-style, -platform).
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  TApplication application(qtArgc, qtArgv);
  application.SetTitle(QStringLiteral("Ларвикс"));
#ifdef LARVIKS_APP_ID
  QGuiApplication::setDesktopFileName(QStringLiteral(LARVIKS_APP_ID));
#endif
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  return application.Run();
}

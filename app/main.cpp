#include <csignal>

#include "app/Application.h"
#include "app/Larviks.h"

int main(int, char** argv) {
#ifdef SIGPIPE
  // A write to a closed standard error (Qt's warnings) fails quietly; the window goes on.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // The program takes no arguments; Qt would otherwise act on some (-style, -platform).
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  TApplication application(qtArgc, qtArgv);
#ifdef LARVIKS_APP_ID
  QGuiApplication::setDesktopFileName(QStringLiteral(LARVIKS_APP_ID));
#endif
  CreateLarviks(application);
  return application.Run();
}

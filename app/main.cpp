#include <csignal>

#include "app/Application.h"
#include "app/Larviks.h"
#include "app/Start.h"

int main(int, char** argv) {
#ifdef SIGPIPE
  // A write to a closed standard error (Qt's warnings) fails quietly; the window goes on.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  TameScaleEnvironment();
  // The program takes no arguments; Qt would otherwise act on some (-style, -platform).
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  TStartWatch watch;
  TApplication application(qtArgc, qtArgv);
  watch.Started();
  // A display's own settings can ask for a scale that no setting of ours brings back.
  if (const QString unusable = UnusableScreens(); !unusable.isEmpty()) {
    SayOnStart(unusable.toStdString());
    return 1;
  }
#ifdef LARVIKS_APP_ID
  QGuiApplication::setDesktopFileName(QStringLiteral(LARVIKS_APP_ID));
#endif
  CreateLarviks(application);
  return application.Run();
}

#include "Application.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  application.SetTitle(QStringLiteral("Ларвикс"));
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  return application.Run();
}

#include "app/Larviks.h"

#include <QObject>
#include <QString>

#include "app/Application.h"
#include "gui/AboutWindow.h"
#include "gui/MainWindow.h"

void CreateLarviks(TApplication& application) {
  application.SetTitle(QStringLiteral("Ларвикс"));
  // The main window first: the first form created is the main one.
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  QObject::connect(Form1, &TForm1::AboutRequested, Form2, &TForm2::ShowInFront);
  QObject::connect(Form1, &TForm1::ExitRequested, &application, &TApplication::Terminate);
}

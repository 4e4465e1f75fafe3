// The least Qt Widgets program shaped like Larviks' main window: the baseline its
// start-up time and memory are measured against, so it must stay this bare.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Ларвикс"));
  window.setFixedSize(932, 252);  // the client area of the real main window

  QLabel label(QStringLiteral("Серия:"), &window);
  label.move(8, 12);
  QLineEdit edit(&window);
  edit.setGeometry(64, 8, 120, 24);

  window.show();
  return app.exec();
}

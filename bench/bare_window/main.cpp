// The floor of a Qt Widgets window: one empty QWidget the size of Larviks' main
// window, nothing in it. The start-up comparison measures against it.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(932, 252);
  window.show();
  return app.exec();
}

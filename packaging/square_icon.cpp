// Writes the window icon as a square PNG for the hicolor theme, which wants square
// icons: the picture centred, unscaled, on a transparent canvas.
//
//     larviks-square-icon INPUT.ico OUTPUT.png SIZE

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  // The application object lets Qt find its image-format plugins (ICO is one).
  QCoreApplication application(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s INPUT OUTPUT.png SIZE\n", argv[0]);
    return 2;
  }
  const QString input = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);
  bool sizeOk = false;
  const int size = QString::fromLocal8Bit(argv[3]).toInt(&sizeOk);

  const QImage icon = QImage(input).convertToFormat(QImage::Format_ARGB32);
  if (icon.isNull()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  if (!sizeOk || size < icon.width() || size < icon.height()) {
    std::fprintf(stderr, "%s: %s is larger than %s\n", argv[0], argv[1], argv[3]);
    return 1;
  }

  QImage square(size, size, QImage::Format_ARGB32);
  square.fill(Qt::transparent);
  // Odd padding leaves the extra row or column after the picture, not before.
  const int left = (size - icon.width()) / 2;
  const int top = (size - icon.height()) / 2;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) square.setPixel(left + x, top + y, icon.pixel(x, y));

  if (!square.save(output, "PNG")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}

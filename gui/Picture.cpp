#include "gui/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdint>

namespace {

constexpr qsizetype InfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr qint32 MaxSide = 4096;

std::uint32_t U32(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
  return std::uint16_t(p[0] | p[1] << 8);
}

// A device-independent bitmap: its info header at `header`, its rows bottom-up at
// `pixels`. An icon's holds twice its height: the colour rows, then a one-bit mask
// in which 1 marks a transparent pixel. Null unless it is uncompressed 24-bit.
QImage Dib(const QByteArray& b, qsizetype header, qsizetype pixels, bool icon) {
  if (header < 0 || b.size() - header < InfoHeaderSize) return {};
  const auto width = static_cast<qint32>(U32(b, header + 4));
  auto height = static_cast<qint32>(U32(b, header + 8));
  const bool rgb = U16(b, header + 12) == 1 && U16(b, header + 14) == 24 &&
                   U32(b, header + 16) == 0 && U32(b, header + 32) == 0;  // no palette
  if (!rgb || U32(b, header) < InfoHeaderSize || width <= 0 || width > MaxSide) return {};
  if (icon) height = height % 2 ? 0 : height / 2;
  if (height <= 0 || height > MaxSide) return {};  // top-down rows are left to Qt
  if (pixels < 0) pixels = header + qsizetype(U32(b, header));

  const qsizetype stride = (qsizetype(width) * 3 + 3) / 4 * 4;
  const qsizetype maskStride = (qsizetype(width) + 31) / 32 * 4;
  const qsizetype size = (stride + (icon ? maskStride : 0)) * height;
  if (pixels < 0 || pixels > b.size() || b.size() - pixels < size) return {};

  const auto* data = reinterpret_cast<const unsigned char*>(b.constData() + pixels);
  const unsigned char* mask = data + stride * height;
  QImage image(width, height, icon ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (qint32 y = 0; y < height; ++y) {
    const qsizetype row = height - 1 - y;
    const unsigned char* colour = data + row * stride;
    const unsigned char* bits = mask + row * maskStride;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (qsizetype x = 0; x < width; ++x) {
      const bool clear = icon && ((bits[x / 8] >> (7 - x % 8)) & 1) != 0;
      const unsigned char* bgr = colour + 3 * x;
      line[x] = clear ? 0 : qRgb(bgr[2], bgr[1], bgr[0]);
    }
  }
  return image;
}

QImage Decode(const QByteArray& b, const QByteArray& format) {
  if (format == "bmp" && b.size() >= 14 && b.startsWith("BM"))
    return Dib(b, 14, qsizetype(U32(b, 10)), false);
  // ICONDIR (reserved 0, type 1, count), then the first ICONDIRENTRY.
  if (format == "ico" && b.size() >= 22 && U16(b, 0) == 0 && U16(b, 2) == 1 && U16(b, 4) > 0)
    return Dib(b, qsizetype(U32(b, 18)), -1, true);
  return {};
}

}  // namespace

QImage ReadPicture(const QByteArray& bytes, const char* format) {
  const QByteArray name = QByteArray(format).toLower();
  QImage image = Decode(bytes, name);
  if (!image.isNull()) return image;
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, name);
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QImage ReadPicture(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return ReadPicture(file.readAll(), QFileInfo(path).suffix().toLatin1().constData());
}

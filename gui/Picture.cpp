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
// in which 1 marks a transparent pixel. Null unless it is uncompressed 24-bit, or
// 32-bit with alpha in an icon.
QImage Dib(const QByteArray& b, qsizetype header, qsizetype pixels, bool icon) {
  if (header < 0 || b.size() - header < InfoHeaderSize) return {};
  const auto width = static_cast<qint32>(U32(b, header + 4));
  auto height = static_cast<qint32>(U32(b, header + 8));
  const int depth = U16(b, header + 14);
  const bool rgb = U16(b, header + 12) == 1 && (depth == 24 || (icon && depth == 32)) &&
                   U32(b, header + 16) == 0 && U32(b, header + 32) == 0;  // no palette
  if (!rgb || U32(b, header) < InfoHeaderSize || width <= 0 || width > MaxSide) return {};
  if (icon) height = height % 2 ? 0 : height / 2;
  if (height <= 0 || height > MaxSide) return {};  // top-down rows are left to Qt
  if (pixels < 0) pixels = header + qsizetype(U32(b, header));

  const qsizetype bytes = depth / 8;
  const qsizetype stride = (qsizetype(width) * bytes + 3) / 4 * 4;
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
      const unsigned char* bgr = colour + bytes * x;
      const int alpha = bytes == 4 ? bgr[3] : 0xFF;
      line[x] = clear ? 0 : qRgba(bgr[2], bgr[1], bgr[0], alpha);
    }
  }
  // Partial alpha kept premultiplied, as Qt keeps it, so both read the same pixels.
  return bytes == 4 ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image;
}

// ICONDIR (reserved 0, type 1, count), then an ICONDIRENTRY of 16 bytes for each
// image; 0 when the bytes are no icon.
qsizetype IconCount(const QByteArray& b) {
  if (b.size() < 6 || U16(b, 0) != 0 || U16(b, 2) != 1) return 0;
  const qsizetype count = U16(b, 4);
  return b.size() >= 6 + 16 * count ? count : 0;
}

QImage IconImage(const QByteArray& b, qsizetype index) {
  return Dib(b, qsizetype(U32(b, 6 + 16 * index + 12)), -1, true);
}

QImage Decode(const QByteArray& b, const QByteArray& format) {
  if (format == "bmp" && b.size() >= 14 && b.startsWith("BM"))
    return Dib(b, 14, qsizetype(U32(b, 10)), false);
  if (format == "ico" && IconCount(b) > 0) return IconImage(b, 0);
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

QList<QImage> ReadPictures(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  QList<QImage> images;
  for (qsizetype i = 0; i < IconCount(bytes); ++i) {
    QImage image = IconImage(bytes, i);
    if (image.isNull()) break;
    images << image;
  }
  if (images.size() == IconCount(bytes) && !images.isEmpty()) return images;
  // Kinds of image read by Qt alone.
  images.clear();
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, "ico");
  reader.setAutoDetectImageFormat(false);
  for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
    images << image;
    if (!reader.jumpToNextImage()) break;
  }
  return images;
}

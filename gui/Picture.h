// The program's own pictures, read without Qt's image plugins: asked for a file,
// Qt first loads every plugin it has (the JPEG library too) to ask each whether it
// reads it, even for formats it reads itself. It pays: with Qt's readers in its place,
// start-up's probe (bench/, 61 interleaved runs) had the main window mapped at 75.5 ms
// against 72.7 ms and its first frame at 84.7 against 82.4 ms (medians).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// The picture in a Windows bitmap ("bmp") or icon ("ico", its first image and
// mask): uncompressed 24-bit colour, and 32-bit colour with alpha in an icon, are
// read here, anything else by Qt's own reader for `format` alone. A null image when
// neither can read it.
QImage ReadPicture(const QByteArray& bytes, const char* format);

// The same for a file, of the resources or not, its format named by its suffix.
QImage ReadPicture(const QString& path);

// Every image of an icon file, in the order the file lists them; none when it cannot
// be read.
QList<QImage> ReadPictures(const QString& path);

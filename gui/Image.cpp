/*
 * Loads a newly set picture at once when visible, otherwise at the next show.
 */
#include "gui/Image.h"

#include <QPixmap>

#include "gui/Picture.h"

void TImage::setPicture(const QString& file) {
  Picture_ = file;
  Loaded_ = false;
  if (isVisible()) Load();
}

void TImage::showEvent(QShowEvent* event) {
  if (!Loaded_) Load();
  QLabel::showEvent(event);
}

void TImage::Load() {
  // Set even if the read fails, so later shows do not retry.
  Loaded_ = true;
  setPixmap(QPixmap::fromImage(ReadPicture(Picture_)));
}

// A picture box: a label showing a picture of the resources at its natural size,
// read only once the box is about to show.
#pragma once

#include <QLabel>
#include <QString>

class TImage : public QLabel {
  Q_OBJECT
  // The picture's file, e.g. ":/Image1.bmp".
  Q_PROPERTY(QString picture READ Picture WRITE setPicture)

 public:
  using QLabel::QLabel;

  QString Picture() const { return Picture_; }
  void setPicture(const QString& file);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Load();

  QString Picture_;
  bool Loaded_ = false;
};

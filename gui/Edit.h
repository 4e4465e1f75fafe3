// A single-line edit box as Windows has one: text that comes in from outside
// (a paste by key, menu or middle button, a drop, an input method) keeps only
// what precedes its first line break, within the box's maximum length.
#pragma once

#include <QLineEdit>

class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);
};

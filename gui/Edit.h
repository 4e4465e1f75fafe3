// A single-line edit box as Windows has one: text that comes in from outside
// (a paste by key, menu or middle button, a drop, an input method, a screen
// reader) keeps only what precedes its first line break, within the box's maximum
// length. To a screen reader it is an editable text that answers for every offset.
#pragma once

#include <QLineEdit>

class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

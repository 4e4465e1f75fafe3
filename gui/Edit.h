// A single-line edit box as Windows has one: text that comes in from outside
// (a paste by key or menu, the X11 selection, a drop) is cut at its first line
// break before the box's maximum length applies.
#pragma once

#include <QClipboard>
#include <QLineEdit>

class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Paste(QClipboard::Mode mode);
};

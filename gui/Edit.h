// A single-line edit box as Windows has one: text that comes in from outside
// (a paste by key, menu or middle button, a drop, an input method, a screen
// reader) keeps only what precedes its first line break, within the box's maximum
// length. A paste never waits for the clipboard's owner: its text goes in when it
// comes. To a screen reader it is an editable text that answers for every offset.
#pragma once

#include <QClipboard>
#include <QLineEdit>

class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);

  // Pastes the clipboard or the selection at the caret once its text has come.
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
};

// A single-line edit box as Windows has one: text that comes in from outside
// (a paste by key, menu or middle button, a drop, an input method, a screen
// reader) keeps only what precedes its first line break, within the box's maximum
// length. A paste never waits for the clipboard's owner: its text goes in when it
// comes. To a screen reader it is an editable text that answers for every offset.
// A word, to the keys that step by words, is an entry of a list.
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
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // While one lives, the box's caret and selection changes go unreported.
  struct TQuietCaret {
    explicit TQuietCaret(const TEdit* box);
    ~TQuietCaret();
    TQuietCaret(const TQuietCaret&) = delete;
    TQuietCaret& operator=(const TQuietCaret&) = delete;
    const QObject* Before;
  };

  void StepWord(bool forward, bool select);
};

// A single-line edit box as Windows has one: text that comes in from outside
// (a paste by key, menu or middle button, a drop, an input method, a screen
// reader) keeps only what precedes its first line break, within the box's maximum
// length. A paste never waits for the clipboard's owner: its text goes in when it
// comes. To a screen reader it is an editable text that answers for every offset.
// A word, to the keys that step by words, is an entry of a list. Its undo history is
// bounded: Qt keeps every character ever typed, pasted or deleted until the program next
// sets the text, which it never does in a box the user works in alone.
#pragma once

#include <QClipboard>
#include <QLineEdit>

class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);

  // Pastes the clipboard or the selection at the caret once its text has come.
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);

  // The characters changed, at most, that the undo history holds before a change (each
  // one a step of Qt's history, 16 bytes); the change itself can always be undone.
  static constexpr qsizetype MaxUndoCharacters = qsizetype{1} << 17;
  // Before a change that adds to the undo history: the history, when it holds more than
  // MaxUndoCharacters, is forgotten, the text, caret and selection staying as they are.
  void BoundUndo();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dropEvent(QDropEvent* event) override;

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
  // Undo and redo move within the history and add nothing to it.
  void UndoOrRedo(void (QLineEdit::*step)());
  void Changed(const QString& text);

  QString Text_;                  // as it was before the last change
  qsizetype Replaced_ = -1;       // the selection a change coming replaces, once seen
  qsizetype UndoCharacters_ = 0;  // changed since the history was last forgotten
  bool InUndo_ = false;
};

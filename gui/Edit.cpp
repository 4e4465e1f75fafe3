#include "gui/Edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <QValidator>
#include <algorithm>

#include "gui/Clipboard.h"

namespace {

bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// Every change of the box's text passes here before it is taken, with the caret
// after what was inserted. The box never holds a line break, so one in the new text
// lies in the inserted part: from there up to the caret goes, and the change stays
// one change.
class TFirstLineValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    const auto first = std::find_if(input.cbegin(), input.cend(), IsLineBreak);
    if (first == input.cend()) return Acceptable;
    const qsizetype brk = first - input.cbegin();
    // The inserted text ends at the caret: from its first break to there goes.
    input.remove(brk, std::max<qsizetype>(pos, brk + 1) - brk);
    // A break the caret did not pass goes as well: the box never holds one.
    input.removeIf(IsLineBreak);
    pos = int(brk);
    return Acceptable;
  }
};

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) { setValidator(new TFirstLineValidator(this)); }

void TEdit::Paste(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  ReadClipboardText(mode, this, [this](const QString& text) {
    // As Qt's own paste: an empty text still replaces the selection.
    if (!isReadOnly() && (!text.isEmpty() || hasSelectedText())) insert(text);
  });
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    // Ctrl+Shift+Insert pastes the selection, as in Qt's own box on X11.
    const bool selection = event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    Paste(QClipboard::Selection);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

// Qt's own menu, with Qt's own texts; Qt would ask the clipboard's owner, and wait,
// before it offers Paste.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  if (isReadOnly()) {  // no Paste in that menu
    QLineEdit::contextMenuEvent(event);
    return;
  }
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto add = [this, menu](const char* text, QKeySequence::StandardKey key, bool enabled,
                                auto slot) {
    QString caption = QLineEdit::tr(text);
    if (key != QKeySequence::UnknownKey &&
        QGuiApplication::styleHints()->showShortcutsInContextMenus())
      caption += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(caption);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, slot);
  };
  const bool selected = hasSelectedText() && echoMode() == QLineEdit::Normal;
  const bool allSelected =
      !text().isEmpty() && selectionStart() == 0 && selectionLength() == text().size();
  add("&Undo", QKeySequence::Undo, isUndoAvailable(), &QLineEdit::undo);
  add("&Redo", QKeySequence::Redo, isRedoAvailable(), &QLineEdit::redo);
  menu->addSeparator();
  add("Cu&t", QKeySequence::Cut, selected, &QLineEdit::cut);
  add("&Copy", QKeySequence::Copy, selected, &QLineEdit::copy);
  add("&Paste", QKeySequence::Paste, ClipboardMayHoldText(QClipboard::Clipboard),
      [this] { Paste(); });
  add("Delete", QKeySequence::UnknownKey, hasSelectedText(), &QLineEdit::del);
  menu->addSeparator();
  add("Select All", QKeySequence::SelectAll, !text().isEmpty() && !allSelected,
      &QLineEdit::selectAll);
  menu->popup(event->globalPos());
}

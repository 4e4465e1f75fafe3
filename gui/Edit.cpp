#include "gui/Edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// All that precedes the first line break: LF, CR or both.
QString FirstLine(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == u'\n' || text[i] == u'\r') return text.left(i);
  return text;
}

}  // namespace

void TEdit::Paste(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString text = FirstLine(QGuiApplication::clipboard()->text(mode));
  if (!text.isEmpty() || hasSelectedText()) insert(text);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (!event->matches(QKeySequence::Paste)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Ctrl+Shift+Insert pastes the X11 selection, as in Qt's own box.
  const bool selection = event->key() == Qt::Key_Insert &&
                         event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                         QGuiApplication::clipboard()->supportsSelection();
  Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
  event->accept();
}

// The middle button pastes the X11 selection.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) {
    QLineEdit::mouseReleaseEvent(event);
    return;
  }
  deselect();
  Paste(QClipboard::Selection);
  event->accept();
}

// Qt's own edit menu, its Paste item pasting as a key does.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  const QString paste = QLineEdit::tr("&Paste");
  for (QAction* action : menu->actions()) {
    if (action->text().section(u'\t', 0, 0) != paste) continue;
    action->disconnect(this);
    connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TEdit::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  const QString text = data && data->hasText() ? data->text() : QString();
  const QString line = FirstLine(text);
  if (line.size() == text.size()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData firstLine;
  firstLine.setText(line);
  QDropEvent drop(event->position(), event->possibleActions(), &firstLine, event->buttons(),
                  event->modifiers());
  QLineEdit::dropEvent(&drop);
  if (drop.isAccepted())
    event->acceptProposedAction();
  else
    event->ignore();
}

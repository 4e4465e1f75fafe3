#include "gui/Edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <QValidator>
#include <algorithm>

#include "gui/Clipboard.h"
#include "gui/TextUnits.h"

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

// The box as a screen reader reads and edits it, over the line edit's public
// interface. Qt's own answer for the word at the end offset never comes (it spins
// for good); this one answers every offset and boundary. What a reader writes is
// input, checked as typing is.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit TEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(t);
  }

  void setText(QAccessible::Text t, const QString& text) override {
    if (t == QAccessible::Value)
      replaceText(0, characterCount(), text);
    else
      QAccessibleWidget::setText(t, text);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (Edit()->isReadOnly())
      s.readOnly = true;
    else
      s.editable = true;
    s.selectableText = true;
    return s;
  }

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
    *startOffset = Edit()->selectionStart();
    *endOffset = Edit()->selectionEnd();
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) Edit()->deselect();
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    const int start = Clamped(startOffset), end = Clamped(endOffset);
    Edit()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(Clamped(position)); }
  QString text(int startOffset, int endOffset) const override {
    const int start = Clamped(startOffset), end = Clamped(endOffset);
    return start < end ? Edit()->text().mid(start, end - start) : QString();
  }
  int characterCount() const override { return int(Edit()->text().size()); }
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    setCursorPosition(endIndex);
    setCursorPosition(startIndex);
  }
  // One run without attributes: a line edit has none.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    const bool inside = offset >= 0 && offset <= characterCount();
    *startOffset = inside ? 0 : -1;
    *endOffset = inside ? characterCount() : -1;
    return {};
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    return Answer(TextUnitBefore(Edit()->text(), offset, boundary), startOffset, endOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    return Answer(TextUnitAt(Edit()->text(), offset, boundary), startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    return Answer(TextUnitAfter(Edit()->text(), offset, boundary), startOffset, endOffset);
  }

  // QAccessibleEditableTextInterface: through the selection and insert(), as a paste goes.
  void deleteText(int startOffset, int endOffset) override {
    replaceText(startOffset, endOffset, {});
  }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    QLineEdit* edit = Edit();
    const int start = Clamped(std::min(startOffset, endOffset));
    const int end = Clamped(std::max(startOffset, endOffset));
    if (edit->isReadOnly() || (start == end && text.isEmpty())) return;
    static_cast<TEdit*>(edit)->BoundUndo();
    edit->setSelection(start, end - start);
    if (text.isEmpty())
      edit->del();
    else
      edit->insert(text);
  }

 private:
  int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

  QString Answer(TTextUnit unit, int* startOffset, int* endOffset) const {
    *startOffset = unit.Start;
    *endOffset = unit.End;
    return unit.Start < unit.End ? Edit()->text().mid(unit.Start, unit.End - unit.Start)
                                 : QString();
  }
};

// The box places its text by a scroll of its own: the caret's place, which the box
// tells for any point, finds where a character lies. Between the character's start
// and its end the nearest caret place changes at its middle.
QRect TEditAccessible::characterRect(int offset) const {
  QLineEdit* edit = Edit();
  const QString text = edit->text();
  if (offset < 0 || offset >= text.size()) return {};
  const QFontMetrics metrics(edit->font());
  const int y = edit->height() / 2;
  const int reach = metrics.horizontalAdvance(text) + edit->width();
  int low = -reach, high = reach;  // the first x whose caret place lies past `offset`
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (edit->cursorPositionAt(QPoint(middle, y)) > offset)
      high = middle;
    else
      low = middle + 1;
  }
  const int width = metrics.horizontalAdvance(text.mid(offset, 1));
  const QRect local(low - width / 2, y - metrics.height() / 2, width, metrics.height());
  return {edit->mapToGlobal(local.topLeft()), local.size()};
}

// The box whose caret and selection changes go unreported while the focus moves.
const QObject* QuietBox = nullptr;
QAccessible::UpdateHandler Passed = nullptr;

// Qt hands an event to the platform's bridge only while no handler is installed:
// one that passes it on steps aside for it.
void ReportUnlessQuiet(QAccessibleEvent* event) {
  const QAccessible::Event type = event->type();
  if (QuietBox && event->object() == QuietBox &&
      (type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged))
    return;
  QAccessible::installUpdateHandler(Passed);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(ReportUnlessQuiet);
}

QAccessibleInterface* EditInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("TEdit") && object && object->isWidgetType())
    return new TEditAccessible(static_cast<QLineEdit*>(object));
  return nullptr;
}

}  // namespace

TEdit::TQuietCaret::TQuietCaret(const TEdit* box) : Before(QuietBox) { QuietBox = box; }
TEdit::TQuietCaret::~TQuietCaret() { QuietBox = Before; }

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  static const bool accessible = [] {
    QAccessible::installFactory(EditInterface);
    Passed = QAccessible::installUpdateHandler(ReportUnlessQuiet);
    return true;
  }();
  (void)accessible;
  setValidator(new TFirstLineValidator(this));
  connect(this, &QLineEdit::textChanged, this, &TEdit::Changed);
}

// What a change adds to Qt's history: a step for each character removed and inserted.
// Those are found between the part before and the part after that both texts keep, and,
// for a change that BoundUndo saw coming, from the selection it replaced (a paste of the
// same text over it keeps every character, yet adds a step for each twice).
void TEdit::Changed(const QString& text) {
  if (!InUndo_) {
    const qsizetype shorter = std::min(Text_.size(), text.size());
    qsizetype head = 0, tail = 0;
    while (head < shorter && Text_[head] == text[head]) ++head;
    while (tail < shorter - head && Text_[Text_.size() - 1 - tail] == text[text.size() - 1 - tail])
      ++tail;
    qsizetype steps = (Text_.size() - head - tail) + (text.size() - head - tail);
    if (Replaced_ >= 0) {
      const qsizetype kept = Text_.size() - Replaced_;
      steps = std::max(steps, Replaced_ + std::abs(text.size() - kept));
    }
    UndoCharacters_ += steps;
  }
  Replaced_ = -1;
  Text_ = text;
}

void TEdit::BoundUndo() {
  // A history emptied by the program's own setText holds nothing to count.
  if (!isUndoAvailable() && !isRedoAvailable()) UndoCharacters_ = 0;
  Replaced_ = selectedText().size();
  if (UndoCharacters_ <= MaxUndoCharacters) return;
  // Setting the text clears the history (and, the text being the same, changes nothing
  // else that anyone hears of); the caret and the selection are put back.
  const int caret = cursorPosition();
  const int start = selectionStart(), length = int(selectedText().size());
  setText(text());
  if (length > 0)
    setSelection(caret == start ? start + length : start, caret == start ? -length : length);
  else
    setCursorPosition(caret);
  UndoCharacters_ = 0;
}

void TEdit::UndoOrRedo(void (QLineEdit::*step)()) {
  InUndo_ = true;
  (this->*step)();
  InUndo_ = false;
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  BoundUndo();
  QLineEdit::inputMethodEvent(event);
}

void TEdit::dropEvent(QDropEvent* event) {
  BoundUndo();
  QLineEdit::dropEvent(event);
}

// Entered by the keyboard, a box selects its text, and left, it drops the selection.
// Both are how the focus finds and leaves it, not news: told to a screen reader
// ahead of the focus, they had it read the text before the name and again after
// it, and say "unselected" on the way out.
void TEdit::focusInEvent(QFocusEvent* event) {
  const TQuietCaret quiet(this);
  QLineEdit::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
  const TQuietCaret quiet(this);
  QLineEdit::focusOutEvent(event);
}

void TEdit::Paste(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  ReadClipboardText(mode, this, [this](const QString& text) {
    // As Qt's own paste: an empty text still replaces the selection.
    if (isReadOnly() || (text.isEmpty() && !hasSelectedText())) return;
    BoundUndo();
    insert(text);
  });
}

// A step of one word, moving the caret or taking what it passes into the selection.
void TEdit::StepWord(bool forward, bool select) {
  const int to = WordStep(text(), cursorPosition(), forward);
  if (forward)
    cursorForward(select, to - cursorPosition());
  else
    cursorBackward(select, cursorPosition() - to);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    InUndo_ = true;
    QLineEdit::keyPressEvent(event);
    InUndo_ = false;
    return;
  }
  BoundUndo();
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    // Ctrl+Shift+Insert pastes the selection, as in Qt's own box on X11.
    const bool selection = event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    return;
  }
  // A word is an entry of a list: Qt's own steps stop at each comma as well.
  const struct {
    QKeySequence::StandardKey Key;
    bool Forward, Select;
  } steps[] = {{QKeySequence::MoveToNextWord, true, false},
               {QKeySequence::MoveToPreviousWord, false, false},
               {QKeySequence::SelectNextWord, true, true},
               {QKeySequence::SelectPreviousWord, false, true}};
  for (const auto& step : steps) {
    if (event->matches(step.Key)) {
      StepWord(step.Forward, step.Select);
      return;
    }
  }
  if (event->matches(QKeySequence::DeleteStartOfWord) ||
      event->matches(QKeySequence::DeleteEndOfWord)) {
    if (!isReadOnly()) {
      if (!hasSelectedText()) StepWord(event->matches(QKeySequence::DeleteEndOfWord), true);
      del();
    }
    return;
  }
  // A one-line box is its whole document: Ctrl+Home and Ctrl+End go to its ends.
  if (event->matches(QKeySequence::MoveToStartOfDocument) ||
      event->matches(QKeySequence::SelectStartOfDocument)) {
    home(event->matches(QKeySequence::SelectStartOfDocument));
    return;
  }
  if (event->matches(QKeySequence::MoveToEndOfDocument) ||
      event->matches(QKeySequence::SelectEndOfDocument)) {
    end(event->matches(QKeySequence::SelectEndOfDocument));
    return;
  }
  // Shift+F10 opens the edit menu as the Menu key does, at the caret.
  if (event->key() == Qt::Key_F10 &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
    const QPoint at = cursorRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
    QCoreApplication::sendEvent(this, &menu);
    return;
  }
  QLineEdit::keyPressEvent(event);
  Replaced_ = -1;  // a key that changed nothing; what changes next is another's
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
// before it offers Paste. Each item's key is the item's shortcut, not part of its
// caption, which a screen reader reads; opened from the keyboard, the menu starts
// on its first item, which a reader then says.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  if (isReadOnly()) {  // no Paste in that menu
    QLineEdit::contextMenuEvent(event);
    return;
  }
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool showKeys = QGuiApplication::styleHints()->showShortcutsInContextMenus();
  const auto add = [this, menu, showKeys](const char* text, QKeySequence::StandardKey key,
                                          bool enabled, auto slot) {
    QAction* action = menu->addAction(QLineEdit::tr(text));
    if (key != QKeySequence::UnknownKey) {
      action->setShortcut(key);
      action->setShortcutContext(Qt::WidgetShortcut);
      action->setShortcutVisibleInContextMenu(showKeys);
    }
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, slot);
  };
  const bool selected = hasSelectedText() && echoMode() == QLineEdit::Normal;
  const bool allSelected =
      !text().isEmpty() && selectionStart() == 0 && selectionLength() == text().size();
  add("&Undo", QKeySequence::Undo, isUndoAvailable(), [this] { UndoOrRedo(&QLineEdit::undo); });
  add("&Redo", QKeySequence::Redo, isRedoAvailable(), [this] { UndoOrRedo(&QLineEdit::redo); });
  menu->addSeparator();
  add("Cu&t", QKeySequence::Cut, selected, [this] {
    BoundUndo();
    cut();
  });
  add("&Copy", QKeySequence::Copy, selected, &QLineEdit::copy);
  add("&Paste", QKeySequence::Paste, ClipboardMayHoldText(QClipboard::Clipboard),
      [this] { Paste(); });
  add("Delete", QKeySequence::UnknownKey, hasSelectedText(), [this] {
    BoundUndo();
    del();
  });
  menu->addSeparator();
  add("Select All", QKeySequence::SelectAll, !text().isEmpty() && !allSelected,
      &QLineEdit::selectAll);
  menu->popup(event->globalPos());
  if (event->reason() == QContextMenuEvent::Keyboard) {
    const QList<QAction*> items = menu->actions();
    const auto first = std::find_if(items.begin(), items.end(), [](const QAction* a) {
      return a->isEnabled() && !a->isSeparator();
    });
    if (first != items.end()) menu->setActiveAction(*first);
  }
}

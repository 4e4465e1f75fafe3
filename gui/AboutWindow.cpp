#include "gui/AboutWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QShowEvent>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "gui/Desktop.h"
#include "gui/RxLabel.h"
#include "resources/AboutSettings.h"

TForm2* Form2 = nullptr;

namespace {

// Only these fixed addresses are ever opened.
void Open(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

// The pieces of the window's text, labels and links alike, in reading order: line
// by line from the top (a line is the pieces whose heights overlap), each line from
// the left. A piece followed on its line by one that neither ends nor starts with a
// space is parted from it by one; lines are parted by line breaks.
QString ReadingText(const QWidget* frame) {
  struct TPiece {
    QRect Place;
    QString Text;
  };
  std::vector<TPiece> pieces;
  for (const QObject* child : frame->children()) {
    if (const auto* label = qobject_cast<const QLabel*>(child))
      pieces.push_back({label->geometry(), label->text()});
    else if (const auto* rx = qobject_cast<const TRxLabel*>(child))
      pieces.push_back({rx->geometry(), rx->text()});
  }
  std::erase_if(pieces, [](const TPiece& p) { return p.Text.trimmed().isEmpty(); });
  std::sort(pieces.begin(), pieces.end(),
            [](const TPiece& a, const TPiece& b) { return a.Place.top() < b.Place.top(); });
  QString text;
  int lineBottom = -1;
  for (std::size_t i = 0; i < pieces.size();) {
    // The line: every piece that overlaps it in height, by its left edge.
    std::size_t end = i + 1;
    lineBottom = pieces[i].Place.bottom();
    while (end < pieces.size() && pieces[end].Place.top() <= lineBottom)
      lineBottom = std::max(lineBottom, pieces[end++].Place.bottom());
    std::sort(pieces.begin() + std::ptrdiff_t(i), pieces.begin() + std::ptrdiff_t(end),
              [](const TPiece& a, const TPiece& b) { return a.Place.left() < b.Place.left(); });
    QString line;
    for (std::size_t k = i; k < end; ++k) {
      const QString& piece = pieces[k].Text;
      if (!line.isEmpty() && !line.back().isSpace() && !piece.front().isSpace()) line += u' ';
      line += piece;
    }
    if (!text.isEmpty()) text += u'\n';
    text += line.trimmed();
    i = end;
  }
  return text;
}

// A dialog to a screen reader, which reads it as it opens: its title, and its text
// whole as its description. A reader reading the labels of a dialog for itself would
// leave out the links and every label of fewer than three words.
class TAboutAccessible : public QAccessibleWidget {
 public:
  explicit TAboutAccessible(TForm2* form) : QAccessibleWidget(form, QAccessible::Dialog) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description)
      return ReadingText(static_cast<TForm2*>(widget())->GroupBox1);
    return QAccessibleWidget::text(t);
  }
};

// The labels, pieces of the text the dialog describes itself with, are paragraphs of
// it to a reader, not labels to be read again.
class TPieceAccessible : public QAccessibleWidget {
 public:
  explicit TPieceAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Paragraph) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* AboutInterface(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("TForm2"))
    return new TAboutAccessible(static_cast<TForm2*>(object));
  // Plain labels only: the picture is a label too, and stays a picture.
  auto* label = qobject_cast<QLabel*>(object);
  if (className == QLatin1String("QLabel") && label &&
      label->metaObject() == &QLabel::staticMetaObject && qobject_cast<TForm2*>(label->window()))
    return new TPieceAccessible(label);
  return nullptr;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : TForm(TFramePlace{false, DesignedPlace, nullptr}, parent) {
  static const bool accessible = (QAccessible::installFactory(AboutInterface), true);
  (void)accessible;
  setupUi(this);
  // A fixed border with the close box only. A plain window, not a dialog, which
  // window managers would keep above the main window for good.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  for (const AboutSettings::TLabelSetting& setting : AboutSettings::Labels) {
    auto* label = findChild<QWidget*>(QString::fromLatin1(setting.Label));
    const QString text = QString::fromUtf8(setting.Text);
    if (auto* link = qobject_cast<TRxLabel*>(label)) {
      link->setText(text);
      if (setting.Address) link->SetAddress(QString::fromUtf8(setting.Address));
    } else if (auto* plain = qobject_cast<QLabel*>(label)) {
      plain->setText(text);
    }
  }
  // The window's own control has the focus when it first becomes active; the links,
  // created before it, follow it in the tab order.
  Button1->setFocus();
  LayoutDone(GroupBox1);
}

// The program has one task-bar entry, the main window's; this one minimises with
// it. Labels size themselves to their text, keeping their left edge, when the
// window first shows: start-up builds it hidden and measures nothing.
void TForm2::showEvent(QShowEvent* event) {
  Guarded([this, event] {
    if (!event->spontaneous()) {
      KeepOffTaskBar(this);
      AllowMinimising(this);
      // Every opening starts on the window's own button, whatever had the focus before.
      Button1->setFocus();
    }
    if (!LabelsFitted_) {
      LabelsFitted_ = true;
      for (QLabel* label : GroupBox1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        label->resize(label->sizeHint());
    }
  });
  QWidget::showEvent(event);
}

// Closing only hides: the same native window comes back, where it was.
void TForm2::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
}

void TForm2::ShowInFront() {
  Guarded([this] {
    // A window manager may let the user minimise it alone; it comes back too.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
  });
}

void TForm2::RxLabel1Click() {
  Guarded([this] { Open(RxLabel1->Address()); });
}
void TForm2::RxLabel4Click() {
  Guarded([this] { Open(RxLabel4->Address()); });
}
void TForm2::RxLabel6Click() {
  Guarded([this] { Open(RxLabel6->Address()); });
}
void TForm2::RxLabel7Click() {
  Guarded([this] { Open(RxLabel7->Address()); });
}

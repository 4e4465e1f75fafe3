#include "gui/AboutWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QShowEvent>
#include <QUrl>

#include "gui/Desktop.h"
#include "gui/RxLabel.h"
#include "resources/AboutSettings.h"

TForm2* Form2 = nullptr;

namespace {

// Only these fixed addresses are ever opened.
void Open(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

// A dialog to a screen reader, which then reads its text as it opens, not only
// the focused button.
QAccessibleInterface* AboutInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("TForm2") && object && object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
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
  LayoutDone();
}

// The program has one task-bar entry, the main window's; this one minimises with
// it. Labels size themselves to their text, keeping their left edge, when the
// window first shows: start-up builds it hidden and measures nothing.
void TForm2::showEvent(QShowEvent* event) {
  Guarded([this, event] {
    if (!event->spontaneous()) {
      KeepOffTaskBar(this);
      AllowMinimising(this);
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

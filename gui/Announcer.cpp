#include "gui/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class TAnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit TAnnouncerAccessible(TAnnouncer* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<TAnnouncer*>(widget())->Message();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* AnnouncerInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("TAnnouncer") && object && object->isWidgetType())
    return new TAnnouncerAccessible(static_cast<TAnnouncer*>(object));
  return nullptr;
}

}  // namespace

// No size, no focus, nothing drawn: it exists for screen readers alone, and shows
// only once there is something to say.
TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent) {
  static const bool accessible = (QAccessible::installFactory(AnnouncerInterface), true);
  (void)accessible;
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
  hide();
}

void TAnnouncer::Say(const QString& message) {
  Message_ = message;
  if (QAccessible::isActive()) {
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }
  // Hidden and shown again: the showing is what a reader speaks.
  setVisible(false);
  setVisible(true);
}

#include "Unit2.h"

#include <QDesktopServices>
#include <QUrl>

#include "AboutSettings.h"

TForm2* Form2 = nullptr;

namespace {

// Only these fixed addresses are ever opened.
void Open(const char* address) { QDesktopServices::openUrl(QUrl(QString::fromUtf8(address))); }

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  // A dialog border with the close box only; a transient of the main window,
  // so it adds no task-bar entry of its own.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  move(400, 295);

  Label2->setText(QString::fromUtf8(AboutSettings::CreditLine));
  RxLabel1->setText(QString::fromUtf8(AboutSettings::PageUrl));
  RxLabel4->setText(QString::fromUtf8(AboutSettings::ForumName));
  RxLabel6->setText(QString::fromUtf8(AboutSettings::GreetingName));
  RxLabel7->setText(QString::fromUtf8(AboutSettings::SiteName));
  // Labels size themselves to their text, keeping their left edge.
  for (QLabel* label : GroupBox1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    label->resize(label->sizeHint());
}

void TForm2::Button1Click() { close(); }
void TForm2::RxLabel1Click() { Open(AboutSettings::PageUrl); }
void TForm2::RxLabel4Click() { Open(AboutSettings::ForumUrl); }
void TForm2::RxLabel6Click() { Open(AboutSettings::GreetingUrl); }
void TForm2::RxLabel7Click() { Open(AboutSettings::SiteUrl); }

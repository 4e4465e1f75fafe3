// The application object: title, forms it owns, the message loop and the box that
// shows an exception a handler let escape, and the Windows dialog keys that Qt lacks.
#pragma once

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// The core's ExceptionBoxText over QString.
QString ExceptionBoxText(const QString& message);

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  void SetTitle(const QString& title) { Title_ = title; }
  const QString& Title() const { return Title_; }

  // Creates a form owned by the application. The first one created is the
  // main form. Each form is a top-level window with no parent, transient for
  // none, so that any may lie in front of another; the others keep themselves
  // off the task bar, which shows the main form alone. Forms are destroyed in
  // reverse order of creation.
  template <class TForm>
  void CreateForm(TForm*& reference) {
    std::unique_ptr<TForm> form = BuildForm<TForm>();
    reference = form.get();
    if (!MainForm_) MainForm_ = form.get();
    Forms_.push_back(std::move(form));
  }

  // Builds a form from its layout, as CreateForm does, for the caller to own.
  //
  // While it is built the application font is the form's own, which its layout
  // sets first: Qt lays out every new edit box in the application font before
  // the box takes its form's, and would load that font for nothing. The windows
  // of Qt's own (message boxes, edit menus) keep the application font.
  template <class TForm>
  std::unique_ptr<TForm> BuildForm() {
    const QFont applicationFont = font();
    Building_ = true;
    FormFontIsApplicationFont_ = false;
    auto form = std::make_unique<TForm>();
    Building_ = false;
    setFont(applicationFont);
    return form;
  }
  QWidget* MainForm() const { return MainForm_; }

  // Shows the main form and runs the message loop until a terminate request.
  int Run();

  // A terminate request: the loop ends once the running handler has returned.
  // No window is asked whether it may close (Qt's quit() would ask, and the
  // About window, which only hides, would refuse).
  static void Terminate() { QCoreApplication::exit(0); }

  bool notify(QObject* receiver, QEvent* event) override;
  bool event(QEvent* event) override;

  void ShowException(const QString& message);

 private:
  bool DialogKey(QObject* receiver, QEvent* event);
  void LoadQtTexts();
  void KeepSelectionReadable();
  void TakeLayoutFont(QWidget* widget);
  void WatchTerminationSignals();
  void FollowMainForm();

  // The Windows fonts that the system lacks, and what stands in for each.
  QHash<QString, QString> StandIns_;
  bool Building_ = false;
  bool FormFontIsApplicationFont_ = false;
  QString Title_;
  QWidget* MainForm_ = nullptr;
  std::vector<std::unique_ptr<QWidget>> Forms_;
  std::vector<QWidget*> MinimisedWithMain_;
};

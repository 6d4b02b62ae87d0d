#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlParserStatus>

namespace zr::ui {

class SceneBridge;

// Takes the pointer signals of the press area it is declared in to the core without running
// script on the way, so a click's line leaves sooner: a press, release or cancel goes to the
// core component the area's `hold` names, and a click is `activate`. It reads the area's
// `operation`, `argument`, `gate` and `hold` as each event comes.
class PressRelay : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)

 public:
  explicit PressRelay(QObject* parent = nullptr);

  // The area's `calling`, the operation (refused while `gate` takes no input), the area's
  // `activated`, then the frame the press asked for.
  Q_INVOKABLE void activate();

  void classBegin() override {}
  void componentComplete() override;

 private slots:
  void down();
  void up();
  void cancel();
  void exit();

 private:
  void forward(const char* event);
  QString read(const char* property) const;

  SceneBridge* bridge_ = nullptr;
};

}  // namespace zr::ui

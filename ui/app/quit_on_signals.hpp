#pragma once

#include <QObject>

class QSocketNotifier;

namespace zr::ui {

// While it lives, SIGTERM, SIGINT and SIGHUP end the app's event loop as closing its window
// does, so what the app still holds — the debug log's last lines among it — is written before
// it goes. A second such signal ends the app at once. One at a time.
class QuitOnSignals : public QObject {
 public:
  explicit QuitOnSignals(QObject* parent = nullptr);
  ~QuitOnSignals() override;
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zr::ui

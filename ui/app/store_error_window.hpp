#pragma once

#include <QQmlApplicationEngine>
#include <QString>

#include "platform/store.hpp"

class QQuickWindow;

namespace zr::ui {

// What the user can do about a store that cannot be opened, from the reason it gives.
QString storeErrorAdvice(const StoreError& error);

// The window the app shows instead of its screens when its store cannot be opened: the file,
// the reason and what to do, and a Quit button. Needs a QGuiApplication; closing the window
// ends its event loop.
class StoreErrorWindow {
 public:
  explicit StoreErrorWindow(const StoreError& error);

  // Null if the window failed to load.
  QQuickWindow* open();

 private:
  QString file_;
  QString reason_;
  QString advice_;
  QQmlApplicationEngine engine_;
};

}  // namespace zr::ui

/*
 * Turns a store's failure into advice and a window. The reason's wording picks the advice; the
 * constructor keeps file, reason and advice as strings, and open() hands them to the QML root as
 * initial properties.
 */
#include "store_error_window.hpp"

#include <QQuickWindow>
#include <QVariantMap>

// The QML module's type registration; see zone_remote_app.cpp.
void qml_register_types_ZoneRemote();

namespace zr::ui {

QString storeErrorAdvice(const StoreError& error) {
  const QString reason = QString::fromStdString(error.reason);
  const QString file = QString::fromStdString(error.path);
  const QString elsewhere =
      QStringLiteral(" Or start Zone Remote with --store and another file to begin afresh.");
  // These are case-sensitive substring tests and the first match wins. A reason with none of the
  // phrases falls through to the general advice at the end.
  if (reason.contains(QLatin1String("read-only")) ||
      reason.contains(QLatin1String("Permission denied")) ||
      reason.contains(QLatin1String("Operation not permitted")))
    return QStringLiteral(
               "Make sure your user may write the file and its folder (for example "
               "chmod u+rw \"%1\"), and that its disk is not mounted read-only.")
               .arg(file) +
           elsewhere;
  if (reason.contains(QLatin1String("No such file")) ||
      reason.contains(QLatin1String("Not a directory")))
    return QStringLiteral(
               "The folder meant to hold the file is missing or is not a folder: "
               "make it, or move aside what is in its place.") +
           elsewhere;
  if (reason.contains(QLatin1String("Is a directory")))
    return QStringLiteral("A folder is where the file should be: move it aside.") + elsewhere;
  // The only advice that does not also suggest another file.
  if (reason.contains(QLatin1String("full")))
    return QStringLiteral("Free some space on the file's disk, then start Zone Remote again.");
  return QStringLiteral("Check the file and its folder, then start Zone Remote again.") + elsewhere;
}

StoreErrorWindow::StoreErrorWindow(const StoreError& error)
    : file_(QString::fromStdString(error.path)),
      reason_(QString::fromStdString(error.reason)),
      advice_(storeErrorAdvice(error)) {}

QQuickWindow* StoreErrorWindow::open() {
  qml_register_types_ZoneRemote();
  // Must come before load(), since initial properties apply only to what is loaded afterwards.
  engine_.setInitialProperties({{QStringLiteral("file"), file_},
                                {QStringLiteral("reason"), reason_},
                                {QStringLiteral("advice"), advice_}});
  engine_.load(QUrl(QStringLiteral("qrc:/ZoneRemote/StoreErrorWindow.qml")));
  // A root object that is not a QQuickWindow also gives null. The engine owns the window, so it
  // lives no longer than this StoreErrorWindow.
  return engine_.rootObjects().isEmpty()
             ? nullptr
             : qobject_cast<QQuickWindow*>(engine_.rootObjects().first());
}

}  // namespace zr::ui

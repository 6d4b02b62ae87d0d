/*
 * Sets the application's names, then either parses the options and exits or runs the full
 * interface.
 */
#include <QGuiApplication>

#include "run_zone_remote.hpp"
#include "zone_remote/version.hpp"

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("zone-remote"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(zr::kVersion));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(zr::kDesktopId));
  // Decided from the raw arguments, before any application object exists, because QGuiApplication
  // needs a display platform and QCoreApplication does not.
  if (zr::ui::printsWithoutScreen(argc, argv)) {
    QCoreApplication app(argc, argv);
    zr::ui::parseOptions(QCoreApplication::arguments());
    return 0;
  }
  QGuiApplication app(argc, argv);
  return zr::ui::runZoneRemote(zr::ui::parseOptions(QGuiApplication::arguments()));
}

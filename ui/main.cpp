#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "zone_remote/version.hpp"
#include "zone_remote_app.hpp"

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("zone-remote"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(zr::kVersion));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(zr::kDesktopId));
  if (zr::ui::printsWithoutScreen(argc, argv)) {
    QCoreApplication app(argc, argv);
    zr::ui::parseOptions(QCoreApplication::arguments());
    return 0;
  }
  QGuiApplication app(argc, argv);
  try {
    zr::ui::ZoneRemoteApp remote(zr::ui::parseOptions(QGuiApplication::arguments()));
    if (!remote.open()) return 1;
    return QGuiApplication::exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zone-remote: %s\n", e.what());
    return 1;
  }
}

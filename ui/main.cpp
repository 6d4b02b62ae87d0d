#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "zone_remote_app.hpp"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("zone-remote"));
  QGuiApplication::setApplicationVersion(QStringLiteral("0.1.0"));
  try {
    zr::ui::ZoneRemoteApp remote(zr::ui::parseOptions(QGuiApplication::arguments()));
    if (!remote.open()) return 1;
    return QGuiApplication::exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zone-remote: %s\n", e.what());
    return 1;
  }
}

/*
 * Turns a picture name into a resource URL, after checking that the resource exists.
 */
#include "pictures.hpp"

#include <QFile>

namespace zr::ui {

QString pictureSource(const std::string& picture) {
  if (picture.empty()) return {};
  const QString path = QStringLiteral(":/ZoneRemote/art/") + QString::fromStdString(picture) +
                       QStringLiteral(".svg");
  if (!QFile::exists(path)) return {};
  // QFile wants ":/", an image source "qrc:/".
  return QStringLiteral("qrc") + path;
}

}  // namespace zr::ui

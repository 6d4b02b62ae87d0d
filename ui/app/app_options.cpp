#include "app_options.hpp"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

namespace zr::ui {

AppOptions parseOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Zone Remote: controls a chain of multi-zone amplifiers"));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption store(QStringLiteral("store"),
                                 QStringLiteral("Settings store file (default: settings.db in "
                                                "the app-data folder)."),
                                 QStringLiteral("FILE"));
  const QCommandLineOption phone(QStringLiteral("phone-address"),
                                 QStringLiteral("The phone's own address (default: this "
                                                "machine's addresses)."),
                                 QStringLiteral("ADDR"));
  parser.addOption(store);
  parser.addOption(phone);
  parser.process(arguments);

  const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(dataDir);
  AppOptions options;
  options.storePath = parser.isSet(store) ? parser.value(store).toStdString()
                                          : QDir(dataDir).filePath("settings.db").toStdString();
  options.phoneAddress = parser.value(phone).toStdString();
  // The file and stderr are the log here; nothing reads kept lines.
  options.log = {QDir(dataDir).filePath("zone-remote.log").toStdString(), true, false};
  return options;
}

}  // namespace zr::ui

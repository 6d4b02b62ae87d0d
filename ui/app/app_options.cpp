#include "app_options.hpp"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <filesystem>

#include "platform/private_files.hpp"

namespace zr::ui {

namespace {

struct CommandLine {
  QCommandLineParser parser;
  QCommandLineOption help = parser.addHelpOption();
  QCommandLineOption version = parser.addVersionOption();
  QCommandLineOption store{QStringLiteral("store"),
                           QStringLiteral("Settings store file (default: settings.db in the "
                                          "app-data folder)."),
                           QStringLiteral("FILE")};
  QCommandLineOption phone{QStringLiteral("phone-address"),
                           QStringLiteral("The phone's own address (default: this machine's "
                                          "addresses)."),
                           QStringLiteral("ADDR")};

  CommandLine() {
    parser.setApplicationDescription(
        QStringLiteral("Zone Remote: controls a chain of multi-zone amplifiers"));
    parser.addOption(store);
    parser.addOption(phone);
  }
};

}  // namespace

bool printsWithoutScreen(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  CommandLine line;
  // A line with Qt's own options fails here; the app's QGuiApplication takes those.
  return line.parser.parse(arguments) &&
         (line.parser.isSet(line.help) || line.parser.isSet(line.version));
}

AppOptions parseOptions(const QStringList& arguments) {
  CommandLine line;
  line.parser.process(arguments);

  const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  try {
    // It holds the settings and the log: only the user may look in.
    createPrivateFolders(dataDir.toStdString());
  } catch (const std::filesystem::filesystem_error&) {
    // Opening the store there then fails, naming the file and why.
  }
  AppOptions options;
  options.storePath = line.parser.isSet(line.store)
                          ? line.parser.value(line.store).toStdString()
                          : QDir(dataDir).filePath("settings.db").toStdString();
  options.phoneAddress = line.parser.value(line.phone).toStdString();
  // The file and stderr are the log here; nothing reads kept lines.
  options.log = {QDir(dataDir).filePath("zone-remote.log").toStdString(), true, false};
  return options;
}

}  // namespace zr::ui

/*
 * Supplies two callbacks that hand a command or an address to the desktop and throw AppError when
 * the hand-over fails.
 */
#include "desktop_hooks.hpp"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace zr::ui {

DesktopAppsAndLinks::Hooks desktopHooks() {
  return {
      [](const std::string& command) {
        QStringList words = QProcess::splitCommand(QString::fromStdString(command));
        // Blank text splits into no words, and takeFirst needs at least one.
        if (words.isEmpty()) throw AppError("empty command");
        const QString program = words.takeFirst();
        // The detached program outlives this app; only a failure to start is noticed.
        if (!QProcess::startDetached(program, words)) throw AppError("cannot start " + command);
      },
      [](const std::string& address) {
        const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
        if (!url.isValid() || !QDesktopServices::openUrl(url))
          throw AppError("nothing opens " + address);
      },
  };
}

}  // namespace zr::ui

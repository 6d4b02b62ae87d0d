#include "quit_on_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <system_error>

namespace zr::ui {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
// The handler may only write: the loop learns of the signal from the other end.
int wakeRead = -1;
int wakeWrite = -1;

void restoreDefaults() {
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  for (int signal : kSignals) ::sigaction(signal, &plain, nullptr);
}

void onSignal(int) {
  const int saved = errno;
  // The next signal is not caught: a loop that does not end can still be ended.
  restoreDefaults();
  const char byte = 1;
  [[maybe_unused]] const ssize_t sent = ::write(wakeWrite, &byte, 1);
  errno = saved;
}

}  // namespace

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe for signals");
  wakeRead = ends[0];
  wakeWrite = ends[1];
  notifier_ = new QSocketNotifier(wakeRead, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [] {
    char byte;
    [[maybe_unused]] const ssize_t taken = ::read(wakeRead, &byte, 1);
    QCoreApplication::quit();
  });
  struct sigaction caught {};
  caught.sa_handler = onSignal;
  sigemptyset(&caught.sa_mask);
  caught.sa_flags = SA_RESTART;
  for (int signal : kSignals) ::sigaction(signal, &caught, nullptr);
}

QuitOnSignals::~QuitOnSignals() {
  restoreDefaults();
  delete notifier_;
  ::close(wakeRead);
  ::close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

}  // namespace zr::ui

#include "host_driver.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointerEvent>
#include <QWindow>

namespace zr::ui {

HostDriver::HostDriver(Host& host, QObject* parent) : QObject(parent), host_(host) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kFrameMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &HostDriver::frame);
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          &HostDriver::applicationStateChanged);
  connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &HostDriver::shutdown);
}

void HostDriver::start() { timer_.start(); }

void HostDriver::watch(QWindow* window) {
  window_ = window;
  window->installEventFilter(this);
  connect(window, &QWindow::activeChanged, this, [this] { host_.focus(window_->isActive()); });
}

void HostDriver::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  timer_.stop();
  host_.shutdown();
}

void HostDriver::frame() {
  Input& input = host_.input();
  input.pointerDown = pointerDown_;
  input.pointerUp = pointerUp_;
  if (window_) {
    // The host counts pixels from the bottom left.
    const qreal ratio = window_->devicePixelRatio();
    input.pointerX = pointer_.x() * ratio;
    input.pointerY = (window_->height() - pointer_.y()) * ratio;
  }
  pointerDown_ = pointerUp_ = false;

  host_.step();
  input.pointerDown = input.pointerUp = false;
  if (host_.quitRequested()) {
    timer_.stop();
    QCoreApplication::quit();
  }
}

void HostDriver::applicationStateChanged(Qt::ApplicationState state) {
  // An inactive app (another window has the focus) is neither paused nor resumed.
  bool pause = paused_;
  if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) pause = true;
  if (state == Qt::ApplicationActive) pause = false;
  if (pause == paused_ || shutDown_) return;
  paused_ = pause;
  host_.pause(pause);
}

bool HostDriver::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->isPointerEvent()) {
    auto* pointer = static_cast<QPointerEvent*>(event);
    if (!pointer->points().isEmpty()) pointer_ = pointer->points().first().scenePosition();
    if (pointer->isBeginEvent()) pointerDown_ = true;
    if (pointer->isEndEvent()) pointerUp_ = true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zr::ui

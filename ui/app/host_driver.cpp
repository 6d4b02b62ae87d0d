/*
 * Drives the host from one single-shot timer that is armed anew after each tick. Start, timeouts
 * and frameIfDue lead to tick, which runs a frame if one is due and then asks the host when the
 * next is wanted; the waker and pointer events only reschedule. Nothing is scheduled before start
 * or after shutdown.
 */
#include "host_driver.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointerEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace zr::ui {

HostDriver::HostDriver(Host& host, QObject* parent) : QObject(parent), host_(host) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &HostDriver::tick);
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          &HostDriver::applicationStateChanged);
  connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &HostDriver::shutdown);
  // Any thread may call the waker; the queued call brings it to the main thread.
  host_.setWaker(
      [this] { QMetaObject::invokeMethod(this, &HostDriver::schedule, Qt::QueuedConnection); });
}

// The waker captures this object, so it must be gone before the object is.
HostDriver::~HostDriver() { host_.setWaker({}); }

void HostDriver::start() {
  started_ = true;
  tick();
}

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

void HostDriver::schedule() {
  if (!started_ || shutDown_) return;
  const auto next = host_.nextFrame();
  // With no timer left, a later wake or pointer event has to call schedule again.
  if (!next || host_.quitRequested()) {
    timer_.stop();
    return;
  }
  // Rounded up, so the frame does not come before what it is for.
  const double wait = std::ceil((*next - host_.clock().now()) * 1000);
  // A frame due in 16.2 ms waits 17; an overdue one waits 0. The upper bound keeps the number
  // within int.
  timer_.start(static_cast<int>(std::clamp(wait, 0.0, 1e9)));
}

void HostDriver::frameIfDue() {
  if (started_ && !shutDown_) tick();
}

void HostDriver::tick() {
  // The due time is checked again, as the host may have changed its mind since the timer was set.
  const auto next = host_.nextFrame();
  if (next && *next <= host_.clock().now()) frame();
  schedule();
}

void HostDriver::frame() {
  host_.step();
  if (afterFrame_) afterFrame_();
  // Quitting raises aboutToQuit, which calls shutdown.
  if (host_.quitRequested()) QCoreApplication::quit();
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
    Input& input = host_.input();
    if (!pointer->points().isEmpty()) {
      // The host counts pixels from the bottom left.
      const QPointF at = pointer->points().first().scenePosition();
      const qreal ratio = window_->devicePixelRatio();
      input.pointerX = at.x() * ratio;
      // In a window 600 high at ratio 2, a point 20 from the top becomes (600 - 20) * 2 = 1160.
      input.pointerY = (window_->height() - at.y()) * ratio;
    }
    // The flags are only set here, so a press and a release before the next frame are both
    // recorded.
    if (pointer->isBeginEvent()) input.pointerDown = true;
    if (pointer->isEndEvent()) input.pointerUp = true;
    schedule();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zr::ui

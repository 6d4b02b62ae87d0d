#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/host.hpp"

class QWindow;

namespace zr::ui {

// Runs the host on Qt's event loop: a frame whenever the host's frame rule asks for one and no
// timer at all while it is idle; the application's pause, focus and quit events; and the window's
// pointer into the host's polled input.
class HostDriver : public QObject {
  Q_OBJECT

 public:
  explicit HostDriver(Host& host, QObject* parent = nullptr);
  ~HostDriver() override;

  // Runs the first frame at once, then follows the host.
  void start();
  // Focus and pointer of the window the scenes are shown in.
  void watch(QWindow* window);
  // Quit events, then the scene is left; once only.
  void shutdown();
  // Called after every frame.
  void setAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
  // Runs the frame the host wants now, if it wants one, without waiting for the event loop.
  void frameIfDue();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Sets the timer for the host's next frame, or stops it while the host is idle.
  void schedule();
  void tick();
  void frame();
  void applicationStateChanged(Qt::ApplicationState state);

  Host& host_;
  std::function<void()> afterFrame_;
  QTimer timer_;
  QWindow* window_ = nullptr;
  bool started_ = false;
  bool paused_ = false;
  bool shutDown_ = false;
};

}  // namespace zr::ui

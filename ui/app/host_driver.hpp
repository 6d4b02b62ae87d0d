#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

#include "platform/host.hpp"

class QWindow;

namespace zr::ui {

// Runs the host on Qt's event loop: a frame at 60 Hz, the application's pause, focus and quit
// events, and the window's pointer as the frames poll it.
class HostDriver : public QObject {
  Q_OBJECT

 public:
  static constexpr int kFrameMilliseconds = 16;

  explicit HostDriver(Host& host, QObject* parent = nullptr);

  void start();
  // Focus and pointer of the window the scenes are shown in.
  void watch(QWindow* window);
  // Quit events, then the scene is left; once only.
  void shutdown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void frame();
  void applicationStateChanged(Qt::ApplicationState state);

  Host& host_;
  QTimer timer_;
  QWindow* window_ = nullptr;
  bool paused_ = false;
  bool shutDown_ = false;
  // Pointer edges since the last frame; a frame sees each for that one frame.
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  QPointF pointer_;
};

}  // namespace zr::ui

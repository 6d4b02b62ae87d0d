#pragma once

#include "platform/host.hpp"

namespace zr {

// Shows three icons one after another, each for the interval, over and over. It needs no frames
// of its own: the host runs one after every frame whose delayed calls ran.
class 取筷動畫 : public Component {
 public:
  取筷動畫(Host& host, Panel& icon1, Panel& icon2, Panel& icon3);
  void frame() override;
  void 等待下一張圖示();

  Panel& 取筷圖示1;
  Panel& 取筷圖示2;
  Panel& 取筷圖示3;
  int 計數時間 = 0;
  bool 時間開關 = true;
  float 圖片間隔秒數_可調 = 0.3f;

 private:
  void showFor(Panel& icon);
  Host& host_;
};

}  // namespace zr

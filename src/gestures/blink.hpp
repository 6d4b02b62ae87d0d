#pragma once

#include "platform/host.hpp"

namespace zr {

// Hides an object for half a second, shows it for half a second, and so on. The object is
// another than the one carrying this component, so hiding it does not stop the schedule.
class 閃爍圖標 : public Component {
 public:
  static constexpr double kHalfPeriod = 0.5;

  閃爍圖標(Host& host, Panel& object);
  void start() override;
  void 閃爍開啟();
  void 閃爍關閉();

  Panel& 要閃爍的物件;

 private:
  Host& host_;
};

}  // namespace zr

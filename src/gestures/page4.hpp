#pragma once

#include "platform/host.hpp"

namespace zr {

// The pause screen: goes back to the main screen one second after it starts, and again one
// second after the app comes back.
class page4 : public Component {
 public:
  explicit page4(Host& host);
  void start() override;
  void paused(bool pause) override;
  void focused(bool hasFocus) override;
  void 回到主程序();

 private:
  void returnLater();
  Host& host_;
};

}  // namespace zr

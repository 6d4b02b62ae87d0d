#pragma once

#include <chrono>

namespace zr {

// The waits between automatic tries to reach a device again: 1, 2, 4, 8 and 16 s, then every
// 30 s, and from the first again once a try has succeeded. Holds no clock: callers time the wait.
class ReconnectBackoff {
 public:
  // The wait before the next try; each call counts one more try.
  std::chrono::seconds next();
  // A try succeeded: the next wait is the first again.
  void reset() { tries_ = 0; }
  // Tries counted since the last reset.
  int tries() const { return tries_; }

 private:
  int tries_ = 0;
};

}  // namespace zr

#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zr::testing {

// Whether `done` holds within `bound` of real time, asked again every few milliseconds: for what
// another thread, process or the kernel does, where no virtual clock can stand in.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds bound = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace zr::testing

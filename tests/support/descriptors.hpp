#pragma once

#include <filesystem>
#include <iterator>

namespace zr::testing {

// Descriptors this process holds open, counted the same way before and after.
inline long openDescriptors() {
  using std::filesystem::directory_iterator;
  return std::distance(directory_iterator("/proc/self/fd"), directory_iterator());
}

// Threads of this process that are still running.
inline long runningThreads() {
  using std::filesystem::directory_iterator;
  return std::distance(directory_iterator("/proc/self/task"), directory_iterator());
}

}  // namespace zr::testing

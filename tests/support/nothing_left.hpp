#pragma once

#include <gtest/gtest.h>

#include <thread>

#include "support/descriptors.hpp"
#include "support/eventually.hpp"

namespace zr::testing {

// What a component could leave behind in this process: descriptors and threads.
struct Held {
  long descriptors;
  long threads;
};

// What the process holds before a component starts.
inline Held heldBefore() {
  // A sanitizer's runtime starts a thread of its own with the first thread of the program.
  std::thread([] {}).join();
  return {openDescriptors(), runningThreads()};
}

// Whether the process holds again just what it held `before`, within a few seconds: a gone
// component's threads end and its descriptors close a moment after it.
inline ::testing::AssertionResult nothingLeftSince(const Held& before) {
  const auto now = [] { return Held{openDescriptors(), runningThreads()}; };
  eventually([&] {
    const Held held = now();
    return held.descriptors == before.descriptors && held.threads == before.threads;
  });
  const Held left = now();
  if (left.descriptors == before.descriptors && left.threads == before.threads)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << left.descriptors - before.descriptors << " descriptors and "
         << left.threads - before.threads << " threads more than before";
}

}  // namespace zr::testing

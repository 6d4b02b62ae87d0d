#pragma once

#include <gtest/gtest.h>

#include "platform/store.hpp"
#include "support/memory_network.hpp"
#include "support/test_app.hpp"

namespace zr::testing {

// The app on virtual time against in-memory devices: every frame advances the clock by one
// frame and waits until the readers have handled every line, so runs are repeatable.
class MemoryAppTest : public ::testing::Test {
 protected:
  static constexpr const char* kDevice = "127.0.50.1";
  static constexpr const char* kPhone = "127.0.50.200";

  MemoryAppTest() {
    network.setOwnAddresses({{"127.0.0.1", true}, {kPhone, true}});
    app.beforeFrame = [this] { clock.advance(TestApp::kFrame); };
    app.afterFrame = [this] { network.settle(); };
  }

  // A device at kDevice that scene start will link to.
  void withDevice() {
    network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
    store.write("IP_CK", kDevice);
  }
  void load() {
    app.load();
    network.settle();
  }
  control_v1& c() { return app.controller(); }
  // The bytes the device has received since the last call.
  std::string wire() {
    std::string all = network.wire(kDevice);
    std::string fresh = all.substr(seen_);
    seen_ = all.size();
    return fresh;
  }
  std::vector<std::string> lines() {
    std::vector<std::string> result;
    std::string fresh = wire();
    std::size_t start = 0;
    // The writer ends each "\n\r" text with one more LF: split on that three-byte end.
    for (std::size_t end; (end = fresh.find("\n\r\n", start)) != std::string::npos; start = end + 3)
      result.push_back(fresh.substr(start, end - start));
    return result;
  }

  VirtualClock clock;
  MemoryNetwork network{&clock};
  MemoryStore store;
  TestApp app{clock, network, store};

 private:
  std::size_t seen_ = 0;
};

// Linked to the device, zone 1 asked for on the first frame, and those bytes already seen.
class LinkedAppTest : public MemoryAppTest {
 protected:
  void SetUp() override {
    withDevice();
    load();
    app.frames(1);
    wire();
  }
};

}  // namespace zr::testing

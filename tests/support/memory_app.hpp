#pragma once

#include <gtest/gtest.h>

#include "platform/store.hpp"
#include "support/memory_network.hpp"
#include "support/test_app.hpp"
#include "support/wire_reader.hpp"

namespace zr::testing {

// The app on virtual time against in-memory devices: every frame advances the clock by one
// frame and waits until the readers have handled every line, so runs are repeatable.
class MemoryAppTest : public ::testing::Test {
 protected:
  static constexpr const char* kDevice = "127.0.50.1";
  static constexpr const char* kPhone = "127.0.50.200";

  MemoryAppTest() {
    network.setOwnAddresses({{"127.0.0.1", true}, {kPhone, true}});
    // Tests of the described behaviour see no live refresh and no gathering of lines; their own
    // tests switch them on.
    store.write("live_refresh", "0");
    store.write("line_gather_ms", "0");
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
  std::string wire() { return sent_.fresh(); }
  std::vector<std::string> lines() { return sent_.lines(); }

  VirtualClock clock;
  MemoryNetwork network{&clock};
  MemoryStore store;
  TestApp app{clock, network, store};

 private:
  WireReader sent_{network, kDevice};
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

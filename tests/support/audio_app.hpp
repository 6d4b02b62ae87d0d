#pragma once

#include "support/memory_app.hpp"

namespace zr::testing {

// Linked to the model device, zone 1's status applied, the slider lock open again and the unit
// refresh after scene start checked, so every control acts at once; the bytes so far already
// seen.
class AudioAppTest : public MemoryAppTest {
 protected:
  void SetUp() override {
    // The controls as described: a lost link is not tried again.
    store.write("auto_reconnect", "0");
    withDevice();
    beforeLoad();
    load();
    app.runFor(0.9);
    wire();
  }
  // The model device as the app finds it at start.
  virtual void beforeLoad() {}
  sim::AmpChain& device() { return network.chain(kDevice); }
  Slider& slider(const std::string& name) { return app.widget<Slider>(name); }
  // The status line the model device would send for zone `zone` of unit `unit`.
  std::string statusOf(char unit, int zone) {
    return sim::AmpChain::statusLine(unit, zone, device().zone(unit, zone)) + "\r\n";
  }
};

}  // namespace zr::testing

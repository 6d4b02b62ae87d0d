#include <gtest/gtest.h>

#include "support/memory_app.hpp"

namespace zr {
namespace {

using TypedAddressTest = testing::MemoryAppTest;

// A host whose connects never complete is given up after the typed address's short probe
// (0.3 s, checked every 0.1 s), not the 1.0 s one of scene start: the screen is held for
// about 0.4 s.
TEST_F(TypedAddressTest, ASilentHostIsGivenUpAfterTheShortProbe) {
  load();
  app.frames(1);
  network.setDevice("127.0.50.7", MemoryNetwork::Behaviour::NoAnswer);
  app.widget<Label>("Manually_Text").setText("127.0.50.7");
  const double start = clock.now();
  ASSERT_EQ(app.host.call("Manually"), std::nullopt);
  EXPECT_LT(clock.now() - start, 0.5);
  EXPECT_GE(clock.now() - start, 0.3);
  EXPECT_EQ(app.text("mobileIP1"), "Check IP location!");
  EXPECT_EQ(network.probes().back(), "127.0.50.7:8080");
}

}  // namespace
}  // namespace zr

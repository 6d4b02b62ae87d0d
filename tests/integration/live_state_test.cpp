// The shown zone follows changes made at the amplifier itself: amp-sim's keypad changes zone 2
// while the app is linked, and the screen shows it within one refresh without sending any of
// it back.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/asio_network.hpp"
#include "platform/clock.hpp"
#include "platform/store.hpp"
#include "support/child_process.hpp"
#include "support/connect_to.hpp"
#include "support/eventually.hpp"
#include "support/test_app.hpp"

namespace zr {
namespace {

constexpr const char* kAmp = "127.0.121.2";
constexpr const char* kPhone = "127.0.121.9";

TEST(LiveState, AZoneChangedAtTheKeypadShowsWithinARefreshAndNothingIsEchoed) {
  testing::ChildProcess sim(AMP_SIM_PATH, {"--bind", kAmp, "--keypad", "--log"});
  ASSERT_TRUE(testing::eventually([] { return testing::accepts(kAmp); }, std::chrono::seconds(10)));

  // App time twice real time; the live refresh at its default of two seconds.
  ScaledClock clock(2);
  AsioNetwork network;
  network.setOwnAddresses({{"127.0.0.1", true}, {kPhone, true}});
  MemoryStore store;
  store.write("IP_CK", kAmp);
  testing::TestApp app(clock, network, store);
  app.load();
  control_v1& c = app.controller();
  ASSERT_TRUE(app.until([&] { return c.read_Connection.get() == "#" && c.Tcp_ck.get(); }, 10));
  ASSERT_EQ(app.host.call("b2_button"), Outcome{});
  ASSERT_TRUE(app.until([&] { return app.text("Text_b11") == "ZONE2" && c.音量鎖; }, 5));
  ASSERT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_OFF_1");

  // What amp-sim prints: its received lines, "ADDRESS: LINE", and its keypad's, each in turn.
  std::vector<std::string> received;
  const auto keypad = [&](const std::string& line) {
    ASSERT_TRUE(sim.write(line + "\n"));
    for (;;) {
      const auto printed = sim.readLine(std::chrono::seconds(10));
      ASSERT_TRUE(printed) << "amp-sim never applied " << line;
      if (*printed == std::string(kAmp) + " keypad: " + line) return;
      received.push_back(*printed);
    }
  };
  keypad("<12PR01");
  keypad("<12VO20");
  keypad("<12CH04");
  received.clear();

  const double changed = clock.now();
  ASSERT_TRUE(app.until(
      [&] {
        return app.picture("POWER_BUTTON_Image") == "POWER_ON_1" &&
               app.widget<Slider>("Slider1").value() == 20 && app.text("VO_CK_TEXT") == "20" &&
               app.picture("image_CH4") == "CH_true";
      },
      2.5))
      << "not shown within 2.5 s of app time";
  EXPECT_LE(clock.now() - changed, 2.5);
  EXPECT_TRUE(app.widget<Slider>("Slider1").enabled());
  EXPECT_EQ(app.picture("image_CH1"), "CH_false");
  // Past the slider lock of the refresh, where an echo would have gone out.
  app.runFor(0.7);

  app.host.shutdown();
  sim.kill(SIGTERM);
  while (const auto printed = sim.readLine(std::chrono::seconds(10))) received.push_back(*printed);
  ASSERT_FALSE(received.empty());
  for (const std::string& line : received)
    EXPECT_EQ(line, std::string(kAmp) + ": ?12") << "only the refresh's zone queries";
}

}  // namespace
}  // namespace zr

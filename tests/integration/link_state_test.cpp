// The whole app over real sockets against a device that answers like an amplifier until a fault
// is put on it, one row per way a link goes: the state the app then shows, how soon, that no
// call on the main thread waits for the device, and what a reconnect puts on the wire.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "controller/fields.hpp"
#include "platform/asio_network.hpp"
#include "platform/store.hpp"
#include "sim/amp_model.hpp"
#include "support/faulty_amplifier.hpp"
#include "support/test_app.hpp"
#include "support/vanishing_device.hpp"

namespace zr {
namespace {

using testing::Fault;
using testing::FaultyAmplifier;
using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

// The sanitizers slow every press and frame many times over; the bounds stretch with them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kSlower = 4;
#else
constexpr double kSlower = 1;
#endif

struct Row {
  const char* name;
  Fault fault;
  const char* autoReconnect;
  // The state the app must come to, and how soon after the fault.
  const char* expected;
  Seconds within;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const Row kRows[] = {
    {"DeviceCloses", Fault::Close, "0", "lost", 1s},
    {"DeviceResets", Fault::Reset, "0", "lost", 1s},
    {"DeviceGoesSilent", Fault::Silent, "0", "silent", 2s},
    {"DeviceVanishes", Fault::Vanish, "0", "lost", 10s},
    {"DeviceStopsReading", Fault::StopReading, "0", "lost", 3s},
    {"DeviceClosesAndIsTriedAgain", Fault::CloseAndReturn, "1", "reconnecting", 1s},
    {"DeviceClosesAndNothingIsTried", Fault::CloseNoRetry, "0", "lost", 1s},
};

class LinkStateTest : public ::testing::TestWithParam<Row> {
 protected:
  std::string address() const {
    for (std::size_t i = 0; i < std::size(kRows); ++i)
      if (std::string(kRows[i].name) == GetParam().name) return "127.0.74." + std::to_string(i + 1);
    return "127.0.74.99";
  }
  std::string state() {
    const auto v = readField(app->controller(), "linkState");
    return std::get<std::string>(*v);
  }
  // One step of the main thread, timed into `longest`.
  template <class F>
  static void timed(Seconds& longest, F&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    longest = std::max<Seconds>(longest, std::chrono::steady_clock::now() - start);
  }
  // Frames until the state is `wanted`, at most `bound`; how long it took.
  std::optional<Seconds> until(const std::string& wanted, Seconds bound,
                               const std::function<void()>& each = {}) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < bound) {
      if (state() == wanted) return std::chrono::steady_clock::now() - start;
      if (each) each();
      clock.sleep(testing::TestApp::kFrame);
      timed(longestFrame, [&] { app->host.step(); });
    }
    if (state() == wanted) return std::chrono::steady_clock::now() - start;
    return std::nullopt;
  }

  RealClock clock;
  AsioNetwork network;
  MemoryStore store;
  std::unique_ptr<testing::TestApp> app;
  // The longest press, and the longest frame.
  Seconds longest{0};
  Seconds longestFrame{0};
};

TEST_P(LinkStateTest, TheAppShowsWhatBecameOfTheLinkInTime) {
  const Row& row = GetParam();
  if (row.fault == Fault::Vanish || row.fault == Fault::StopReading) {
    if (const std::string why = testing::enterPrivateNetwork(); !why.empty())
      GTEST_SKIP() << "this device " << why;
  }
  // Send buffers as small as a phone's Wi-Fi link holds, not loopback's megabytes, so a device
  // that stops reading is felt after kilobytes; only in this test's own network.
  if (row.fault == Fault::StopReading &&
      std::system("sysctl -qw net.ipv4.tcp_wmem='4096 16384 65536'") != 0)
    GTEST_SKIP() << "cannot size the send buffers (sysctl needed)";
  FaultyAmplifier device(address());
  network.setOwnAddresses({{"127.0.0.1", true}, {"127.0.74.200", true}});
  store.write("IP_CK", address());
  store.write("auto_reconnect", row.autoReconnect);
  app = std::make_unique<testing::TestApp>(clock, network, store);
  app->load();
  ASSERT_TRUE(until("up", 2s));
  // Zone 2, so the selected zone's query tells itself from scene start's zone 1.
  app->host.call("b2_button");
  ASSERT_TRUE(until("up", 1s));
  longest = longestFrame = Seconds{0};

  if (row.fault == Fault::Vanish) {
    if (const std::string why = testing::vanish(address()); !why.empty())
      GTEST_SKIP() << "a vanishing device " << why;
  }
  // Scene start's probe was a link of its own.
  const int accepted = device.accepted();
  if (row.fault == Fault::CloseAndReturn || row.fault == Fault::CloseNoRetry)
    device.stopListening();
  device.setFault(row.fault);
  // A device that stops reading is only noticed by what is sent to it: a user pressing on.
  std::function<void()> presses;
  if (row.fault == Fault::StopReading)
    presses = [&] {
      for (int i = 0; i < 2000; ++i) timed(longest, [&] { app->host.call("POWER_BUTTON"); });
    };
  const auto took = until(row.expected, row.within * kSlower + 0.5s, presses);
  ASSERT_TRUE(took) << row.name << " shows " << state();
  EXPECT_LE(took->count(), row.within.count() * kSlower) << row.name;
  std::printf("%s: %s after %.3f s, longest press %.2f ms, longest frame %.1f ms\n", row.name,
              row.expected, took->count(), longest.count() * 1e3, longestFrame.count() * 1e3);
  // Never up for a link whose reader ended; and a send after the loss fails.
  if (std::string(row.expected) != "silent") {
    EXPECT_FALSE(app->controller().isConnect.get());
    EXPECT_THROW(app->controller().send("?12\n\r"), NetworkError);
  }
  EXPECT_LT(longest.count(), 0.05 * kSlower) << "a press waited for the device";
  // The presses' own checks, thousands a frame, make a frame long; nothing else does.
  if (!presses) {
    EXPECT_LT(longestFrame.count(), 0.05 * kSlower) << "a frame waited for the device";
  }

  if (row.fault == Fault::CloseAndReturn) {
    // The first try (after 1 s) is refused; the device is back before the second (2 s later).
    ASSERT_TRUE(until("connecting", 1.5s));
    ASSERT_TRUE(until("reconnecting", 1.5s));
    device.returns();
    const auto back = until("up", 3s);
    ASSERT_TRUE(back) << "shows " << state();
    EXPECT_LE(back->count(), 2.0 + 1.0);
    EXPECT_EQ(device.accepted(), accepted + 1);
    const auto lines = device.latestLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "?12");
    EXPECT_EQ(app->text("mobileIP1"), address());
    EXPECT_TRUE(app->logged("Connect !"));
    std::printf("back up %.3f s after the device returned\n", back->count());
  }
  if (row.fault == Fault::CloseNoRetry) {
    device.returns();
    until("up", 3s);
    EXPECT_EQ(device.accepted(), accepted) << "a link was tried again with auto_reconnect 0";
    EXPECT_EQ(state(), "lost");
  }
  app.reset();
}

INSTANTIATE_TEST_SUITE_P(Transitions, LinkStateTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr

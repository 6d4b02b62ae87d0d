// Hostile devices on loopback against the whole app on real sockets and the real clock, one row
// per fault. Each row checks that the app does not crash, that no main-thread call outlasts the
// probe and connect timeouts, that memory stays bounded whatever the device sends, that no
// descriptor or thread is left once the app and the device are gone, and that no failure is
// taken for success: no link is counted that is not there, no status is applied that never
// came, and no command is sent on a decision without an answer.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/asio_network.hpp"
#include "platform/store.hpp"
#include "protocol/line_framer.hpp"
#include "support/heap_in_use.hpp"
#include "support/hostile_behaviours.hpp"
#include "support/hostile_device.hpp"
#include "support/nothing_left.hpp"
#include "support/test_app.hpp"
#include "support/vanishing_device.hpp"

namespace zr {
namespace {

using namespace std::chrono_literals;
using testing::HostileDevice;
using Listening = HostileDevice::Listening;
using Seconds = std::chrono::duration<double>;

// Probe (1.1 s) and connect deadline (1 s), with room for a loaded machine.
constexpr Seconds kLongestLoad{3.6};
// A frame waits on nothing; this only allows for a loaded machine.
constexpr Seconds kLongestFrame{1.0};
// Whatever a device sends, the app holds no more than this on top of what it held before.
constexpr std::size_t kHeapGrowth = 32 << 20;
constexpr const char* kPhone = "127.0.70.200";

// What the app should make of the device once its main screen has started.
enum class Linked {
  No,       // nothing counts as linked
  Yes,      // linked, and still linked at the end
  Lost,     // linked, then the device ended the link: sends fail
  Unknown,  // comes and goes
};

struct Row {
  // The hostile device's kind.
  const char* name;
  Linked linked;
  // A status line reaches the status cache.
  bool status;
  // Status lines keep coming, so a power press finds one after its query and acts on it.
  bool answersPower;
  const testing::HostileKind& device() const { return testing::hostileKind(name); }
  // Runs in a network namespace of its own, where packet rules touch nothing else.
  bool privateNetwork = false;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const std::vector<Row> kRows = {
    {"CloseAtAccept", Linked::Lost, false, false},
    {"CloseMidLine", Linked::Lost, true, false},
    {"Garbage", Linked::Yes, false, false},
    {"BinaryAndNul", Linked::Yes, false, false},
    {"EndlessLine", Linked::Yes, false, false},
    {"OneByteASecond", Linked::Yes, false, false},
    {"StatusLineOf10000Characters", Linked::Yes, true, false},
    {"Flood", Linked::Yes, true, true},
    {"Silent", Linked::Yes, false, false},
    {"Refused", Linked::No, false, false},
    {"AcceptQueueFull", Linked::No, false, false},
    {"Flapping", Linked::Unknown, false, false},
    {"Vanishing", Linked::Lost, true, false, true},
    // What a few presses send still fits in the buffers between the two ends, so the link
    // stays; the link state test fills them.
    {"StopsReading", Linked::Yes, true, false},
};

class FaultMatrix : public ::testing::TestWithParam<Row> {
 protected:
  std::string address() const { return "127.0.70." + std::to_string(1 + index()); }
  std::size_t index() const {
    for (std::size_t i = 0; i < kRows.size(); ++i)
      if (std::string(kRows[i].name) == GetParam().name) return i;
    return kRows.size();
  }

  // Runs `call` on the main thread and keeps the longest it took.
  template <class F>
  void timed(Seconds& longest, F&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    longest = std::max<Seconds>(longest, std::chrono::steady_clock::now() - start);
  }
  void frames(testing::TestApp& app, Seconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
      clock.sleep(testing::TestApp::kFrame);
      timed(longestFrame, [&] { app.host.step(); });
    }
  }
  control_v1& c(testing::TestApp& app) { return app.controller(); }

  RealClock clock;
  Seconds longestLoad{0};
  Seconds longestFrame{0};
};

TEST_P(FaultMatrix, NoCrashNoHangBoundedNothingLeftNoFailureTakenForSuccess) {
  const Row& row = GetParam();
  if (row.privateNetwork) {
    if (const std::string why = testing::enterPrivateNetwork(); !why.empty())
      GTEST_SKIP() << row.name << " " << why;
  }
  const testing::Held held = testing::heldBefore();
  const std::size_t heapBefore = testing::heapInUse();

  const testing::HostileKind& kind = row.device();
  auto device = std::make_unique<HostileDevice>(address(), kind.listening, kind.behaviour);
  auto network = std::make_unique<AsioNetwork>();
  network->setOwnAddresses({{"127.0.0.1", true}, {kPhone, true}});
  MemoryStore store;
  store.write("IP_CK", address());
  // The app as described: a lost link is not tried again.
  store.write("auto_reconnect", "0");
  auto app = std::make_unique<testing::TestApp>(clock, *network, store);

  timed(longestLoad, [&] { app->load(); });
  switch (row.linked) {
    case Linked::No:
      EXPECT_FALSE(c(*app).Tcp_ck.get());
      EXPECT_FALSE(c(*app).isConnect.get());
      break;
    case Linked::Yes:
    case Linked::Lost:
      EXPECT_TRUE(c(*app).Tcp_ck.get());
      break;
    case Linked::Unknown:
      break;
  }

  // A zone, then its power: the press decides only on a status line that answers its query.
  app->host.call("b3_button");
  frames(*app, 0.3s);
  app->host.call("POWER_BUTTON");
  frames(*app, kind.run);
  if (kind.listening == Listening::Flapping) {
    // The device comes and goes while the main screen is loaded again and again.
    for (int cycle = 0; cycle < 3; ++cycle) {
      app->host.pause(true);
      app->host.pause(false);
      frames(*app, 1.4s);
    }
  }

  control_v1& controller = c(*app);
  const bool linkedAtEnd = controller.isConnect.get();
  if (row.linked == Linked::Yes) {
    EXPECT_TRUE(linkedAtEnd);
  } else if (row.linked != Linked::Unknown) {
    EXPECT_FALSE(linkedAtEnd);
  }
  if (!linkedAtEnd) {
    EXPECT_THROW(controller.send("?11\n\r"), NetworkError);
  }
  if (kind.listening != Listening::Flapping) {
    // "00" is where it starts.
    EXPECT_EQ(controller.read_Connection.get(), row.status ? "#" : "00");
  }
  const std::string received = device->received();
  if (kind.listening != Listening::Flapping) {
    EXPECT_EQ(received.find("PR0") != std::string::npos, row.answersPower)
        << received.substr(0, 200);
  }
  if (std::string(row.name) == "StatusLineOf10000Characters") {
    // Cut at the line cap, the rest dropped, and logged cut again with a marker.
    EXPECT_EQ(controller.readData_rx.get().value_or("").size(),
              protocol::LineFramer::kDefaultMaxLine);
    EXPECT_EQ(controller.read_power.get(), "1");
    EXPECT_EQ(controller.read_CH.get(), "03");
    EXPECT_TRUE(app->logged("readData_rx:" + testing::kHostileStatus +
                            std::string(1024 - 12 - testing::kHostileStatus.size(), '9') +
                            " [cut, 4108 bytes in all]"));
  }

  EXPECT_LT(longestLoad.count(), kLongestLoad.count());
  // Where the main screen is loaded again, a frame holds a scene start.
  EXPECT_LT(longestFrame.count(),
            kind.listening == Listening::Flapping ? kLongestLoad.count() : kLongestFrame.count());
  const auto kept = app->log.take();
  const std::size_t keptBytes =
      std::accumulate(kept.begin(), kept.end(), std::size_t{0},
                      [](std::size_t sum, const std::string& line) { return sum + line.size(); });
  EXPECT_LE(keptBytes, DebugLog::kKeptBytes);
  const std::size_t heapDuring = testing::heapInUse();
  EXPECT_LT(heapDuring, heapBefore + kHeapGrowth)
      << "the device sent " << device->sent() << " bytes";

  const std::size_t sent = device->sent();
  app.reset();
  network.reset();
  device.reset();
  EXPECT_TRUE(testing::nothingLeftSince(held));
  std::printf("%s: load %.2f s, longest frame %.3f s, device sent %zu bytes, heap +%zu KB\n",
              row.name, longestLoad.count(), longestFrame.count(), sent,
              (heapDuring > heapBefore ? heapDuring - heapBefore : 0) / 1024);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr

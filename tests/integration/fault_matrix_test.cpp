// Hostile devices on loopback against the whole app on real sockets and the real clock, one row
// per fault. Each row checks that the app does not crash, that no main-thread call outlasts the
// probe and connect timeouts, that memory stays bounded whatever the device sends, that no
// descriptor or thread is left once the app and the device are gone, and that no failure is
// taken for success: no link is counted that is not there, no status is applied that never
// came, and no command is sent on a decision without an answer.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "platform/asio_network.hpp"
#include "platform/store.hpp"
#include "protocol/line_framer.hpp"
#include "sim/amp_model.hpp"
#include "support/descriptors.hpp"
#include "support/eventually.hpp"
#include "support/hostile_device.hpp"
#include "support/test_app.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zr {
namespace {

using namespace std::chrono_literals;
using testing::HostileDevice;
using Connection = HostileDevice::Connection;
using Listening = HostileDevice::Listening;
using Seconds = std::chrono::duration<double>;

// Probe (1.1 s) and connect deadline (1 s), with room for a loaded machine.
constexpr Seconds kLongestLoad{3.6};
// A frame waits on nothing; this only allows for a loaded machine.
constexpr Seconds kLongestFrame{1.0};
// Whatever a device sends, the app holds no more than this on top of what it held before.
constexpr std::size_t kHeapGrowth = 32 << 20;
constexpr const char* kPhone = "127.0.70.200";
const std::string kStatus = "#>11000100002507071003";

// Live heap bytes: the sanitizers count their own; glibc's arena otherwise.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// What the app should make of the device once its main screen has started.
enum class Linked {
  No,       // nothing counts as linked
  Yes,      // linked, and still linked at the end
  Lost,     // linked, then the device ended the link: sends fail
  Unknown,  // comes and goes
};

struct Row {
  const char* name;
  Listening listening;
  HostileDevice::Behaviour behaviour;
  Linked linked;
  // A status line reaches the status cache.
  bool status;
  // Status lines keep coming, so a power press finds one after its query and acts on it.
  bool answersPower;
  Seconds run{1.5};
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Until stopped: the app's lines taken, and `every` sent every `period`.
void repeat(Connection& link, const std::string& every, std::chrono::milliseconds period) {
  while (link.send(every) && link.receiveFor(period)) {
  }
}

// Answers zone queries as an amplifier would, until stopped or the app closes the link.
void amplifier(Connection& link) {
  sim::AmpChain chain;
  while (link.receiveFor(20ms)) {
    for (const auto& line : link.lines())
      if (const auto answer = chain.apply(line); answer && !link.send(*answer + "\r\n")) return;
  }
}

std::string binaryChunk() {
  std::string bytes("\0\xff\xfe\x80\xc3\x28\x1b[2J\0#\0>", 13);
  bytes += "\r\n";
  bytes += std::string("\x00\x01\x7f\xed\xa0\x80", 6);
  bytes += '\n';
  return bytes;
}

const std::vector<Row> kRows = {
    {"CloseAtAccept", Listening::Normal, [](Connection&) {}, Linked::Lost, false, false},
    {"CloseMidLine", Listening::Normal,
     [](Connection& link) {
       link.receiveFor(100ms);
       link.send("#>1100010");
     },
     Linked::Lost, true, false},
    {"Garbage", Listening::Normal,
     [](Connection& link) { repeat(link, "OK ~!@$%^&*() not a status\r\n>#1100\r\n", 10ms); },
     Linked::Yes, false, false},
    {"BinaryAndNul", Listening::Normal, [](Connection& link) { repeat(link, binaryChunk(), 10ms); },
     Linked::Yes, false, false},
    {"EndlessLine", Listening::Normal,
     [](Connection& link) {
       const std::string chunk(64 * 1024, 'A');
       while (link.send(chunk)) {
       }
     },
     Linked::Yes, false, false},
    {"OneByteASecond", Listening::Normal,
     [](Connection& link) {
       for (std::size_t i = 0; i < kStatus.size() && link.send(kStatus.substr(i, 1)); ++i)
         link.receiveFor(1000ms);
     },
     Linked::Yes, false, false, Seconds{3.0}},
    {"StatusLineOf10000Characters", Listening::Normal,
     [](Connection& link) {
       link.send(kStatus + std::string(10000 - kStatus.size(), '9') + "\r\n");
       link.receiveFor(1h);
     },
     Linked::Yes, true, false},
    {"Flood", Listening::Normal,
     [](Connection& link) {
       std::string batch;
       while (batch.size() < 64 * 1024) batch += kStatus + "\r\n";
       repeat(link, batch, 0ms);
     },
     Linked::Yes, true, true},
    {"Silent", Listening::Normal, [](Connection& link) { link.receiveFor(1h); }, Linked::Yes, false,
     false},
    {"Refused", Listening::None, nullptr, Linked::No, false, false},
    {"AcceptQueueFull", Listening::FullQueue, nullptr, Linked::No, false, false},
    {"Flapping", Listening::Flapping,
     [](Connection& link) {
       link.receiveFor(150ms);
       amplifier(link);
     },
     Linked::Unknown, false, false, Seconds{4.0}},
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
  // A sanitizer's runtime starts a thread of its own with the first thread of the program.
  std::thread([] {}).join();
  const long descriptorsBefore = testing::openDescriptors();
  const long threadsBefore = testing::runningThreads();
  const std::size_t heapBefore = heapInUse();

  auto device = std::make_unique<HostileDevice>(address(), row.listening, row.behaviour);
  auto network = std::make_unique<AsioNetwork>();
  network->setOwnAddresses({{"127.0.0.1", true}, {kPhone, true}});
  MemoryStore store;
  store.write("IP_CK", address());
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
  frames(*app, row.run);
  if (row.listening == Listening::Flapping) {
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
  if (row.listening != Listening::Flapping) {
    // "00" is where it starts.
    EXPECT_EQ(controller.read_Connection.get(), row.status ? "#" : "00");
  }
  const std::string received = device->received();
  if (row.listening != Listening::Flapping) {
    EXPECT_EQ(received.find("PR0") != std::string::npos, row.answersPower)
        << received.substr(0, 200);
  }
  if (std::string(row.name) == "StatusLineOf10000Characters") {
    // Cut at the line cap, the rest dropped, and logged cut again with a marker.
    EXPECT_EQ(controller.readData_rx.get().value_or("").size(),
              protocol::LineFramer::kDefaultMaxLine);
    EXPECT_EQ(controller.read_power.get(), "1");
    EXPECT_EQ(controller.read_CH.get(), "03");
    EXPECT_TRUE(app->logged("readData_rx:" + kStatus +
                            std::string(1024 - 12 - kStatus.size(), '9') +
                            " [cut, 4108 bytes in all]"));
  }

  EXPECT_LT(longestLoad.count(), kLongestLoad.count());
  // Where the main screen is loaded again, a frame holds a scene start.
  EXPECT_LT(longestFrame.count(),
            row.listening == Listening::Flapping ? kLongestLoad.count() : kLongestFrame.count());
  const auto kept = app->log.take();
  const std::size_t keptBytes =
      std::accumulate(kept.begin(), kept.end(), std::size_t{0},
                      [](std::size_t sum, const std::string& line) { return sum + line.size(); });
  EXPECT_LE(keptBytes, DebugLog::kKeptBytes);
  const std::size_t heapDuring = heapInUse();
  EXPECT_LT(heapDuring, heapBefore + kHeapGrowth)
      << "the device sent " << device->sent() << " bytes";

  const std::size_t sent = device->sent();
  app.reset();
  network.reset();
  device.reset();
  testing::eventually([&] {
    return testing::openDescriptors() == descriptorsBefore &&
           testing::runningThreads() == threadsBefore;
  });
  EXPECT_EQ(testing::openDescriptors(), descriptorsBefore);
  EXPECT_EQ(testing::runningThreads(), threadsBefore);
  std::printf("%s: load %.2f s, longest frame %.3f s, device sent %zu bytes, heap +%zu KB\n",
              row.name, longestLoad.count(), longestFrame.count(), sent,
              (heapDuring > heapBefore ? heapDuring - heapBefore : 0) / 1024);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr

#include "discovery/quick_scan.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/asio_network.hpp"
#include "sim/amp_server.hpp"
#include "support/connect_to.hpp"
#include "support/descriptors.hpp"
#include "support/eventually.hpp"
#include "support/hostile_device.hpp"
#include "support/recording_amplifiers.hpp"
#include "support/silent_hosts.hpp"
#include "support/subnet.hpp"

namespace zr {
namespace {

using namespace std::chrono_literals;
using testing::connectTo;
using testing::eventually;
using testing::HostileDevice;
using testing::recordingAmplifiers;

// The /24 these tests have to themselves.
const testing::Subnet kSubnet{"127.0.117"};
std::string host(int n) { return kSubnet.host(n); }

const std::string kQuery = "?11\n\r\n";

QuickScan::Options options(int inFlight = QuickScan::kHosts) {
  QuickScan::Options o;
  o.query = kQuery;
  o.inFlight = inFlight;
  return o;
}

// Devices at 2, 9, 10, 100, 200 and 254; a host whose SYNs go unanswered at 5 (its one queue
// place taken, as an absent host on a LAN); one that accepts and never answers at 7; one that
// answers a line that is no status line at 8.
class QuickScanListing : public ::testing::TestWithParam<int> {
 protected:
  inline static const std::vector<int> kDevices{2, 9, 10, 100, 200, 254};

  void SetUp() override {
    devices_ = std::make_unique<sim::AmpServerThread>(recordingAmplifiers(kSubnet.hosts(kDevices)));
    mute_ = std::make_unique<sim::AmpServerThread>(recordingAmplifiers({host(7)}, true));
    chatty_ = std::make_unique<HostileDevice>(host(8), HostileDevice::Listening::Normal,
                                              [](HostileDevice::Connection& link) {
                                                link.receiveFor(50ms);
                                                link.send("hello\r\n");
                                                while (link.receiveFor(50ms)) {
                                                }
                                              });
    silent_ =
        std::make_unique<HostileDevice>(host(5), HostileDevice::Listening::FullQueue, nullptr);
    filler_ = connectTo(host(5));
    ASSERT_GE(filler_, 0);
  }
  void TearDown() override {
    if (filler_ >= 0) ::close(filler_);
  }

  AsioNetwork network_;
  std::unique_ptr<sim::AmpServerThread> devices_;
  std::unique_ptr<sim::AmpServerThread> mute_;
  std::unique_ptr<HostileDevice> chatty_;
  std::unique_ptr<HostileDevice> silent_;
  int filler_ = -1;
};

TEST_P(QuickScanListing, ListsExactlyTheDevicesInOrderAndLeavesNothing) {
  const long descriptors = testing::openDescriptors();
  const long threads = testing::runningThreads();
  std::atomic<int> calls = 0;
  QuickScan::Report report;
  {
    QuickScan scan(network_, host(1), options(GetParam()), [&] { ++calls; });
    ASSERT_TRUE(eventually([&] { return scan.report().finished; }));
    report = scan.report();
    EXPECT_EQ(scan.address(254), host(254));
  }
  EXPECT_EQ(report.devices, kDevices);
  EXPECT_EQ(report.hostsDone, 254);
  EXPECT_FALSE(report.cancelled);
  // One call per host, one at the end.
  EXPECT_EQ(calls, 255);

  // One query each, to every host that took the connect.
  for (int n : kDevices)
    EXPECT_EQ(devices_->server().received(host(n)), std::vector<std::string>{"?11"}) << n;
  EXPECT_EQ(mute_->server().received(host(7)), std::vector<std::string>{"?11"});
  EXPECT_TRUE(eventually([&] { return chatty_->received() == kQuery; })) << chatty_->received();

  // The devices close their ends of the scan's links, and end their link threads, soon after
  // the scan has closed its own; the chatty one keeps its end until it stops.
  EXPECT_TRUE(eventually([&] { return testing::openDescriptors() == descriptors + 1; }))
      << testing::openDescriptors() - descriptors;
  EXPECT_TRUE(eventually([&] { return testing::runningThreads() == threads; }));
}

INSTANTIATE_TEST_SUITE_P(InFlight, QuickScanListing, ::testing::Values(1, 4, QuickScan::kHosts),
                         [](const auto& info) { return "Up" + std::to_string(info.param); });

// Hosts 100 to 253 accept and never answer, each holding its place until the answer deadline;
// a device waits at 254, past them.
TEST(QuickScanCancel, StopsEveryProbeAtOnce) {
  const auto silent = testing::silentHosts(AMP_SIM_PATH, kSubnet, 100, 253);
  sim::AmpServerThread last(recordingAmplifiers({host(254)}));
  AsioNetwork network;

  const long descriptors = testing::openDescriptors();
  const long threads = testing::runningThreads();
  constexpr int kInFlight = 128;
  std::atomic<long> most = 0;
  // Counting opens a descriptor of its own: the scan's count and the test's never overlap.
  std::mutex counting;
  const auto openNow = [&] {
    std::lock_guard lock(counting);
    return testing::openDescriptors();
  };
  auto scan = std::make_unique<QuickScan>(network, host(1), options(kInFlight), [&] {
    const long open = openNow();
    if (open > most) most = open;
  });
  // Hosts 1 to 99 refuse at once; the silent ones then fill every place.
  ASSERT_TRUE(eventually([&] { return scan->report().hostsDone >= 99; }));
  ASSERT_FALSE(scan->report().finished);
  scan->cancel();
  ASSERT_TRUE(eventually([&] { return scan->report().finished; }, 1s));
  const QuickScan::Report report = scan->report();
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(report.hostsDone, 99);
  EXPECT_TRUE(report.devices.empty());
  // The probes in flight are closed already, only the reactor's own three descriptors remain
  // until the scan is destroyed, and no probe begins.
  EXPECT_LE(openNow(), descriptors + 3);
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(scan->report().hostsDone, 99);
  EXPECT_TRUE(last.server().received(host(254)).empty());
  scan.reset();
  EXPECT_EQ(testing::openDescriptors(), descriptors);
  EXPECT_EQ(testing::runningThreads(), threads);
  // Many connects were in flight at once, never more than allowed: the scan's thread adds its
  // reactor's three descriptors.
  EXPECT_GT(most - descriptors, kInFlight / 2);
  EXPECT_LE(most - descriptors, kInFlight + 3);
}

// Room for a few dozen descriptors, against one per host in flight; with `hard` the hard limit is
// as low, so the soft one cannot be raised. What the scan found and whether the limit rose.
std::string scanUnderALowLimit(bool hard) {
  sim::AmpServerThread devices(recordingAmplifiers({host(2), host(254)}));
  const long open = testing::openDescriptors();
  rlimit low{};
  if (::getrlimit(RLIMIT_NOFILE, &low) != 0) return "no limit to read";
  low.rlim_cur = static_cast<rlim_t>(open + 32);
  if (hard) low.rlim_max = low.rlim_cur;
  if (::setrlimit(RLIMIT_NOFILE, &low) != 0) return "no limit to set";
  AsioNetwork network;
  QuickScan scan(network, host(1), options(), [] {});
  if (!eventually([&] { return scan.report().finished; })) return "not finished";
  std::string found = "devices";
  for (int n : scan.report().devices) found += " " + std::to_string(n);
  rlimit during{};
  ::getrlimit(RLIMIT_NOFILE, &during);
  const bool raised = during.rlim_cur >= static_cast<rlim_t>(open + QuickScan::kHosts);
  return found + ", " + std::to_string(scan.report().hostsDone) + " hosts, " +
         (raised ? "raised" : "not raised");
}

struct DescriptorLimit {
  std::string name;
  bool hard;
  std::string outcome;
};

class QuickScanDescriptors : public ::testing::TestWithParam<DescriptorLimit> {};

// The scan raises the soft limit and keeps every host in flight, or, held by the hard limit,
// takes fewer at a time; either way it misses no device. In a child process of its own: a hard
// limit once lowered stays lowered.
TEST_P(QuickScanDescriptors, MissesNoDeviceUnderALowLimit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string outcome = scanUnderALowLimit(GetParam().hard);
        std::fprintf(stderr, "%s\n", outcome.c_str());
        std::fflush(stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, QuickScanDescriptors,
    ::testing::Values(DescriptorLimit{"Soft", false, "^devices 2 254, 254 hosts, raised\n$"},
                      DescriptorLimit{"Hard", true, "^devices 2 254, 254 hosts, not raised\n$"}),
    [](const auto& info) { return info.param.name; });

struct Refusal {
  std::string name;
  std::string address;
  bool guard;  // refused by the loopback guard, not as text
};

class QuickScanRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(QuickScanRefusal, OpensNothing) {
  // The guard is what keeps these tests off every other network.
  ASSERT_EQ(::setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1), 0);
  AsioNetwork network;
  const long descriptors = testing::openDescriptors();
  const long threads = testing::runningThreads();
  const auto make = [&] { QuickScan scan(network, GetParam().address, options(), [] {}); };
  if (GetParam().guard)
    EXPECT_THROW(make(), NetworkError);
  else
    EXPECT_THROW(make(), std::invalid_argument);
  EXPECT_EQ(testing::openDescriptors(), descriptors);
  EXPECT_EQ(testing::runningThreads(), threads);
}

INSTANTIATE_TEST_SUITE_P(Addresses, QuickScanRefusal,
                         ::testing::Values(Refusal{"OtherNetwork", "192.0.2.7", true},
                                           Refusal{"Empty", "", false},
                                           Refusal{"ThreeParts", "127.0.117", false},
                                           Refusal{"PartTooBig", "127.0.117.300", false},
                                           Refusal{"Name", "localhost", false},
                                           Refusal{"IPv6", "::1", false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zr

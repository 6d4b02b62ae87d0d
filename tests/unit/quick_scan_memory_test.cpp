// The quick scan over the in-memory network, whose dialer's time moves only when nothing else can
// happen: every host's fate, to the dial, is the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "discovery/quick_scan.hpp"
#include "support/eventually.hpp"
#include "support/memory_network.hpp"
#include "support/subnet.hpp"

namespace zr {
namespace {

using namespace std::chrono_literals;
using Behaviour = MemoryNetwork::Behaviour;

const testing::Subnet kSubnet{"127.0.20"};
const std::string kQuery = "?11\n\r\n";

struct Host {
  int number;
  Behaviour behaviour;
  std::chrono::milliseconds answerDelay;
  bool device;
  int dials;
};

// Every other host answers nothing at all: it is dialed twice.
const std::vector<Host> kHosts{
    {1, Behaviour::Amplifier, 0ms, true, 1},
    {2, Behaviour::Amplifier, 0ms, true, 1},
    {3, Behaviour::Refusing, 0ms, false, 1},
    // Takes the connect and never reads or answers.
    {5, Behaviour::FullBacklog, 0ms, false, 1},
    {7, Behaviour::Silent, 0ms, false, 1},
    // As late as a device may be, and later than that.
    {9, Behaviour::Amplifier, 200ms, true, 1},
    {10, Behaviour::Amplifier, 400ms, false, 1},
    // Its first SYN lost, and its answer late too.
    {100, Behaviour::FirstConnectLost, 200ms, true, 2},
    {254, Behaviour::Amplifier, 0ms, true, 1},
};

class QuickScanMemory : public ::testing::TestWithParam<int> {};

TEST_P(QuickScanMemory, FindsEveryDeviceAndDialsEachHostAsItAnswered) {
  const int inFlight = GetParam();
  MemoryNetwork network;
  std::vector<int> devices;
  for (const Host& host : kHosts) {
    network.setDevice(kSubnet.host(host.number), host.behaviour);
    network.setAnswerDelay(kSubnet.host(host.number), host.answerDelay);
    if (host.device) devices.push_back(host.number);
  }
  QuickScan::Options options;
  options.query = kQuery;
  options.inFlight = inFlight;

  std::atomic<int> calls = 0;
  std::atomic<int> peak = 0;
  QuickScan::Report report;
  {
    QuickScan scan(network, kSubnet.host(37), options, [&] {
      ++calls;
      peak = std::max(peak.load(), network.openDials());
    });
    ASSERT_TRUE(testing::eventually([&] { return scan.report().finished; }));
    report = scan.report();
    EXPECT_EQ(scan.address(254), kSubnet.host(254));
  }
  EXPECT_EQ(report.devices, devices);
  EXPECT_EQ(report.hostsDone, QuickScan::kHosts);
  EXPECT_FALSE(report.cancelled);
  // One call per host, one at the end.
  EXPECT_EQ(calls, QuickScan::kHosts + 1);

  std::map<std::string, int> dials;
  for (const std::string& target : network.dials()) ++dials[target];
  for (int n = QuickScan::kFirstHost; n <= QuickScan::kLastHost; ++n) {
    const auto listed = std::find_if(kHosts.begin(), kHosts.end(),
                                     [&](const Host& host) { return host.number == n; });
    const bool connects = listed != kHosts.end() && listed->behaviour != Behaviour::Refusing;
    EXPECT_EQ(dials[kSubnet.host(n) + ":8080"], listed == kHosts.end() ? 2 : listed->dials) << n;
    // One query to every host that took a connect, and nothing to the others.
    EXPECT_EQ(network.wire(kSubnet.host(n)), connects ? kQuery : "") << n;
  }
  EXPECT_EQ(dials.size(), static_cast<std::size_t>(QuickScan::kHosts));

  // Seen after each host, once its place is refilled while hosts are left.
  EXPECT_LE(peak, inFlight);
  EXPECT_GE(peak, std::min(inFlight, QuickScan::kHosts - 1));
  EXPECT_EQ(network.openDials(), 0);
  EXPECT_EQ(network.openLinks(), 0);
}

INSTANTIATE_TEST_SUITE_P(InFlight, QuickScanMemory, ::testing::Values(1, 4, QuickScan::kHosts),
                         [](const auto& info) { return "Up" + std::to_string(info.param); });

}  // namespace
}  // namespace zr

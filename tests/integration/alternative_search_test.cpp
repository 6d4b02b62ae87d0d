#include <gtest/gtest.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "integration/subnet_app.hpp"
#include "support/eventually.hpp"

namespace zr {
namespace {

using asio::ip::tcp;
using testing::host;
using testing::hosts;

// A host whose accept queue is full: a connect to it stays pending, as to an absent host on a LAN.
class StuckHost {
 public:
  explicit StuckHost(const std::string& address) : acceptor_(io_) {
    const tcp::endpoint endpoint(asio::ip::make_address(address), control_v1::kDevicePort);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(0);
    for (int queued = 0; queued < 8; ++queued) {
      auto probe = network_.newProbeSocket();
      probe->beginConnect(address, control_v1::kDevicePort);
      if (!testing::eventually([&] { return probe->completed(); },
                               std::chrono::milliseconds(500))) {
        probe->close();
        return;
      }
      filling_.push_back(probe);
    }
    throw std::runtime_error("the accept queue of " + address + " never filled");
  }

 private:
  asio::io_context io_;
  tcp::acceptor acceptor_;
  AsioNetwork network_;
  std::vector<std::shared_ptr<ProbeSocket>> filling_;
};

class AlternativeSearchTest : public testing::SubnetAppTest {
 protected:
  // Frames until the routine ends; how many ran while it was at work.
  int framesWhileRunning() {
    int frames = 0;
    const double end = clock.now() + 30;
    while (c().alternativeSearchRunning() && clock.now() < end) {
      app().frames(1);
      ++frames;
    }
    return frames;
  }
  // Log lines since `from` lines were written.
  long count(const std::string& line, std::size_t from = 0) {
    const auto& lines = app().logLines();
    return std::count(lines.begin() + from, lines.end(), line);
  }
  void expectInOrder(const std::vector<std::string>& wanted) {
    const auto& lines = app().logLines();
    auto at = lines.begin();
    for (const std::string& line : wanted) {
      at = std::find(at, lines.end(), line);
      ASSERT_NE(at, lines.end()) << "missing, in order: " << line;
    }
  }
};

TEST_F(AlternativeSearchTest, AfterAFullScanItProbesOnAndEndsTheAppAtTheFirstHostThatAccepts) {
  load();
  call("自動連線");
  ASSERT_TRUE(until([&] { return !searching(); }));
  ASSERT_EQ(c().AATCP.get(), host(255));
  ASSERT_EQ(c().IP變數.get(), 0);
  const auto searchProbes = network.probes().size();
  const auto searchLines = app().logLines().size();

  StuckHost first(host(1));
  StuckHost second(host(2));
  sim::AmpServer& device = devicesAt({3});
  ASSERT_EQ(call("AutoIP1"), std::nullopt);
  ASSERT_TRUE(c().alternativeSearchRunning());
  // Two probes of a second each: a routine that held the main thread would leave no frames.
  EXPECT_GT(framesWhileRunning(), 60);

  const auto probes = network.probes();
  EXPECT_EQ(std::vector<std::string>(probes.begin() + searchProbes, probes.end()),
            hosts({255, 1, 2, 3}));
  EXPECT_EQ(network.connects(), hosts({3}));
  expectInOrder({"還在執行緒", "連線失敗重新進入尋找IP IP變數 = " + host(255), "還在執行緒",
                 "連線失敗重新進入尋找IP IP變數 = " + host(1), "還在執行緒",
                 "連線失敗重新進入尋找IP IP變數 = " + host(2), "還在執行緒", host(0),
                 "執行成功 關閉連線!", " AATCP= " + host(3), "準備關閉程式"});
  // Each of the three nested calls returns to its caller, which logs.
  EXPECT_EQ(count(" AATCP= " + host(3), searchLines), 3);
  EXPECT_EQ(store().read("IP_CK", ""), host(3));
  EXPECT_EQ(savedOnDisk("IP_CK"), host(3));
  EXPECT_TRUE(app().host.quitRequested());
  EXPECT_TRUE(c().isConnect.get());
  EXPECT_FALSE(c().Tcp_ck.get());
  // No zone query: the first host that accepts is taken as it is.
  EXPECT_TRUE(device.received(host(3)).empty());
}

TEST_F(AlternativeSearchTest, BeforeAnySearchItProbesBareNumbersThatNeverReachASocket) {
  load();
  ASSERT_EQ(call("AutoIP1"), std::nullopt);
  framesWhileRunning();
  ASSERT_FALSE(c().alternativeSearchRunning());
  EXPECT_EQ(network.probes(), hosts({2}));  // scene start's
  EXPECT_EQ(count("連線失敗重新進入尋找IP IP變數 = "), 1);
  EXPECT_EQ(count("連線失敗重新進入尋找IP IP變數 = 1"), 1);
  EXPECT_EQ(count("連線失敗重新進入尋找IP IP變數 = 255"), 1);
  EXPECT_EQ(count("找不到"), 1);
  // 255 nested calls, each returning to a caller that logs.
  EXPECT_EQ(count(" AATCP= 255"), 255);
  EXPECT_FALSE(app().host.quitRequested());
  EXPECT_FALSE(c().Tcp_ck.get());
  EXPECT_FALSE(c().自動連線操作開關.get());
}

TEST_F(AlternativeSearchTest, WhileLinkedItOnlyShowsTheRememberedAddress) {
  devicesAt({3});
  store().write("IP_CK", host(3));
  store().write("ATIP", host(30));
  store().save();
  load();
  ASSERT_TRUE(c().Tcp_ck.get());
  ASSERT_EQ(call("AutoIP1"), std::nullopt);
  EXPECT_FALSE(c().alternativeSearchRunning());
  EXPECT_EQ(text("mobileIP1"), host(30));
  EXPECT_EQ(network.probes(), hosts({3}));
}

}  // namespace
}  // namespace zr

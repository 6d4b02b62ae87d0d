#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "integration/subnet_app.hpp"
#include "support/descriptors.hpp"
#include "support/eventually.hpp"

namespace zr {
namespace {

using testing::host;
using testing::hosts;

struct SearchCase {
  std::string name;
  std::vector<int> devices;
  std::vector<int> silent;
  // The slot labels and what "ATIP_1" to "ATIP_3" hold after the search.
  std::array<std::string, 3> slots;
  std::array<std::string, 3> stored;
  // The scan probes hosts 0 to this one, each once, in order.
  int lastProbed;
  // Hosts that took the probe and were linked to for a look.
  std::vector<int> examined;
};

const SearchCase kSearches[] = {
    {"ThreeOfFourDevicesAndASilentHostSkipped",
     {10, 20, 30, 40},
     {5},
     {host(10), host(20), host(30)},
     {host(10), host(20), host(30)},
     30,
     {5, 10, 20, 30}},
    {"OneDeviceFillsSlotOneOnly",
     {20},
     {},
     {host(20), "", ""},
     {host(20), "older 2", "older 3"},
     255,
     {20}},
    {"NoDevice", {}, {}, {"", "", ""}, {"older 1", "older 2", "older 3"}, 255, {}},
};

class SearchTest : public testing::SubnetAppTest, public ::testing::WithParamInterface<SearchCase> {
 protected:
  void SetUp() override {
    for (int slot = 1; slot <= 3; ++slot)
      store().write("ATIP_" + std::to_string(slot), "older " + std::to_string(slot));
    store().save();
    if (!GetParam().devices.empty()) devicesAt(GetParam().devices);
    if (!GetParam().silent.empty()) devicesAt(GetParam().silent, true);
    load();
    // Scene start's unit refresh writes its two zone queries on whatever link is up when it
    // runs: run it here, before the search, so it cannot land on a host the search looks at.
    ASSERT_TRUE(until([&] { return !app().host.pending("partymode_ckck3f_play"); }));
  }
};

TEST_P(SearchTest, FillsTheSlotsAndEndsUnlinked) {
  const SearchCase& expected = GetParam();
  // Every case probes host 3 before any device: held there, a frame surely sees the search run,
  // however fast refused hosts go by.
  network.hold(testing::RecordingNetwork::Step::Probe, host(3));
  ASSERT_EQ(call("自動連線"), std::nullopt);
  EXPECT_FALSE(c().自動連線連線按鈕.interactable());
  EXPECT_FALSE(c().手動連線輸入視窗.interactable());
  EXPECT_TRUE(c().齒輪開始動畫.shown());
  EXPECT_FALSE(c().齒輪停止動畫.shown());
  for (const char* label : {"toggle_button_IP1_Text", "toggle_button_IP1_ck_Text"})
    EXPECT_EQ(text(label), "") << label;
  ASSERT_TRUE(until([&] { return network.holding(); }));
  app().frames(1);
  EXPECT_EQ(text("載入中的IP顯示"), "Loading IP: " + host(3));
  network.release();

  ASSERT_TRUE(until([&] { return !searching(); }));

  const std::array<std::string, 3> shown = {text("toggle_button_IP1_Text"),
                                            text("toggle_button_IP2_Text"),
                                            text("toggle_button_IP3_Text")};
  EXPECT_EQ(shown, expected.slots);
  EXPECT_EQ(text("toggle_button_IP2_ck_Text"), expected.slots[1]);
  EXPECT_EQ(text("toggle_button_IP3_ck_Text"), expected.slots[2]);
  // The first slot's second display keeps what the search start cleared.
  EXPECT_EQ(text("toggle_button_IP1_ck_Text"), "");
  EXPECT_EQ(c().IP_000.text(), expected.slots[0]);
  const std::array<std::string, 3> stored = {store().read("ATIP_1", ""), store().read("ATIP_2", ""),
                                             store().read("ATIP_3", "")};
  EXPECT_EQ(stored, expected.stored);

  std::vector<int> probed = {2};  // scene start's
  for (int n = 0; n <= expected.lastProbed; ++n) probed.push_back(n);
  EXPECT_EQ(network.probes(), hosts(probed));
  EXPECT_EQ(network.connects(), hosts(expected.examined));
  // The look's two zone queries, and the zone selection of scene start if it was still waiting
  // for a link when the look began.
  for (int silent : expected.silent) {
    const auto received = servers_.back()->server().received(host(silent));
    EXPECT_GE(received.size(), 2u);
    EXPECT_LE(received.size(), 3u);
    EXPECT_EQ(std::count(received.begin(), received.end(), "?11"), std::ssize(received));
  }

  EXPECT_FALSE(c().Tcp_ck.get());
  EXPECT_FALSE(c().tc.get());
  EXPECT_FALSE(c().isConnect.get());
  EXPECT_EQ(c().掃描開關.get(), 0);
  EXPECT_EQ(c().toggle_Auto_ip.get(), 0);
  EXPECT_EQ(c().IP變數.get(), 0);
  EXPECT_TRUE(app().logged("找不到"));
  if (expected.lastProbed == 255) {
    EXPECT_TRUE(app().logged("連線失敗重新進入尋找IP IP變數 = " + host(256)));
  }

  // At rest again; the last address shown while probing stays.
  app().frames(2);
  EXPECT_TRUE(c().自動連線連線按鈕.interactable());
  EXPECT_TRUE(c().手動連線輸入視窗.interactable());
  EXPECT_TRUE(c().齒輪停止動畫.shown());
  EXPECT_FALSE(c().齒輪開始動畫.shown());
  const std::string loading = text("載入中的IP顯示");
  EXPECT_TRUE(loading.starts_with("Loading IP: 127.0.66.")) << loading;
  app().frames(5);
  EXPECT_EQ(text("載入中的IP顯示"), loading);
}

INSTANTIATE_TEST_SUITE_P(Devices, SearchTest, ::testing::ValuesIn(kSearches),
                         [](const auto& info) { return info.param.name; });

class SearchStopTest : public testing::SubnetAppTest {};

TEST_F(SearchStopTest, ThreeDevicesLogEachCaseAndTheFirstSlot) {
  devicesAt({3, 4, 6});
  load();
  call("自動連線");
  ASSERT_TRUE(until([&] { return !searching(); }));
  const auto& lines = app().logLines();
  const std::vector<std::string> wanted = {"尋找IP-AATCP= 127.0.66.0",
                                           "開啟TSD3",
                                           "辨識到第一組IP",
                                           "IP_CK= 127.0.66.3",
                                           " AATCP= 127.0.66.4",
                                           "抓到第一組IP========127.0.66.3",
                                           "進入Case2",
                                           " AATCP= 127.0.66.5",
                                           "進入Case3",
                                           "找不到"};
  auto at = lines.begin();
  for (const std::string& line : wanted) {
    at = std::find(at, lines.end(), line);
    ASSERT_NE(at, lines.end()) << "missing, in order: " << line;
  }
  EXPECT_EQ(network.probes(), hosts({2, 0, 1, 2, 3, 4, 5, 6}));
}

// 重新連線 stops a search from outside in the middle of a look at a host, and the next search
// neither holds on the step flag nor starts at a later slot.
TEST_F(SearchStopTest, ReconnectStopsTheSearchAndTheNextStartsClean) {
  devicesAt({2, 50});
  devicesAt({3, 4, 5, 6, 7, 8}, true);
  load();
  // Held as the look at host 4 connects, so the stop surely comes during that look. The stop
  // waits for the look to end: the hold is let go once the stop has turned the search off.
  network.hold(testing::RecordingNetwork::Step::Connect, host(4));
  call("自動連線");
  ASSERT_TRUE(until([&] { return network.holding(); }));
  ASSERT_EQ(c().AATCP.get(), host(4));
  ASSERT_EQ(c().掃描開關.get(), 1);
  EXPECT_EQ(c().toggle_Auto_ip.get(), 1);
  const Shared<bool>& searchSwitch = c().自動連線操作開關;
  std::thread release([&] {
    testing::eventually([&] { return !searchSwitch.get(); });
    network.release();
  });
  EXPECT_EQ(call("重新連線"), std::nullopt);
  release.join();
  EXPECT_TRUE(c().tSD3.joinable());
  ASSERT_TRUE(until([&] { return !searching(); }));
  EXPECT_EQ(text("toggle_button_IP1_Text"), host(2));
  EXPECT_EQ(text("toggle_button_IP2_Text"), host(50));
  EXPECT_EQ(text("toggle_button_IP3_Text"), "");
  EXPECT_EQ(store().read("ATIP_2", ""), host(50));
  EXPECT_TRUE(app().logged("開始關閉TSD3"));
  EXPECT_TRUE(app().logged("重新連線開始"));
}

// A stop on the main thread while the search thread looks at a host: the thread writes nothing
// of that look after the stop.
TEST_F(SearchStopTest, AStopDuringALookLeavesNoResultsOfIt) {
  devicesAt({3, 4, 5, 6}, true);
  load();
  // Held as the look at host 4 connects, so the stop surely comes during that look.
  network.hold(testing::RecordingNetwork::Step::Connect, host(4));
  call("自動連線");
  ASSERT_TRUE(until([&] { return network.holding(); }));
  ASSERT_EQ(c().AATCP.get(), host(4));
  ASSERT_EQ(c().掃描開關.get(), 1);
  call("多IP連線初始");
  // The stop is carried out by a frame: the look goes on only once it is seen.
  ASSERT_TRUE(until([&] { return !c().進入自動連線.get(); }));
  network.release();
  ASSERT_TRUE(until([&] { return !searching(); }));
  EXPECT_EQ(c().IP變數.get(), 0);
  EXPECT_EQ(c().AATCP.get(), host(4));
  EXPECT_EQ(c().掃描開關.get(), 0);
  EXPECT_FALSE(c().Tcp_ck.get());
  EXPECT_FALSE(c().tc.get());
  // Nothing was found since the controller was made: every slot gets the empty hand-over.
  for (int slot = 1; slot <= 3; ++slot) {
    EXPECT_EQ(text("toggle_button_IP" + std::to_string(slot) + "_Text"), "");
    EXPECT_EQ(store().read("ATIP_" + std::to_string(slot), "none"), "");
  }
}

// The main thread stalls while the search finds devices: one field hands every address over, and
// still each device gets a slot of its own.
TEST_F(SearchStopTest, DevicesFoundWhileNoFrameRunsEachGetTheirOwnSlot) {
  devicesAt({10, 20, 30});
  load();
  // Where a search that went on past an unpublished device would stand.
  network.hold(testing::RecordingNetwork::Step::Connect, host(30));
  call("自動連線");
  testing::eventually([&] { return network.holding(); }, std::chrono::seconds(1));
  network.release();
  ASSERT_TRUE(until([&] { return !searching(); }));
  const std::array<std::string, 3> shown = {text("toggle_button_IP1_Text"),
                                            text("toggle_button_IP2_Text"),
                                            text("toggle_button_IP3_Text")};
  const std::array<std::string, 3> found = {host(10), host(20), host(30)};
  EXPECT_EQ(shown, found);
  const std::array<std::string, 3> stored = {store().read("ATIP_1", ""), store().read("ATIP_2", ""),
                                             store().read("ATIP_3", "")};
  EXPECT_EQ(stored, found);
}

TEST_F(SearchStopTest, APhoneAddressWithoutAPrefixStartsNothing) {
  load();
  store().write("mobile_phone_IP", "fe80::1");
  call("自動連線");
  EXPECT_FALSE(c().tSD3.joinable());
  EXPECT_FALSE(c().進入自動連線.get());
  EXPECT_TRUE(c().自動連線連線按鈕.interactable());
  EXPECT_TRUE(c().齒輪停止動畫.shown());
  EXPECT_EQ(network.probes(), hosts({2}));  // scene start's
  EXPECT_TRUE(app().logged("ipCK_1字數 : fe80::1"));
  EXPECT_FALSE(app().logged("開啟TSD3"));
}

// Every probe socket, link and reader of a search is gone once it ends, however often it runs.
TEST_F(SearchStopTest, NoDescriptorOrThreadOutlivesASearch) {
  devicesAt({10, 20});
  load();
  app().frames(1);
  const long descriptors = testing::openDescriptors();
  const long threads = testing::runningThreads();
  // The device closes its side of each link on its own thread, a moment later. The first stop
  // also closes the probe socket that scene start's failed probe left.
  const auto settled = [&](long open) {
    return until(
        [&] { return testing::openDescriptors() <= open && testing::runningThreads() == threads; });
  };
  call("自動連線");
  ASSERT_TRUE(until([&] { return !searching(); }));
  EXPECT_TRUE(settled(descriptors))
      << testing::openDescriptors() << " descriptors, " << testing::runningThreads() << " threads";
  const long afterOne = testing::openDescriptors();
  for (int run = 0; run < 10; ++run) {
    call("自動連線");
    ASSERT_TRUE(until([&] { return !searching(); })) << "search " << run;
  }
  EXPECT_TRUE(settled(afterOne)) << testing::openDescriptors() << " descriptors, "
                                 << testing::runningThreads() << " threads";
  EXPECT_EQ(text("toggle_button_IP2_Text"), host(20));
}

}  // namespace
}  // namespace zr

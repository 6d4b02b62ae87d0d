#include "discovery/quick_scan_sheet.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controller/fields.hpp"
#include "platform/asio_network.hpp"
#include "settings/keys.hpp"
#include "sim/amp_server.hpp"
#include "support/child_process.hpp"
#include "support/connect_to.hpp"
#include "support/descriptors.hpp"
#include "support/eventually.hpp"
#include "support/hostile_device.hpp"
#include "support/recording_amplifiers.hpp"
#include "support/recording_network.hpp"
#include "support/silent_hosts.hpp"
#include "support/subnet.hpp"
#include "support/tcp_sockets.hpp"
#include "support/test_app.hpp"

namespace zr {
namespace {

using testing::connectTo;
using testing::HostileDevice;

// The /24 these tests have to themselves; the phone is host 1.
const testing::Subnet kSubnet{"127.0.118"};

// A widget's whole state as one text, to compare before and after.
std::string state(const Widget& w) {
  std::string s = w.name() + ":";
  if (auto* label = dynamic_cast<const Label*>(&w)) {
    const Colour c = label->colour();
    s += label->text() + "|" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
         std::to_string(c.b) + "," + std::to_string(c.a);
  } else if (auto* image = dynamic_cast<const Image*>(&w)) {
    s += image->picture();
  } else if (auto* button = dynamic_cast<const Button*>(&w)) {
    s += button->picture() + "|" + std::to_string(button->interactable());
  } else if (auto* slider = dynamic_cast<const Slider*>(&w)) {
    s += std::to_string(slider->value()) + "|" + std::to_string(slider->enabled());
  } else if (auto* dropdown = dynamic_cast<const Dropdown*>(&w)) {
    s += std::to_string(dropdown->item());
  } else if (auto* input = dynamic_cast<const InputField*>(&w)) {
    s += input->text() + "|" + std::to_string(input->interactable());
  } else if (auto* panel = dynamic_cast<const Panel*>(&w)) {
    s += std::to_string(panel->shown());
  }
  return s;
}

std::string shown(const FieldValue& value) {
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* t = std::get_if<std::string>(&value)) return '"' + *t + '"';
  return "none";
}

// The app on real sockets in 127.0.118.0/24, app time four times real time; the quick scan runs
// in real time.
class QuickScanSheetTest : public ::testing::Test {
 protected:
  QuickScanSheetTest() {
    asio.setOwnAddresses({{"127.0.0.1", true}, {kSubnet.host(1), true}});
    // Nothing listens there: scene start links to nothing, and nothing tries it again.
    store.write("IP_CK", kSubnet.host(3));
    store.write("auto_reconnect", "0");
    for (int slot = 1; slot <= 3; ++slot)
      store.write(settings::slotKey(slot), "older " + std::to_string(slot));
    store.save();
  }
  ~QuickScanSheetTest() override {
    app_.reset();
    if (filler_ >= 0) ::close(filler_);
  }

  sim::AmpServer& devicesAt(const std::vector<int>& numbers, bool silent = false) {
    servers_.push_back(std::make_unique<sim::AmpServerThread>(
        testing::recordingAmplifiers(kSubnet.hosts(numbers), silent)));
    return servers_.back()->server();
  }
  // Hosts `first` to `last` accept and never answer, each holding its place in the scan for the
  // answer deadline.
  void muteHosts(int first, int last) {
    mute_ = testing::silentHosts(AMP_SIM_PATH, kSubnet, first, last);
  }
  // A host whose SYNs go unanswered: its one queue place is taken.
  void silentAt(int n) {
    hostile_.push_back(std::make_unique<HostileDevice>(
        kSubnet.host(n), HostileDevice::Listening::FullQueue, nullptr));
    filler_ = connectTo(kSubnet.host(n));
    ASSERT_GE(filler_, 0);
  }

  testing::TestApp& app() {
    if (!app_) app_ = std::make_unique<testing::TestApp>(clock, network, store);
    return *app_;
  }
  // Loads the main screen and lets its start-up settle.
  void load() {
    app().load();
    app().runFor(1.0);
  }
  control_v1& c() { return app().controller(); }
  QuickScanSheet& sheet() {
    return dynamic_cast<QuickScanSheet&>(*app().host.scene()->component(kQuickScanName));
  }
  std::optional<std::string> call(const std::string& operation, const std::string& argument = {}) {
    return app().host.call(std::string(kQuickScanName) + "." + operation, argument);
  }
  std::string text(const std::string& label) { return app().text(label); }
  bool until(const std::function<bool()>& done, double seconds = 20) {
    return app().until(done, seconds);
  }
  bool scanning() { return sheet().needsFrames(); }
  // The rows of the page shown.
  std::vector<std::string> rows() {
    std::vector<std::string> listed;
    for (int row = 1; row <= QuickScanSheet::kRows; ++row)
      if (const std::string a = text(QuickScanSheet::addressLabel(row)); !a.empty())
        listed.push_back(a);
    return listed;
  }

  // What the automatic search and the rest of the screen show and hold, the quick scan's own
  // widgets aside.
  std::vector<std::string> snapshot() {
    std::vector<std::string> all;
    for (const std::string& name : fieldNames())
      all.push_back(name + "=" + shown(*readField(c(), name)));
    for (Widget* w : app().host.scene()->widgets().all())
      if (!w->name().starts_with("quickScan")) all.push_back(state(*w));
    for (const char* key : {"ATIP_1", "ATIP_2", "ATIP_3", "ATIP", "IP_CK", "mobile_phone_IP"})
      all.push_back(std::string(key) + "=" + store.read(key, "none"));
    return all;
  }

  std::vector<std::unique_ptr<sim::AmpServerThread>> servers_;
  std::vector<std::unique_ptr<HostileDevice>> hostile_;
  ScaledClock clock{4};
  AsioNetwork asio;
  testing::RecordingNetwork network{asio};
  MemoryStore store;

 private:
  int filler_ = -1;
  std::unique_ptr<testing::ChildProcess> mute_;
  std::unique_ptr<testing::TestApp> app_;
};

// Devices at 2, 9, 10, 100 and 254; a silent host at 5, one that never answers at 7 and 131 more
// such from 120 to 250.
TEST_F(QuickScanSheetTest, ScanAllListsEveryDeviceInOrderAndLeavesTheSearchAlone) {
  sim::AmpServer& devices = devicesAt({2, 9, 10, 100, 254});
  devicesAt({7}, true);
  silentAt(5);
  muteHosts(120, 250);
  store.write(settings::unitNameKey(kSubnet.host(10), 1), "Kitchen");
  store.write(settings::unitNameKey(kSubnet.host(10), 3), "Patio");
  store.write(settings::unitNameKey(kSubnet.host(9), 2), "");
  store.write(settings::unitNameKey(kSubnet.host(40), 1), "Nobody there");
  store.save();
  load();
  const std::vector<std::string> before = snapshot();
  const auto& earlier = app().logLines();
  const std::set<std::string> logBefore(earlier.begin(), earlier.end());
  const std::size_t logAt = earlier.size();

  ASSERT_EQ(call("scan"), std::nullopt);
  EXPECT_TRUE(app().widget<Panel>(QuickScanSheet::kSheet).shown());
  EXPECT_EQ(text(QuickScanSheet::kStatus), "Scanning 127.0.118.1 to 127.0.118.254");
  EXPECT_FALSE(app().widget<Button>(QuickScanSheet::kScanButton).interactable());
  EXPECT_TRUE(app().widget<Button>(QuickScanSheet::kCancelButton).interactable());
  app().frames(1);
  EXPECT_FALSE(c().自動連線連線按鈕.interactable());
  ASSERT_TRUE(until([&] { return !scanning(); }));

  EXPECT_EQ(rows(), (std::vector<std::string>{kSubnet.host(2), kSubnet.host(9), kSubnet.host(10),
                                              kSubnet.host(100), kSubnet.host(254)}));
  EXPECT_EQ(text(QuickScanSheet::kShown), "5");
  EXPECT_EQ(text(QuickScanSheet::kPage), "");
  EXPECT_FALSE(app().widget<Button>(QuickScanSheet::kNextButton).interactable());
  EXPECT_EQ(text(QuickScanSheet::namesLabel(3)), "Kitchen, Patio");
  for (int row : {1, 2, 4, 5}) EXPECT_EQ(text(QuickScanSheet::namesLabel(row)), "") << row;
  EXPECT_EQ(text(QuickScanSheet::kProgress), "254 / 254");
  EXPECT_EQ(text(QuickScanSheet::kStatus), "5 devices found");
  EXPECT_TRUE(app().widget<Button>(QuickScanSheet::kScanButton).interactable());
  EXPECT_FALSE(app().widget<Button>(QuickScanSheet::kCancelButton).interactable());

  // Nothing of the search, the slots or the link moved; the scan dialed, and the only probe was
  // scene start's.
  app().frames(1);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(network.probes(), std::vector<std::string>{kSubnet.host(3)});
  EXPECT_TRUE(network.connects().empty());
  std::vector<std::string> added;
  const auto& lines = app().logLines();
  for (std::size_t i = logAt; i < lines.size(); ++i)
    if (!logBefore.contains(lines[i])) added.push_back(lines[i]);
  EXPECT_EQ(added, (std::vector<std::string>{"quick scan: 127.0.118.1 to 127.0.118.254",
                                             "quick scan: 5 devices, 254 / 254 hosts"}));

  // A tap connects as a typed address does: a fresh status line, the address remembered.
  ASSERT_EQ(call("connect", "2"), std::nullopt);
  EXPECT_EQ(c().手動連線輸入視窗.text(), kSubnet.host(9));
  EXPECT_EQ(c().Manually_Text.text(), kSubnet.host(9));
  EXPECT_TRUE(c().Tcp_ck.get());
  EXPECT_EQ(text("mobileIP1"), kSubnet.host(9));
  EXPECT_EQ(store.read("IP_CK", ""), kSubnet.host(9));
  EXPECT_EQ(store.read("ATIP", ""), kSubnet.host(9));
  EXPECT_FALSE(app().widget<Panel>(QuickScanSheet::kSheet).shown());
  EXPECT_EQ(network.connects(), std::vector<std::string>{kSubnet.host(9)});
  // The scan's one query, then the connection's two.
  const auto received = devices.received(kSubnet.host(9));
  ASSERT_GE(received.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(received.begin(), received.begin() + 3),
            (std::vector<std::string>{"?11", "?11", "?11"}));
  EXPECT_EQ(devices.received(kSubnet.host(2)), std::vector<std::string>{"?11"});
}

// The phone's own host refuses and the device at 2 answers; every other host takes the connect
// and never answers, holding the scan for its answer deadline.
TEST_F(QuickScanSheetTest, CancelStopsTheScanAndKeepsWhatItFound) {
  devicesAt({2});
  muteHosts(3, 254);
  load();
  // The in-process devices hold descriptors of this process too: count only once they have
  // closed their side of every connection the app closed.
  const auto devicesSettled = [] {
    return testing::eventually(
        [] { return testing::socketsIn(testing::TcpSocket::kCloseWait) == 0; });
  };
  ASSERT_TRUE(devicesSettled());
  const long descriptors = testing::openDescriptors();
  const long threads = testing::runningThreads();

  ASSERT_EQ(call("scan"), std::nullopt);
  ASSERT_TRUE(until([&] { return text(QuickScanSheet::kProgress) == "2 / 254"; }));
  ASSERT_EQ(call("cancel"), std::nullopt);
  ASSERT_TRUE(until([&] { return !scanning(); }));
  EXPECT_EQ(rows(), std::vector<std::string>{kSubnet.host(2)});
  EXPECT_EQ(text(QuickScanSheet::kProgress), "2 / 254");
  EXPECT_EQ(text(QuickScanSheet::kStatus), "Cancelled: 1 device");
  EXPECT_TRUE(app().logged("quick scan: 1 device, 2 / 254 hosts, cancelled"));
  ASSERT_TRUE(devicesSettled());
  EXPECT_EQ(testing::openDescriptors(), descriptors);
  EXPECT_EQ(testing::runningThreads(), threads);
}

TEST_F(QuickScanSheetTest, NeverRunsBesideTheSearch) {
  devicesAt({2, 3, 4});
  // The scan must outlast a frame or two.
  muteHosts(100, 253);
  load();
  ASSERT_EQ(app().host.call("自動連線"), std::nullopt);
  app().frames(1);
  EXPECT_FALSE(app().widget<Button>(QuickScanSheet::kScanButton).interactable());
  ASSERT_EQ(call("scan"), std::nullopt);
  EXPECT_FALSE(scanning());
  EXPECT_EQ(text(QuickScanSheet::kStatus), "Not while the search runs");
  // The third device ends the search.
  ASSERT_TRUE(until([&] { return !c().進入自動連線.get() && !c().tSD3.joinable(); }));
  app().frames(1);
  EXPECT_TRUE(app().widget<Button>(QuickScanSheet::kScanButton).interactable());

  // A search started past the disabled button ends the scan at the next frame.
  ASSERT_EQ(call("scan"), std::nullopt);
  ASSERT_TRUE(scanning());
  app().frames(1);
  EXPECT_FALSE(c().自動連線連線按鈕.interactable());
  ASSERT_EQ(app().host.call("自動連線"), std::nullopt);
  ASSERT_TRUE(until([&] { return !scanning(); }, 2));
  EXPECT_TRUE(text(QuickScanSheet::kStatus).starts_with("Cancelled: "))
      << text(QuickScanSheet::kStatus);
}

// Eleven devices: a page of eight, then one of three; a row of the second page connects to its
// own device.
TEST_F(QuickScanSheetTest, ManyDevicesAreListedAPageAtATime) {
  sim::AmpServer& devices = devicesAt({11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
  load();
  ASSERT_EQ(call("scan"), std::nullopt);
  ASSERT_TRUE(until([&] { return !scanning(); }));
  EXPECT_EQ(text(QuickScanSheet::kStatus), "11 devices found");
  EXPECT_EQ(rows(), (std::vector<std::string>{kSubnet.host(11), kSubnet.host(12), kSubnet.host(13),
                                              kSubnet.host(14), kSubnet.host(15), kSubnet.host(16),
                                              kSubnet.host(17), kSubnet.host(18)}));
  EXPECT_EQ(text(QuickScanSheet::kShown), "8");
  EXPECT_EQ(text(QuickScanSheet::kPage), "1-8 of 11");
  EXPECT_FALSE(app().widget<Button>(QuickScanSheet::kPreviousButton).interactable());
  EXPECT_TRUE(app().widget<Button>(QuickScanSheet::kNextButton).interactable());

  ASSERT_EQ(call("next"), std::nullopt);
  EXPECT_EQ(rows(),
            (std::vector<std::string>{kSubnet.host(19), kSubnet.host(20), kSubnet.host(21)}));
  EXPECT_EQ(text(QuickScanSheet::kShown), "3");
  EXPECT_EQ(text(QuickScanSheet::kPage), "9-11 of 11");
  EXPECT_TRUE(app().widget<Button>(QuickScanSheet::kPreviousButton).interactable());
  EXPECT_FALSE(app().widget<Button>(QuickScanSheet::kNextButton).interactable());
  // No page past the last: the page stays.
  ASSERT_EQ(call("next"), std::nullopt);
  EXPECT_EQ(text(QuickScanSheet::kPage), "9-11 of 11");
  EXPECT_EQ(call("connect", "4"), "no row 4 in the quick scan's list");

  ASSERT_EQ(call("connect", "3"), std::nullopt);
  EXPECT_EQ(store.read("IP_CK", ""), kSubnet.host(21));
  EXPECT_EQ(network.connects(), std::vector<std::string>{kSubnet.host(21)});
  const auto received = devices.received(kSubnet.host(21));
  ASSERT_GE(received.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(received.begin(), received.begin() + 3),
            (std::vector<std::string>{"?11", "?11", "?11"}));

  ASSERT_EQ(call("previous"), std::nullopt);
  EXPECT_EQ(text(QuickScanSheet::kPage), "1-8 of 11");
  EXPECT_EQ(rows().front(), kSubnet.host(11));
}

struct BadTap {
  std::string name;
  std::string row;
};

class QuickScanTapTest : public QuickScanSheetTest, public ::testing::WithParamInterface<BadTap> {};

TEST_P(QuickScanTapTest, ARowNotListedConnectsNowhere) {
  devicesAt({2});
  load();
  call("scan");
  ASSERT_TRUE(until([&] { return !scanning(); }));
  ASSERT_EQ(rows(), std::vector<std::string>{kSubnet.host(2)});
  const auto failure = call("connect", GetParam().row);
  EXPECT_EQ(failure, "no row " + GetParam().row + " in the quick scan's list");
  EXPECT_TRUE(network.connects().empty());
  EXPECT_EQ(c().Manually_Text.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, QuickScanTapTest,
                         ::testing::Values(BadTap{"Zero", "0"}, BadTap{"PastTheList", "2"},
                                           BadTap{"Empty", ""}, BadTap{"Word", "one"},
                                           BadTap{"Signed", "+1"}, BadTap{"Trailing", "1 "}),
                         [](const auto& info) { return info.param.name; });

TEST_F(QuickScanSheetTest, APhoneWithoutAnIPv4AddressScansNothing) {
  asio.setOwnAddresses({{"::1", false}});
  load();
  const long descriptors = testing::openDescriptors();
  ASSERT_EQ(call("scan"), std::nullopt);
  EXPECT_FALSE(scanning());
  EXPECT_EQ(text(QuickScanSheet::kStatus), "No network in the phone's address ");
  EXPECT_EQ(text(QuickScanSheet::kShown), "0");
  EXPECT_EQ(testing::openDescriptors(), descriptors);
}

}  // namespace
}  // namespace zr

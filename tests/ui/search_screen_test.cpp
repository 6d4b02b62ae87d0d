#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_window.hpp"
#include "sim/amp_server.hpp"
#include "support/recording_amplifiers.hpp"
#include "support/subnet.hpp"

namespace zr::ui {
namespace {

const QString kShots = QStringLiteral(ZR_SCREENSHOT_DIR);

const testing::Subnet kSubnet{"127.0.66"};

// The search and the result slots on the screen, over real sockets in 127.0.66.0/24: the phone
// at host 1, amplifiers at 10, 20 and 30, and hosts 3 to 8 that accept and never answer, so the
// search runs long enough to be seen.
class SearchScreenTest : public AppWindowTest {
 protected:
  sim::AmpServerThread devices{testing::recordingAmplifiers(kSubnet.hosts({10, 20, 30}))};
  sim::AmpServerThread silent{
      testing::recordingAmplifiers(kSubnet.hosts({3, 4, 5, 6, 7, 8}), true)};
};

TEST_F(SearchScreenTest, SearchFillsTheSlotsAndATapOnSlotTwoConnectsThere) {
  open(kSubnet.host(1));
  reveal("啟動提示視窗");
  click("啟動提示視窗");
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("自動搜尋確認頁")); }));
  clickIn(QStringLiteral("自動搜尋確認頁"), QStringLiteral("自動連線"));
  ASSERT_TRUE(waitFor([&] { return controller().進入自動連線.get(); }));
  // Back to the main screen: the confirmation gives way to the phone's address, then that closes.
  click("關閉提示視窗");
  ASSERT_TRUE(waitFor([&] { return shown("P3mobileIP"); }));
  clickIn("P3mobileIP", "Treble_Bass_FALSE");
  ASSERT_TRUE(waitFor([&] { return !shown("P3mobileIP"); }));

  reveal("啟動提示視窗");
  ASSERT_TRUE(waitFor([&] {
    return item(QStringLiteral("齒輪開始動畫"))->isVisible() &&
           text(QStringLiteral("載入中的IP顯示")).startsWith("Loading IP: 127.0.66.");
  }));
  EXPECT_FALSE(item(QStringLiteral("齒輪停止動畫"))->isVisible());
  EXPECT_FALSE(widget<Button>("自動連線連線按鈕").interactable());
  EXPECT_FALSE(item(QStringLiteral("手動連線輸入視窗_field"))->isEnabled());
  EXPECT_TRUE(window_->grabWindow().save(kShots + "search.png"));

  ASSERT_TRUE(waitFor([&] { return !controller().進入自動連線.get(); }));
  ASSERT_TRUE(waitFor([&] {
    return text("toggle_button_IP3_Text") == QString::fromStdString(kSubnet.host(30)) &&
           item(QStringLiteral("齒輪停止動畫"))->isVisible();
  }));
  EXPECT_EQ(text("toggle_button_IP1_Text"), QString::fromStdString(kSubnet.host(10)));
  EXPECT_EQ(text("toggle_button_IP2_Text"), QString::fromStdString(kSubnet.host(20)));
  EXPECT_TRUE(window_->grabWindow().save(kShots + "search_slots.png"));

  // The look at host 20 asked twice; the tap asks twice more, and zone 1 is selected once linked.
  const auto before = devices.server().received(kSubnet.host(20));
  ASSERT_EQ(before, (std::vector<std::string>{"?11", "?11"}));
  click("Manually_IP02");
  ASSERT_TRUE(waitFor([&] { return devices.server().received(kSubnet.host(20)).size() == 5; }));
  EXPECT_EQ(devices.server().received(kSubnet.host(20)), std::vector<std::string>(5, "?11"));
  EXPECT_TRUE(controller().Tcp_ck.get());
  EXPECT_EQ(text("mobileIP1"), QString::fromStdString(kSubnet.host(20)));
}

TEST_F(SearchScreenTest, ASavedConnectionIsTypedKeptAndConnectedFromItsSheet) {
  open(kSubnet.host(1), {{"name02", "Living room"}, {"IPname02", kSubnet.host(30)}});
  // Scene start's unit refresh, 0.5 s on, asks for zone 1 twice over whatever link is up by
  // then: connecting only once it has run keeps it off this device.
  const double started = app_->host().frameTime();
  ASSERT_TRUE(waitFor([&] { return app_->host().frameTime() > started + 0.5; }));
  reveal("連線存取.open");
  click("連線存取.open");
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("連線存取頁")); }));
  EXPECT_EQ(text("name02"), QStringLiteral("Living room"));
  EXPECT_EQ(text("IPname02"), QString::fromStdString(kSubnet.host(30)));
  // A saved connection with no address stored holds the store's placeholder, and says so.
  EXPECT_EQ(widget<Label>("IPname01").text(), "IP");
  EXPECT_EQ(text("IPname01"), QStringLiteral("No address"));

  QQuickItem* field = item(QStringLiteral("IPname_01_field"));
  field->forceActiveFocus();
  for (const char c : kSubnet.host(20)) QTest::keyClick(window_, c);
  QTest::keyClick(window_, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return app_->store().read("IPname01", "") == kSubnet.host(20); }));

  clickIn(QStringLiteral("連線存取頁"), QStringLiteral("連線存取.Manual_connection_02"));
  ASSERT_TRUE(waitFor([&] { return text(QStringLiteral("多重手動連線顯示")) == "Success "; }));
  EXPECT_EQ(text("mobileIP1"), QStringLiteral("Success "));
  EXPECT_TRUE(window_->grabWindow().save(kShots + "saved_connections.png"));
  // Its two zone queries, then zone 1 selected once linked.
  ASSERT_TRUE(waitFor([&] { return devices.server().received(kSubnet.host(30)).size() == 3; }));
  EXPECT_EQ(devices.server().received(kSubnet.host(30)), std::vector<std::string>(3, "?11"));
}

}  // namespace
}  // namespace zr::ui

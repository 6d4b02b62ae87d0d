#include <gtest/gtest.h>
#include <QAccessible>

#include <string>
#include <vector>

#include "app_window.hpp"
#include "discovery/quick_scan_sheet.hpp"
#include "settings/keys.hpp"
#include "sim/amp_server.hpp"
#include "support/recording_amplifiers.hpp"
#include "support/subnet.hpp"

namespace zr::ui {
namespace {

// The phone at host 1 of a /24 of this test's own; amplifiers at 2, 20, 30 ... 90 and 254, and
// one host that accepts and never answers at 7.
const testing::Subnet kSubnet{"127.0.119"};

class QuickScanScreenTest : public AppWindowTest {
 protected:
  sim::AmpServerThread devices{
      testing::recordingAmplifiers(kSubnet.hosts({2, 20, 30, 40, 50, 60, 70, 80, 90, 254}))};
  sim::AmpServerThread mute{testing::recordingAmplifiers(kSubnet.hosts({7}), true)};

  std::string spoken(const char* label) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(item(label));
    return reader ? reader->text(QAccessible::Name).toStdString() : "";
  }
};

TEST_F(QuickScanScreenTest, ScanAllListsTheDevicesAndATapConnectsToOne) {
  open(kSubnet.host(1), {{settings::unitNameKey(kSubnet.host(20), 1), "Kitchen"},
                         {settings::unitNameKey(kSubnet.host(20), 2), "Garage"}});
  reveal("QuickScan.scan");
  click("QuickScan.scan");
  ASSERT_TRUE(waitFor([&] { return shown(QuickScanSheet::kSheet); }));
  ASSERT_TRUE(waitFor([&] { return text(QuickScanSheet::kStatus) == "10 devices found"; }));
  EXPECT_EQ(text(QuickScanSheet::kProgress), QStringLiteral("254 / 254"));
  EXPECT_EQ(text(QuickScanSheet::kPage), QStringLiteral("1-8 of 10"));
  // A reader is told what the counts count.
  EXPECT_EQ(spoken(QuickScanSheet::kProgress), "Scanned 254 of 254 addresses");
  EXPECT_EQ(spoken(QuickScanSheet::kPage), "Devices 1 to 8 of 10");

  // The rows the screen shows, in order; none past them.
  const auto shownRows = [&](int count) {
    QStringList shown;
    for (int row = 1; row <= count; ++row)
      shown << text(QString::fromStdString(QuickScanSheet::addressLabel(row)));
    EXPECT_EQ(find(window_->contentItem(), QStringLiteral("quickScanRow%1").arg(count + 1)),
              nullptr);
    return shown;
  };
  const auto addresses = [](const std::vector<int>& hosts) {
    QStringList list;
    for (int n : hosts) list << QString::fromStdString(kSubnet.host(n));
    return list;
  };
  ASSERT_TRUE(waitFor(
      [&] { return find(window_->contentItem(), QStringLiteral("quickScanRow8")) != nullptr; }));
  EXPECT_EQ(shownRows(8), addresses({2, 20, 30, 40, 50, 60, 70, 80}));
  EXPECT_EQ(text(QString::fromStdString(QuickScanSheet::namesLabel(2))),
            QStringLiteral("Kitchen, Garage"));
  // The search's own button stays as the search left it.
  EXPECT_TRUE(widget<Button>("自動連線連線按鈕").interactable());
  EXPECT_TRUE(window_->grabWindow().save(QStringLiteral(ZR_SCREENSHOT_DIR "quick_scan.png")));

  click("QuickScan.next");
  ASSERT_TRUE(waitFor([&] { return text(QuickScanSheet::kPage) == "9-10 of 10"; }));
  ASSERT_TRUE(waitFor(
      [&] { return find(window_->contentItem(), QStringLiteral("quickScanRow3")) == nullptr; }));
  EXPECT_EQ(shownRows(2), addresses({90, 254}));
  EXPECT_EQ(spoken(QuickScanSheet::kPage), "Devices 9 to 10 of 10");

  // The scan asked once; the tap asks twice, as a typed address does. Once linked, the screen
  // asks for zone 1 as it waited to since it started: only zone queries reach the device.
  ASSERT_EQ(devices.server().received(kSubnet.host(254)), std::vector<std::string>{"?11"});
  click("quickScanRow2");
  ASSERT_TRUE(waitFor([&] { return devices.server().received(kSubnet.host(254)).size() >= 3; }));
  const auto received = devices.server().received(kSubnet.host(254));
  EXPECT_EQ(received, std::vector<std::string>(received.size(), "?11"));
  EXPECT_TRUE(controller().Tcp_ck.get());
  EXPECT_EQ(text("mobileIP1"), QString::fromStdString(kSubnet.host(254)));
  EXPECT_EQ(app_->store().find("IP_CK"), kSubnet.host(254));
  ASSERT_TRUE(waitFor([&] { return !shown(QuickScanSheet::kSheet); }));
  for (int n : {2, 20, 30, 90})
    EXPECT_EQ(devices.server().received(kSubnet.host(n)), std::vector<std::string>{"?11"}) << n;
}

// The keyboard on a row stays on a control of the sheet when the page changes under it.
TEST_F(QuickScanScreenTest, TheKeyboardOnARowStaysOnAControlWhenThePageChanges) {
  open(kSubnet.host(1));
  app_->bridge().call(QStringLiteral("QuickScan.scan"));
  ASSERT_TRUE(waitFor([&] { return text(QuickScanSheet::kStatus) == "10 devices found"; }));
  ASSERT_TRUE(waitFor(
      [&] { return find(window_->contentItem(), QStringLiteral("quickScanRow8")) != nullptr; }));
  laidOut();
  QQuickItem* sheet = item(QuickScanSheet::kSheet);
  for (const char* step : {"QuickScan.next", "QuickScan.previous"}) {
    SCOPED_TRACE(step);
    find(item("quickScanRow2"), QStringLiteral("QuickScan.connect"))
        ->property("control")
        .value<QQuickItem*>()
        ->forceActiveFocus(Qt::TabFocusReason);
    app_->bridge().call(QString::fromUtf8(step));
    laidOut();
    QTest::qWait(50);
    QQuickItem* now = window_->activeFocusItem();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(sheet->isAncestorOf(now) && now->activeFocusOnTab())
        << now->metaObject()->className() << " " << now->objectName().toStdString();
  }
}

}  // namespace
}  // namespace zr::ui

/*
 * Taps through the units screen with a simulated amplifier behind a recording relay, and checks
 * the labels, the buttons shown, the pictures and the exact bytes sent. A picked zone count is
 * stored at once but reaches the screen only when a unit is tapped, so each pick is followed by a
 * switch of unit. The relay's record keeps growing, so each expected string extends the one before
 * and the order of the taps matters.
 */
#include <gtest/gtest.h>

#include "app_window.hpp"
#include "recording_relay.hpp"
#include "sim/amp_server.hpp"
#include "support/recording_amplifiers.hpp"

namespace zr::ui {
namespace {

using testing::kStartUp;

class UnitsScreenTest : public AppWindowTest {
 protected:
  // Picks `choice` of a zone-count drop-down as a user does: a tap on its button.
  void choose(const QString& picker, int choice) {
    // Choice 1 of "zonepickS1" is the button "zonepickS1_1".
    const QString button = picker + "_" + QString::number(choice);
    reveal(button);
    click(button);
    scrollToTop();
  }

  // Zone labels 1 to 6 as the screen shows them.
  QStringList zoneLabels() {
    QStringList labels;
    for (int zone = 1; zone <= 6; ++zone) labels << text(QStringLiteral("Text_b%1").arg(zone));
    return labels;
  }
  bool zoneShown(int zone) { return item(QStringLiteral("image_b%1").arg(zone))->isVisible(); }
};

TEST_F(UnitsScreenTest, ZoneCountsNumberTheUnitsAboveAndHideZonesFiveAndSix) {
  // Amplifier and relay are up before the app opens, and the app is given the relay's address, not
  // the amplifier's.
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.42.11"}));
  testing::RecordingRelay relay("127.0.42.10", "127.0.42.11", 8080);
  open("127.0.42.10", {{"min_bt25", "Kitchen"}, {"min_bt28", "Patio"}, {"partymode_ck02", "1"}});
  ASSERT_TRUE(waitFor([&] { return relay.sent() == kStartUp; }));

  choose("zonepickS1", 1);
  ASSERT_TRUE(waitFor([&] { return app_->store().find("切換變數1列表") == "1"; }));
  // The buttons follow at the next relabel, not at once.
  EXPECT_EQ(text("顯示6或4text"), QStringLiteral("6 ZONES"));
  EXPECT_TRUE(zoneShown(6));

  click("SLAVE1_machine");
  ASSERT_TRUE(waitFor([&] { return text("Text_b6") == QStringLiteral("ZONE10"); }));
  // With four zones on MASTER, SLAVE 1 starts at zone 5 and its six labels stand for zones 5 to
  // 10. The first takes the name stored as min_bt25 and the fourth that of min_bt28; the others
  // show their number.
  EXPECT_EQ(zoneLabels(), (QStringList{"Kitchen", "ZONE6", "ZONE7", "Patio", "ZONE9", "ZONE10"}));
  EXPECT_EQ(source("masterbutton01"), kArt + "MASTER_OFF.svg");
  EXPECT_EQ(source("masterbutton02"), kArt + "MASTER_ON.svg");
  // SLAVE 1's own party mode, stored as on, with its own source and volume.
  EXPECT_EQ(source("image_b10"), kArt + "image_b10_on.svg");
  EXPECT_EQ(text("顯示6或4text"), QStringLiteral("6 ZONES"));
  EXPECT_TRUE(zoneShown(5));
  EXPECT_TRUE(zoneShown(6));
  const std::string slave1 = "?21\n\r\n?21\n\r\n<20CH01\n\r\n<20VO10\n\r\n";
  ASSERT_TRUE(waitFor([&] { return relay.sent() == kStartUp + slave1; }));

  choose("zonepickS2", 1);
  ASSERT_TRUE(waitFor([&] { return app_->store().find("切換變數2列表") == "1"; }));
  click("MASTER_machine");
  // The first pick shows here: it set the count of MASTER, the unit above SLAVE 1.
  ASSERT_TRUE(waitFor([&] { return text("顯示6或4text") == QStringLiteral("4 ZONES"); }));
  EXPECT_EQ(text("Text_b1"), QStringLiteral("ZONE1"));
  EXPECT_FALSE(zoneShown(5));
  EXPECT_EQ(source("image_b10"), kArt + "image_b10_off.svg");
  click("SLAVE1_machine");
  ASSERT_TRUE(waitFor([&] { return text("Text_b1") == QStringLiteral("Kitchen"); }));
  // Zones 5 to 8; the buttons of zones 5 and 6 are gone.
  EXPECT_EQ(zoneLabels().mid(0, 4), (QStringList{"Kitchen", "ZONE6", "ZONE7", "Patio"}));
  EXPECT_EQ(text("顯示6或4text"), QStringLiteral("4 ZONES"));
  EXPECT_FALSE(zoneShown(5));
  EXPECT_FALSE(zoneShown(6));
  for (int zone = 1; zone <= 4; ++zone) EXPECT_TRUE(zoneShown(zone)) << zone;
  EXPECT_EQ(item("zonepickS2")->property("currentText").toString(), QStringLiteral("4 ZONES"));
  EXPECT_EQ(source("masterbutton02"), kArt + "MASTER_ON.svg");
  EXPECT_EQ(source("image_b10"), kArt + "image_b10_on.svg");
  // In the order of the taps: start-up, SLAVE 1, MASTER with its two queries, SLAVE 1 again.
  ASSERT_TRUE(
      waitFor([&] { return relay.sent() == kStartUp + slave1 + "?11\n\r\n?11\n\r\n" + slave1; }));

  const QImage shot = window_->grabWindow();
  // The grabbed image is in device pixels: at a ratio of 2 it measures 780 by 1688.
  EXPECT_EQ(shot.size(), QSize(390, 844) * window_->devicePixelRatio());
  EXPECT_TRUE(shot.save(QStringLiteral(ZR_SCREENSHOT_DIR "units.png")));
}

}  // namespace
}  // namespace zr::ui

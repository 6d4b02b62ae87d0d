/*
 * Drives the app's window against a simulated amplifier on a loopback address and compares what
 * the items show, what the widgets and controller hold, and which lines the amplifier received.
 * Each test gives the amplifier its zone state before open(), which seeds the store and starts the
 * app, then waits for linked() before using the screen. Changes that cross to the amplifier or
 * back are waited for; the plain expectations after such a wait read once.
 */
#include <gtest/gtest.h>

#include <QAccessible>

#include <algorithm>
#include <string>

#include "app_window.hpp"
#include "sim/amp_server.hpp"
#include "support/recording_amplifiers.hpp"
#include "zones/all_zones_sheet.hpp"

namespace zr::ui {
namespace {

class AllZonesScreenTest : public AppWindowTest {
 protected:
  // The order matters: controller() dereferences its cast without a check, so the main screen has
  // to be confirmed before anything is read through it. False after ten seconds without all four
  // conditions holding at once.
  bool linked() {
    return waitFor([&] {
      return onMainScreen() && controller().read_Connection.get() == "#" && controller().音量鎖 &&
             !controller().unitRefreshQuery.text().empty();
    });
  }
};

TEST_F(AllZonesScreenTest, TheSheetListsTheUnitAndARowsSwitchTurnsItsZoneOn) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.41.11"}));
  // After "<" come the unit, the zone, a two-letter code and a two-digit value: "<14VO30" sets
  // zone 4 of unit 1 to volume 30. Zones 2 and 5 get no line, and the checks below count on zone 2
  // being off.
  for (const char* line : {"<11PR01", "<11VO20", "<11CH02", "<13PR01", "<13MU01", "<13VO05",
                           "<14PR01", "<14VO30", "<14CH05", "<16PR01", "<16CH04"})
    amp.server().apply("127.0.41.11", line);
  open("127.0.41.11", {{"min_bt11", "Living room"},
                       {"min_bt12", "Kitchen"},
                       {"min_bt13", "Den"},
                       {"min_bt14", "Porch"},
                       {"min_bt15", "Bath"},
                       {"min_bt16", "Garden"},
                       {"source12", "Radio"},
                       {"source15", "Vinyl"}});
  ASSERT_TRUE(linked());
  reveal("AllZones.open");
  click("AllZones.open");
  ASSERT_TRUE(waitFor([&] { return shown(AllZonesSheet::kSheet); }));
  // Row 6 is the last row, and the status text empties too; the row checks that follow do not
  // wait, so they need this first.
  ASSERT_TRUE(waitFor([&] {
    return widget<Label>("allZonesPower6").text() == "ON" && text("allZonesStatus").isEmpty();
  }));
  EXPECT_EQ(text("allZonesName1"), QStringLiteral("Living room"));
  EXPECT_EQ(text("allZonesSource1"), QStringLiteral("Radio"));
  // A row's switch says whether its zone is on.
  EXPECT_EQ(find(item("allZonesRow2"), QStringLiteral("AllZones.power"))
                ->parentItem()
                ->property("text")
                .toString(),
            QStringLiteral("OFF"));
  // A screen reader hears the same: each switch is checked while its zone is on.
  for (const auto& [row, on] :
       {std::pair{"allZonesRow2", false}, std::pair{"allZonesRow6", true}}) {
    // Each row's switch has the same object name, so the search starts at the row; from the window
    // it would stop at the first row's switch.
    QQuickItem* power = find(item(row), QStringLiteral("AllZones.power"));
    ASSERT_NE(power, nullptr);
    const QAccessible::State state =
        QAccessible::queryAccessibleInterface(power->property("control").value<QQuickItem*>())
            ->state();
    EXPECT_TRUE(state.checkable) << row;
    EXPECT_EQ(state.checked, on) << row;
  }
  EXPECT_EQ(text("allZonesMute3"), QStringLiteral("MUTED"));
  EXPECT_EQ(text("allZonesVolume4"), QStringLiteral("30"));
  EXPECT_EQ(text("allZonesSource4"), QStringLiteral("Vinyl"));
  // find() gives null for a missing item, where item() would throw.
  EXPECT_EQ(find(window_->contentItem(), QStringLiteral("allZonesRow7")), nullptr);

  QQuickItem* zone2 = find(item("allZonesRow2"), QStringLiteral("AllZones.power"));
  ASSERT_NE(zone2, nullptr);
  clickAt(zone2);
  // The row follows the line as it leaves; the device has it a moment later.
  ASSERT_TRUE(waitFor([&] {
    return widget<Label>("allZonesPower2").text() == "ON" &&
           amp.server().zone("127.0.41.11", '1', 2).power == '1';
  }));
  const auto received = amp.server().received("127.0.41.11");
  // Exactly one line: zero would mean the click was lost, two that it was sent again.
  EXPECT_EQ(std::count(received.begin(), received.end(), "<12PR01"), 1);
  // The selected zone is still zone 1, its cache as its own query left it.
  EXPECT_EQ(controller().Select_button_RX, 1);
  // 20 comes from "<11VO20"; zone 4's volume would read 30 here.
  EXPECT_EQ(controller().read_V0.get(), "20");
  EXPECT_TRUE(window_->grabWindow().save(QStringLiteral(ZR_SCREENSHOT_DIR "all_zones.png")));

  clickIn(AllZonesSheet::kSheet, "AllZones.close");
  ASSERT_TRUE(waitFor([&] { return !shown(AllZonesSheet::kSheet); }));
  scrollToTop();
  EXPECT_TRUE(item("zoneMark2")->isVisible());
  EXPECT_TRUE(item("zoneMark5")->isVisible());
  // Zone 1 was given "<11PR01" and is the selected zone, zone 5 was given nothing, so their fills
  // must differ.
  EXPECT_EQ(item("zoneMark1")->property("fill").value<QColor>(), QColor("#a8ed00"));
  EXPECT_EQ(item("zoneMark5")->property("fill").value<QColor>(), QColor("#8796a5"));
}

TEST_F(AllZonesScreenTest, AVolumeLimitIsDrawnOnTheMeterAndADragStopsThere) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.41.21"}));
  amp.server().apply("127.0.41.21", "<11PR01");
  amp.server().apply("127.0.41.21", "<11VO12");
  open("127.0.41.21", {{"volume_limit_1", "24"}});
  ASSERT_TRUE(linked());
  ASSERT_TRUE(waitFor([&] { return item("volumeLimitLine")->isVisible(); }));
  // The line stands where the slider's handle would at the limit.
  const QPoint atLimit = sliderPoint("Slider1", 24);
  QQuickItem* line = item("volumeLimitLine");
  // Mapped to the scene because sliderPoint() answers in scene coordinates; only x is compared, so
  // the height does not matter.
  const QPointF lineCentre = line->mapToScene({line->width() / 2, 0});
  EXPECT_NEAR(lineCentre.x(), atLimit.x(), 2);

  // Starts at 12, the volume the amplifier was given, and lets go at 36, well past the limit of
  // 24.
  drag("Slider1", 12, 36);
  ASSERT_TRUE(waitFor([&] { return amp.server().zone("127.0.41.21", '1', 1).volume == "24"; }));
  EXPECT_EQ(widget<Slider>("Slider1").value(), 24);
  // The handle stops there too, not under the pointer.
  ASSERT_TRUE(waitFor([&] { return item("Slider1")->property("value").toDouble() == 24.0; }));
  // A final volume of 24 would not show a louder line sent during the drag, so every volume line
  // is checked; substr(5) skips "<11VO", leaving 24 of "<11VO24".
  for (const std::string& sent : amp.server().received("127.0.41.21")) {
    if (sent.starts_with("<11VO")) {
      EXPECT_LE(std::stoi(sent.substr(5)), 24) << sent;
    }
  }
  EXPECT_TRUE(window_->grabWindow().save(QStringLiteral(ZR_SCREENSHOT_DIR "volume_limit.png")));
}

}  // namespace
}  // namespace zr::ui

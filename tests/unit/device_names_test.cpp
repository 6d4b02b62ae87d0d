/*
 * Names typed by the user are saved, shown and looked up again across restarts over one settings
 * file. A record's key starts with a device's address: for unit names, device name and place it is
 * the address shown in mobileIP1, for a slot name the address in that slot. Tests save through the
 * fields and buttons, run a frame so that the labels follow, then check both the labels and the
 * file. Restarting with another device must swap the first group of names and leave the slot names
 * as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqlite_store.hpp"
#include "support/restartable_app.hpp"

namespace zr {
namespace {

constexpr const char* kDeviceA = "127.0.51.1";
constexpr const char* kDeviceB = "127.0.51.2";
constexpr const char* kDeviceC = "127.0.51.3";

// Sessions of the app over one settings file: each session is a start of the app, linked to
// the device its "IP_CK" names, with the result slots holding A, B and C.
class DeviceNamesTest : public testing::RestartableAppTest {
 protected:
  DeviceNamesTest() {
    network.setOwnAddresses({{"127.0.0.1", true}, {"127.0.51.200", true}});
    for (const char* address : {kDeviceA, kDeviceB, kDeviceC})
      network.setDevice(address, MemoryNetwork::Behaviour::Amplifier);
    seed({{"ATIP_1", kDeviceA}, {"ATIP_2", kDeviceB}, {"ATIP_3", kDeviceC}});
  }

  void start(const std::string& device) {
    // The old session ends before the new address is seeded, so that the next start is the one to
    // read it.
    end();
    seed({{"IP_CK", device}});
    RestartableAppTest::start();
    app().frames(2);
    // A failed ASSERT leaves only this helper; the calling test goes on, so the first failure is
    // the one to look at.
    ASSERT_EQ(app().text("mobileIP1"), device);
  }

  std::string text(const std::string& label) { return app().text(label); }
  // Types `text` into a field and presses its save button.
  void save(const std::string& field, const std::string& typed, const std::string& component,
            const std::string& operation, const std::string& argument = {}) {
    app().widget<Label>(field).type(typed);
    // The argument is the unit number for the operation shared by the units; the slot operations
    // have their number in the name and take none.
    ASSERT_EQ(app().host.call(component + "." + operation, argument), std::nullopt);
    app().frames(1);
  }
  std::vector<std::string> unitNames() { return {text("m1"), text("s1"), text("s2")}; }
  std::vector<std::string> unitMirrors() { return {text("m1_1"), text("s1_1"), text("s2_1")}; }
  std::vector<std::string> slotNames() {
    return {text("IP1_NAME_text"), text("IP2_NAME_text"), text("IP3_NAME_text")};
  }
  // Reads the settings file through a store of its own, so it sees what was really saved and not
  // what the app holds in memory. No value means no record, which is different from a record
  // holding an empty name.
  std::optional<std::string> stored(const std::string& key) {
    SqliteStore reader(path());
    return reader.find(key);
  }
};

using Names = std::vector<std::string>;

TEST_F(DeviceNamesTest, EachDeviceKeepsItsOwnUnitNamesAndEverySlotItsNameAcrossRestarts) {
  start(kDeviceA);
  EXPECT_EQ(unitNames(), (Names{"MASTER", "SLAVE 1", "SLAVE 2"}));
  EXPECT_EQ(slotNames(), (Names{" toggle IP1", " toggle IP2", " toggle IP3"}));

  // Long enough to show that names are not shortened, and with a quote that would break out of an
  // SQL text if the name were pasted into the statement.
  const std::string longName = std::string(20000, 'x') + "'); DROP TABLE settings; --";
  // Units 1, 2 and 3 are stored under m1, s1 and s2, slots 1 to 3 under m1_1 to m1_3.
  save("目標名稱01", "客廳主機", "修改名稱", "更新IP名稱", "1");
  save("目標名稱03", longName, "修改名稱", "更新IP名稱", "3");
  save("IP1_NAME_write_text", "Living room", "修改名稱", "IP_NAME1");
  // Slot 3 holds another device than the connected one; its name is still its own.
  save("IP3_NAME_write_text", "露台", "修改名稱", "IP_NAME3");
  EXPECT_EQ(unitNames(), (Names{"客廳主機", "SLAVE 1", longName}));
  EXPECT_EQ(unitMirrors(), unitNames());
  EXPECT_EQ(slotNames(), (Names{"Living room", " toggle IP2", "露台"}));
  EXPECT_EQ(stored("127.0.51.1紀錄名稱m1"), "客廳主機");
  EXPECT_EQ(stored("127.0.51.1紀錄名稱s2"), longName);
  EXPECT_EQ(stored("127.0.51.1紀錄名稱m1_1"), "Living room");
  EXPECT_EQ(stored("127.0.51.3紀錄名稱m1_3"), "露台");
  // A default name is only shown; it must not be written as a record.
  EXPECT_EQ(stored("127.0.51.1紀錄名稱s1"), std::nullopt);

  start(kDeviceB);
  EXPECT_EQ(unitNames(), (Names{"MASTER", "SLAVE 1", "SLAVE 2"}));
  EXPECT_EQ(slotNames(), (Names{"Living room", " toggle IP2", "露台"}));
  save("目標名稱02", "Kitchen", "修改名稱", "更新IP名稱", "2");
  // An empty name is a saved name: after the restart below slot 2 shows nothing instead of its
  // default.
  save("IP2_NAME_write_text", "", "修改名稱", "IP_NAME2");
  EXPECT_EQ(unitNames(), (Names{"MASTER", "Kitchen", "SLAVE 2"}));
  EXPECT_EQ(stored("127.0.51.2紀錄名稱s1"), "Kitchen");
  EXPECT_EQ(stored("127.0.51.2紀錄名稱m1_2"), "");

  start(kDeviceA);
  EXPECT_EQ(unitNames(), (Names{"客廳主機", "SLAVE 1", longName}));
  EXPECT_EQ(slotNames(), (Names{"Living room", "", "露台"}));
  start(kDeviceB);
  EXPECT_EQ(unitNames(), (Names{"MASTER", "Kitchen", "SLAVE 2"}));
}

TEST_F(DeviceNamesTest, ASlotShowsTheNameOfTheAddressItHoldsNow) {
  start(kDeviceA);
  save("IP1_NAME_write_text", "Living room", "修改名稱", "IP_NAME1");
  save("IP2_NAME_write_text", "Kitchen", "修改名稱", "IP_NAME2");
  // The search puts another device into slot 2: it shows that device's slot-2 name.
  app().widget<Label>("toggle_button_IP2_ck_Text").setText(kDeviceA);
  app().frames(1);
  // The slot number is part of the key too: device A is "Living room" in slot 1 but has no record
  // for slot 2, so the default appears there.
  EXPECT_EQ(slotNames(), (Names{"Living room", " toggle IP2", " toggle IP3"}));
  app().widget<Label>("toggle_button_IP2_ck_Text").setText(kDeviceB);
  ASSERT_EQ(app().host.call("修改名稱.清除連線IP"), std::nullopt);
  // Checked before another frame runs, because the next one fills the labels from the records
  // again. Clearing empties the labels and leaves the saved names alone.
  EXPECT_EQ(slotNames(), (Names{"", "", ""}));
  app().frames(1);
  EXPECT_EQ(slotNames(), (Names{"Living room", "Kitchen", " toggle IP3"}));
}

TEST_F(DeviceNamesTest, WithAMessageInPlaceOfTheAddressNoUnitNameIsShownOrKept) {
  start(kDeviceA);
  save("目標名稱01", "Den", "修改名稱", "更新IP名稱", "1");
  // Texts the address label can hold in place of an address, the empty one included. Used as a
  // key's front part, they would create records that belong to no device.
  for (const char* message : {"Check IP location!", "Check device connection!", "Success ", ""}) {
    SCOPED_TRACE(message);
    app().widget<Label>("mobileIP1").setText(message);
    app().frames(1);
    EXPECT_EQ(unitNames(), (Names{"MASTER", "SLAVE 1", "SLAVE 2"}));
    app().widget<Label>("目標名稱02").setText("Patio");
    // The save has to be refused with a reason, and below neither the label nor the file may have
    // changed.
    EXPECT_NE(app().host.call("修改名稱.更新IP名稱", "2"), std::nullopt);
    app().widget<Label>("設備名稱_write_text").type("Patio");
    EXPECT_NE(app().host.call("修改名稱2.修正名稱"), std::nullopt);
    EXPECT_EQ(text("s1"), "SLAVE 1");
    EXPECT_EQ(text("設備名稱"), "Amplifier");
    EXPECT_EQ(stored(std::string(message) + "紀錄名稱s1"), std::nullopt);
    EXPECT_EQ(stored(std::string(message) + "紀錄名稱11"), std::nullopt);
  }
  app().widget<Label>("mobileIP1").setText(kDeviceA);
  app().frames(1);
  // The saved name was only hidden: it returns with the address.
  EXPECT_EQ(unitNames(), (Names{"Den", "SLAVE 1", "SLAVE 2"}));
  EXPECT_TRUE(app().logged("m1.text=MASTER"));
  EXPECT_TRUE(app().logged("目標名稱01.text=Den"));
}

TEST_F(DeviceNamesTest, TheDeviceNameAndPlaceAreRecordsOfTheConnectedDevice) {
  start(kDeviceA);
  EXPECT_EQ(text("設備名稱"), "Amplifier");
  EXPECT_EQ(text("設備位置"), "Home");
  save("設備名稱_write_text", "Den amp", "修改名稱2", "修正名稱");
  save("設備位置_write_text", "二樓", "修改名稱3", "修正名稱");
  EXPECT_EQ(text("設備名稱"), "Den amp");
  // The device's name and its place have keys of their own, ending in 11 and 31, apart from those
  // of the units and slots.
  EXPECT_EQ(stored("127.0.51.1紀錄名稱11"), "Den amp");
  EXPECT_EQ(stored("127.0.51.1紀錄名稱31"), "二樓");
  start(kDeviceB);
  EXPECT_EQ(text("設備名稱"), "Amplifier");
  EXPECT_EQ(text("設備位置"), "Home");
  start(kDeviceA);
  EXPECT_EQ(text("設備名稱"), "Den amp");
  EXPECT_EQ(text("設備位置"), "二樓");
}

TEST_F(DeviceNamesTest, TheMirrorLogsItsLinesWhenTheyChangeNotOnEveryFrame) {
  start(kDeviceA);
  app().frames(30);
  // A default name begins with a blank, which makes three blanks after the equals signs.
  const Names mirror = {"ip01.text_紀錄名稱m1_1==  127.0.51.1", "a_ip01 ==  127.0.51.1紀錄名稱m1_1",
                        "ip01.text_紀錄名稱m1_2==   toggle IP2",
                        "ip01.text_紀錄名稱m1_3==   toggle IP3"};
  for (const auto& line : mirror) {
    // The count runs over the session's lines so far, more than 30 frames of them, so a line
    // logged on every frame would show up many times.
    const auto& all = app().logLines();
    EXPECT_EQ(std::count(all.begin(), all.end(), line), 1) << line;
  }
  save("IP2_NAME_write_text", "Kitchen", "修改名稱", "IP_NAME2");
  app().frames(30);
  const auto& all = app().logLines();
  // The save adds one line with the slot's address and one with the new name, and the 30 frames
  // after it repeat neither.
  EXPECT_EQ(std::count(all.begin(), all.end(), "ip01.text_紀錄名稱m1_2==  127.0.51.2"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "ip01.text_紀錄名稱m1_2==  Kitchen"), 1);
}

}  // namespace
}  // namespace zr

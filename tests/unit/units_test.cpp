#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "support/memory_app.hpp"
#include "support/restartable_app.hpp"
#include "support/wire_reader.hpp"

namespace zr {
namespace {

using Lines = std::vector<std::string>;

const char* const kUnitButtons[] = {"masterbutton01", "masterbutton02", "masterbutton03"};
const char* const kUnitOperations[] = {"MASTER_machine", "SLAVE1_machine", "SLAVE2_machine"};

std::string unitText(int unit) { return std::to_string(unit); }

// Zone 1 of each unit plays its own source at its own volume, so lines sent from another
// unit's status show.
void giveEachUnitItsOwnZoneOne(sim::AmpChain& device) {
  for (int unit = 1; unit <= 3; ++unit) {
    device.apply("<" + unitText(unit) + "1CH0" + std::to_string(unit + 1));
    device.apply("<" + unitText(unit) + "1VO" + std::to_string(10 + unit));
  }
}
Lines partyLines(int unit) {
  return {"<" + unitText(unit) + "0CH0" + std::to_string(unit + 1),
          "<" + unitText(unit) + "0VO" + std::to_string(10 + unit)};
}

// Linked on MASTER, zone 1 selected, the restore and refresh after scene start done; every
// zone of the chain named "U<unit>-<zone number>".
class UnitsTest : public testing::MemoryAppTest {
 protected:
  void SetUp() override {
    withDevice();
    giveEachUnitItsOwnZoneOne(network.chain(kDevice));
    for (int unit = 1; unit <= 3; ++unit)
      for (int zone = 1; zone <= 18; ++zone)
        store.write("min_bt" + unitText(unit) + std::to_string(zone), name(unit, zone));
    load();
    app.runFor(0.9);
    wire();
  }
  static std::string name(int unit, int zone) {
    return "U" + unitText(unit) + "-" + std::to_string(zone);
  }
  void call(const std::string& operation) {
    ASSERT_EQ(app.host.call(operation), std::nullopt) << operation;
  }
  // From now on the device answers only when told to, as a slow one would.
  void answerLate() { network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent); }
  void answerNow(int unit, int zone) {
    sim::AmpChain& chain = network.chain(kDevice);
    const char u = unitText(unit)[0];
    network.sendToClients(kDevice,
                          sim::AmpChain::statusLine(u, zone, chain.zone(u, zone)) + "\r\n");
  }
  void storeParty(int unit) {
    store.write("partymode_ck0" + unitText(unit), "1");
    store.save();
  }
};

struct SwitchCase {
  int unit;
  bool party;      // party mode stored as on for the unit switched to
  bool fourZones;  // every drop-down set to four zones before the switch
};

void PrintTo(const SwitchCase& t, std::ostream* os) {
  *os << "unit " << t.unit << (t.party ? ", party" : "") << (t.fourZones ? ", 4 zones" : "");
}

class UnitSwitchTest : public UnitsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(UnitSwitchTest, RefreshesRelabelsAndRestoresTheUnitsOwnPartyMode) {
  const SwitchCase& t = GetParam();
  const std::string u = unitText(t.unit);
  if (t.fourZones) {
    for (int n = 1; n <= 3; ++n) {
      app.widget<Dropdown>("zonepickS" + unitText(n)).setItem(1);
      call("切換" + unitText(n));
    }
  }
  if (t.party) storeParty(t.unit);

  answerLate();
  call(kUnitOperations[t.unit - 1]);
  // At once: the unit, its button, and party mode as stored for it.
  EXPECT_EQ(c().machine.get(), u);
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(app.widget<Button>(kUnitButtons[n - 1]).picture(),
              n == t.unit ? "MASTER_ON" : "MASTER_OFF");
  EXPECT_EQ(c().parymode, t.party);
  EXPECT_EQ(c().parymode_CK, !t.party);
  EXPECT_EQ(app.picture("image_b10"), t.party ? "image_b10_on" : "image_b10_off");
  EXPECT_TRUE(app.logged("machine =" + u));

  // The restore runs while the cache still holds MASTER's zone; the answer comes after it.
  app.frames(1);
  answerNow(t.unit, 1);
  app.runFor(0.4);
  Lines expected{"?" + u + "1", "?" + u + "1"};
  if (t.party)
    for (const std::string& line : partyLines(t.unit)) expected.push_back(line);
  EXPECT_EQ(lines(), expected);
  EXPECT_EQ(c().parymode, t.party);
  EXPECT_EQ(app.picture("image_b10"), t.party ? "image_b10_on" : "image_b10_off");

  const int count = t.fourZones ? 4 : 6;
  const int first = 1 + (t.unit - 1) * count;
  for (int k = 1; k <= 6; ++k) {
    // Buttons above the count keep what they showed: MASTER's names from scene start.
    const std::string shown = k <= count ? name(t.unit, first + k - 1) : name(1, k);
    EXPECT_EQ(app.text("Text_b" + std::to_string(k)), shown) << k;
  }
  EXPECT_EQ(app.widget<Panel>("切換機器要關閉選項1").shown(), !t.fourZones);
  EXPECT_EQ(app.widget<Panel>("切換機器要關閉選項2").shown(), !t.fourZones);
  EXPECT_EQ(app.text("顯示6或4text"), t.fourZones ? "4 ZONES" : "6 ZONES");
  EXPECT_EQ(c().判斷6或4開關, count);

  for (int n = 1; n <= 3; ++n) {
    const bool partyStored = t.party && n == t.unit;
    EXPECT_EQ(store.find("partymode_ck0" + unitText(n)),
              partyStored ? std::optional<std::string>("1") : std::nullopt)
        << n;
    EXPECT_EQ(store.find("切換變數" + unitText(n) + "列表"),
              t.fourZones ? std::optional<std::string>("1") : std::nullopt)
        << n;
  }
  // The second unit's choice is stored without a log line.
  EXPECT_EQ(app.logged("切換1變數1"), t.fourZones);
  EXPECT_EQ(app.logged("切換3變數1"), t.fourZones);
  for (const std::string& line : app.logLines()) EXPECT_NE(line.rfind("切換2變數", 0), 0u);
}

std::vector<SwitchCase> everySwitch() {
  std::vector<SwitchCase> cases;
  for (int unit = 1; unit <= 3; ++unit)
    for (bool party : {false, true})
      for (bool fourZones : {false, true}) cases.push_back({unit, party, fourZones});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ThreeUnitsPartyAndZoneCounts, UnitSwitchTest,
                         ::testing::ValuesIn(everySwitch()), [](const auto& info) {
                           const SwitchCase& t = info.param;
                           return std::string(t.unit == 1 ? "Master" : "Slave") +
                                  (t.unit == 1 ? "" : unitText(t.unit - 1)) +
                                  (t.party ? "PartyOn" : "PartyOff") +
                                  (t.fourZones ? "FourZones" : "SixZones");
                         });

TEST_F(UnitsTest, TwoQuickSwitchesRestoreOnlyTheLastUnitOnce) {
  storeParty(1);
  storeParty(2);
  call("MASTER_machine");
  app.frames(2);
  call("SLAVE1_machine");
  app.runFor(0.5);
  Lines expected{"?11", "?11", "?21", "?21"};
  for (const std::string& line : partyLines(2)) expected.push_back(line);
  EXPECT_EQ(lines(), expected);
  EXPECT_TRUE(c().parymode);
}

TEST_F(UnitsTest, PartyOffRightAfterARestoreSendsNoRestoreLines) {
  storeParty(2);
  call("SLAVE1_machine");
  app.frames(1);
  c().b10_button();
  app.frames(1);
  app.runFor(0.4);
  EXPECT_EQ(lines(), (Lines{"?21", "?21"}));
  EXPECT_FALSE(c().parymode);
  EXPECT_EQ(app.picture("image_b10"), "image_b10_off");
  EXPECT_EQ(store.find("partymode_ck02"), "0");
}

// Whatever the cache holds, a unit that does not answer its refresh gets no party lines.
TEST_F(UnitsTest, ASilentUnitGetsPartyModeButNoLines) {
  storeParty(2);
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  call("SLAVE1_machine");
  app.runFor(0.4);
  EXPECT_EQ(lines(), (Lines{"?21", "?21"}));
  EXPECT_TRUE(c().parymode);
  EXPECT_EQ(app.picture("image_b10"), "image_b10_on");
  EXPECT_TRUE(app.logged("partyRestoreLines: no answer to ?21 yet; nothing done"));
}

TEST_F(UnitsTest, ZoneCountChoicesWaitForTheNextRelabel) {
  app.widget<Dropdown>("zonepickS1").setItem(1);
  call("切換1");
  app.frames(2);
  EXPECT_EQ(app.text("顯示6或4text"), "6 ZONES");
  EXPECT_TRUE(app.widget<Panel>("切換機器要關閉選項1").shown());
  EXPECT_EQ(store.saved().at("切換變數1列表"), "1");
  call("SLAVE1_machine");
  app.frames(1);
  EXPECT_EQ(app.text("Text_b1"), name(2, 5));
  EXPECT_EQ(app.text("Text_b6"), name(2, 10));
  EXPECT_EQ(app.text("Text_b6_3"), name(2, 10));
  EXPECT_EQ(app.text("顯示6或4text"), "6 ZONES");
}

// Without a link the relabel waits for one; party mode is still brought in line.
TEST(UnitsWithoutALink, PartyModeFollowsTheUnitAndTheRelabelWaits) {
  VirtualClock clock;
  MemoryNetwork network;
  MemoryStore store;
  store.write("IP_CK", "127.0.50.99");
  store.write("partymode_ck02", "1");
  network.setOwnAddresses({{"127.0.0.1", true}});
  testing::TestApp app(clock, network, store);
  app.beforeFrame = [&] { clock.advance(testing::TestApp::kFrame); };
  app.load();
  app.runFor(0.9);
  ASSERT_EQ(app.host.call("SLAVE1_machine"), std::nullopt);
  app.runFor(0.4);
  EXPECT_EQ(app.controller().min_bt, 1);
  EXPECT_EQ(app.text("Text_b1"), "ZONE1");
  EXPECT_TRUE(app.controller().parymode);
  EXPECT_EQ(app.picture("image_b10"), "image_b10_on");
  EXPECT_TRUE(app.logged("partyRestoreLines: no answer to ?21 yet; nothing done"));
}

// A stored choice the screen does not offer reads as the default and stays as it is.
struct StrangeValue {
  const char* key;
  const char* value;
  const char* name;
};

void PrintTo(const StrangeValue& t, std::ostream* os) { *os << t.name; }

class StrangeStoredValueTest : public testing::MemoryAppTest,
                               public ::testing::WithParamInterface<StrangeValue> {};

TEST_P(StrangeStoredValueTest, ReadsAsTheDefaultAndIsNotWrittenBack) {
  const StrangeValue& t = GetParam();
  withDevice();
  store.write(t.key, t.value);
  store.save();
  load();
  EXPECT_EQ(c().Select_button, 1);  // scene start ran to its end
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(app.widget<Dropdown>("zonepickS" + unitText(n)).item(), 0) << n;
  EXPECT_EQ(app.text("顯示6或4text"), "6 ZONES");
  EXPECT_TRUE(app.widget<Panel>("切換機器要關閉選項2").shown());
  EXPECT_EQ(c().判斷6或4開關, 6);
  EXPECT_FALSE(c().parymode);
  EXPECT_EQ(app.picture("image_b10"), "image_b10_off");
  app.runFor(0.9);
  EXPECT_EQ(lines(), (Lines{"?11", "?11", "?11"}));
  EXPECT_EQ(app.picture("image_b10"), "image_b10_off");
  EXPECT_EQ(store.saved().at(t.key), t.value);
}

INSTANTIATE_TEST_SUITE_P(HandEditedOrOlder, StrangeStoredValueTest,
                         ::testing::Values(StrangeValue{"切換變數1列表", "four", "MasterCountWord"},
                                           StrangeValue{"切換變數2列表", "", "Slave1CountEmpty"},
                                           StrangeValue{"partymode_ck01", "yes", "MasterPartyWord"},
                                           StrangeValue{"partymode_ck01", "2", "MasterPartyTwo"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored zone count that is a number other than 0 or 1 stays the drop-down's item and counts
// as the relabel table says: four zones for its own unit, and no numbering at all for a unit
// above it.
struct StoredCountCase {
  const char* stored[3];  // "切換變數1列表" to "切換變數3列表"
  int items[3];           // the drop-downs after scene start
  int unit;               // switched to after scene start
  int first;              // its first zone number; 0: nothing is relabelled
  int count;
  const char* name;
};

void PrintTo(const StoredCountCase& t, std::ostream* os) { *os << t.name; }

class StoredCountTest : public testing::MemoryAppTest,
                        public ::testing::WithParamInterface<StoredCountCase> {};

TEST_P(StoredCountTest, NumbersTheZonesAsTheRelabelTableSays) {
  const StoredCountCase& t = GetParam();
  withDevice();
  for (int n = 1; n <= 3; ++n) store.write("切換變數" + unitText(n) + "列表", t.stored[n - 1]);
  for (int unit = 1; unit <= 3; ++unit)
    for (int zone = 1; zone <= 18; ++zone)
      store.write("min_bt" + unitText(unit) + std::to_string(zone),
                  "U" + unitText(unit) + "-" + std::to_string(zone));
  store.save();
  load();
  const bool masterSix = t.items[0] == 0;
  EXPECT_EQ(app.text("顯示6或4text"), masterSix ? "6 ZONES" : "4 ZONES");
  EXPECT_EQ(c().判斷6或4開關, masterSix ? 6 : 4);
  EXPECT_EQ(app.widget<Panel>("切換機器要關閉選項1").shown(), masterSix);
  app.runFor(0.9);

  ASSERT_EQ(app.host.call(kUnitOperations[t.unit - 1]), std::nullopt);
  app.runFor(0.5);
  for (int k = 1; k <= 6; ++k) {
    const bool relabelled = t.first != 0 && k <= t.count;
    const std::string shown = relabelled
                                  ? "U" + unitText(t.unit) + "-" + std::to_string(t.first + k - 1)
                                  : "U1-" + std::to_string(k);
    EXPECT_EQ(app.text("Text_b" + std::to_string(k)), shown) << k;
  }
  if (t.first != 0) {
    EXPECT_EQ(app.text("顯示6或4text"), t.count == 6 ? "6 ZONES" : "4 ZONES");
    EXPECT_EQ(c().判斷6或4開關, t.count);
  } else {
    EXPECT_EQ(c().判斷6或4開關, masterSix ? 6 : 4) << "left as scene start set it";
  }
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(app.widget<Dropdown>("zonepickS" + unitText(n)).item(), t.items[n - 1]) << n;
    EXPECT_EQ(store.saved().at("切換變數" + unitText(n) + "列表"), t.stored[n - 1]) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    HandEditedOrOlder, StoredCountTest,
    ::testing::Values(
        StoredCountCase{{"2", "0", "0"}, {2, 0, 0}, 1, 1, 4, "MasterTwoHasFourZones"},
        StoredCountCase{{"2", "0", "0"}, {2, 0, 0}, 2, 0, 0, "AboveMasterTwoNothingIsRelabelled"},
        StoredCountCase{
            {"-1", "0", "0"}, {-1, 0, 0}, 3, 0, 0, "AboveMasterNegativeNothingIsRelabelled"},
        StoredCountCase{{"0", "7", "0"}, {0, 7, 0}, 2, 7, 4, "SlaveOneSevenHasFourZones"},
        StoredCountCase{
            {"0", "7", "0"}, {0, 7, 0}, 3, 0, 0, "AboveSlaveOneSevenNothingIsRelabelled"},
        StoredCountCase{{"1", "0", "-1"}, {1, 0, -1}, 3, 11, 4, "SlaveTwoNegativeHasFourZones"},
        StoredCountCase{{"four", "", "x"}, {0, 0, 0}, 3, 13, 6, "NoNumberReadsAsSix"}),
    [](const auto& info) { return std::string(info.param.name); });

// Party mode on for one unit, then the pause screen and back: the new main screen shows unit
// 1's own party mode from its first frame, and the volume goes where that says.
struct ResumeCase {
  int partyUnit;
  bool partyShown;
  const char* volumeLine;
  const char* name;
};

void PrintTo(const ResumeCase& t, std::ostream* os) { *os << t.name; }

class ResumeTest : public UnitsTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, ThePartyButtonTellsTheTruthThroughoutAndVolumeFollowsIt) {
  const ResumeCase& t = GetParam();
  call(kUnitOperations[t.partyUnit - 1]);
  app.frames(1);
  c().b10_button();
  app.runFor(0.4);
  ASSERT_TRUE(c().parymode);
  ASSERT_EQ(store.saved().at("partymode_ck0" + unitText(t.partyUnit)), "1");
  wire();

  app.host.pause(true);
  ASSERT_EQ(app.host.sceneIndex(), kPauseSceneIndex);
  while (app.host.sceneIndex() != kMainSceneIndex) app.frames(1);
  const double resumed = clock.now();
  while (clock.now() < resumed + 1.0) {
    ASSERT_EQ(c().parymode, t.partyShown) << clock.now() - resumed;
    ASSERT_EQ(app.picture("image_b10"), t.partyShown ? "image_b10_on" : "image_b10_off")
        << clock.now() - resumed;
    app.frames(1);
  }
  app.widget<Slider>("Slider1").setValue(25);
  Lines expected{"?11", "?11", "?11"};
  if (t.partyShown)
    for (const std::string& line : partyLines(1)) expected.push_back(line);
  expected.push_back(t.volumeLine);
  EXPECT_EQ(lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    PauseAndResume, ResumeTest,
    ::testing::Values(ResumeCase{1, true, "<10VO25", "PartyOnForMaster"},
                      // Unit 1's party mode is off: so is the button, and so is the volume.
                      ResumeCase{2, false, "<11VO25", "PartyOnForSlave1Only"}),
    [](const auto& info) { return std::string(info.param.name); });

// The app on a real settings file, started afresh as a user would, class-wide state and all.
class PartyRestartTest : public testing::RestartableAppTest {
 protected:
  static constexpr const char* kDevice = "127.0.50.41";

  PartyRestartTest() {
    network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
    giveEachUnitItsOwnZoneOne(network.chain(kDevice));
    seed({{"IP_CK", kDevice}});
  }

  void call(const std::string& operation) {
    ASSERT_EQ(app().host.call(operation), std::nullopt) << operation;
  }
  Lines lines() { return sent_.lines(); }

 private:
  testing::WireReader sent_{network, kDevice};
};

TEST_F(PartyRestartTest, PartyModeOfUnitTwoReturnsOnlyOnUnitTwo) {
  start();
  app().runFor(0.9);
  call("SLAVE1_machine");
  app().frames(1);
  c().b10_button();
  app().runFor(0.4);
  ASSERT_EQ(store().find("partymode_ck02"), "1");

  start();
  lines();
  app().runFor(0.9);
  EXPECT_EQ(lines(), (Lines{"?11", "?11", "?11"}));
  EXPECT_TRUE(app().logged("partymode_ck=0"));
  EXPECT_FALSE(c().parymode);
  EXPECT_EQ(app().picture("image_b10"), "image_b10_off");

  call("SLAVE1_machine");
  app().runFor(0.4);
  EXPECT_EQ(lines(), (Lines{"?21", "?21", "<20CH03", "<20VO12"}));
  EXPECT_TRUE(c().parymode);
  EXPECT_EQ(app().picture("image_b10"), "image_b10_on");

  call("MASTER_machine");
  app().runFor(0.4);
  EXPECT_EQ(lines(), (Lines{"?11", "?11"}));
  EXPECT_FALSE(c().parymode);
  EXPECT_EQ(app().picture("image_b10"), "image_b10_off");
  EXPECT_EQ(store().find("partymode_ck01"), std::nullopt);
  EXPECT_EQ(store().find("partymode_ck02"), "1");
}

}  // namespace
}  // namespace zr

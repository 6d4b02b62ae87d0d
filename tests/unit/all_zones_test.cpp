// The all-zones sheet: every zone of the selected unit read one at a time on the exact wire,
// listed as the device reports it, with the selected zone, its cached status and a pending
// decision left as they were.
#include "zones/all_zones_sheet.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display_text.hpp"
#include "platform/widget_description.hpp"
#include "scenes/scenes.hpp"
#include "support/audio_app.hpp"

namespace zr {
namespace {

using Sheet = AllZonesSheet;

class AllZonesTest : public testing::AudioAppTest {
 protected:
  void SetUp() override {
    AudioAppTest::SetUp();
    // Six zones, each in a state of its own.
    for (const char* line : {"<11PR01", "<11VO20", "<11CH02", "<13PR01", "<13MU01", "<13VO05",
                             "<13CH06", "<14PR01", "<14VO38", "<15VO03", "<16PR01", "<16CH04"})
      device().apply(line);
    store.write("source12", "Radio");
    store.write("source16", "Tape");
    store.write("min_bt13", "Den");
    c().min_bt = 1;
    app.frames(1);
    wire();
  }
  Outcome call(const std::string& operation, const std::string& argument = {}) {
    return app.host.call(std::string(kAllZonesName) + "." + operation, argument);
  }
  // The main screen loaded again with `key` set, linked, and every zone read once by the sheet.
  void reloadAndReadWith(const char* key, const char* value) {
    store.write(key, value);
    app.load();
    network.settle();
    app.runFor(0.9);
    ASSERT_EQ(call("open"), Outcome{});
    app.runFor(0.5);
  }
  std::vector<std::string> rowOf(int k) {
    std::vector<std::string> cells;
    for (const char* what :
         {Sheet::kName, Sheet::kPower, Sheet::kMute, Sheet::kVolume, Sheet::kSource})
      cells.push_back(app.text(Sheet::row(what, k)));
    return cells;
  }
  // The status cache and every widget of the main screen but the sheet's and the marks.
  std::vector<std::string> untouched() {
    std::vector<std::string> all = {*c().readData_rx.get(),
                                    c().read_Connection.get(),
                                    c().read_power.get(),
                                    c().read_Mute.get(),
                                    c().read_V0.get(),
                                    c().read_BL.get(),
                                    c().read_TR.get(),
                                    c().read_BS.get(),
                                    c().read_CH.get(),
                                    std::to_string(c().statusLines.get()),
                                    std::to_string(c().Select_button_RX),
                                    c().machine.get()};
    for (Widget* w : app.host.scene()->widgets().all()) {
      // The link strip follows the queries, as it should.
      if (w->name().starts_with("allZones") || w->name().starts_with("zoneMark") ||
          w->name().starts_with("link"))
        continue;
      std::string s = w->name() + ":";
      for (const WidgetProperty& p : describe(*w).state)
        s += std::visit(
                 [](const auto& v) -> std::string {
                   using T = std::decay_t<decltype(v)>;
                   if constexpr (std::is_same_v<T, std::string>)
                     return v;
                   else if constexpr (std::is_same_v<T, PictureName>)
                     return v.name;
                   else if constexpr (std::is_arithmetic_v<T>)
                     return std::to_string(v);
                   else
                     return "-";
                 },
                 p.value) +
             "|";
      all.push_back(s);
    }
    return all;
  }
};

TEST_F(AllZonesTest, ListsEveryZoneOneAtATimeAndLeavesTheSelectedZoneAsItWas) {
  const auto before = untouched();
  ASSERT_EQ(call("open"), Outcome{});
  EXPECT_TRUE(app.widget<Panel>(Sheet::kSheet).shown());
  EXPECT_EQ(app.text(Sheet::kUnit), "MASTER");
  EXPECT_EQ(app.text(Sheet::kShown), "6");
  app.runFor(0.5);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?11", "?12", "?13", "?14", "?15", "?16"}));
  const std::vector<std::vector<std::string>> rows = {
      {"ZONE1", "ON", "", "20", "Radio"},   {"ZONE2", "OFF", "", "10", "Source1"},
      {"Den", "ON", "MUTED", "5", "Tape"},  {"ZONE4", "ON", "", "38", "Source1"},
      {"ZONE5", "OFF", "", "0", "Source1"}, {"ZONE6", "ON", "", "10", "Source4"}};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(rowOf(k), rows[k - 1]) << "row " << k;
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(app.text(Sheet::mark(k)), rows[k - 1][1] == "ON" ? "on" : "off") << k;
  EXPECT_EQ(app.text(Sheet::kStatus), "");
  EXPECT_EQ(untouched(), before) << "the cache, the selected zone and the main screen";

  // A row's power switch: that zone's line, then that zone read again.
  ASSERT_EQ(call("power", "2"), Outcome{});
  app.runFor(0.3);
  EXPECT_EQ(lines(), (std::vector<std::string>{"<12PR01", "?12"}));
  EXPECT_EQ(rowOf(2), (std::vector<std::string>{"ZONE2", "ON", "", "10", "Source1"}));
  EXPECT_EQ(app.text(Sheet::mark(2)), "on");
  ASSERT_EQ(call("power", "3"), Outcome{});
  app.runFor(0.3);
  EXPECT_EQ(lines(), (std::vector<std::string>{"<13PR00", "?13"}));
  EXPECT_EQ(app.text(Sheet::row(Sheet::kPower, 3)), "OFF");
  EXPECT_EQ(untouched(), before);

  // A tap on a row selects the zone as its button does.
  ASSERT_EQ(call("select", "4"), Outcome{});
  EXPECT_FALSE(app.widget<Panel>(Sheet::kSheet).shown());
  app.runFor(0.3);
  EXPECT_EQ(lines(), std::vector<std::string>{"?14"});
  EXPECT_EQ(c().Select_button_RX, 4);
  EXPECT_EQ(app.widget<Slider>("Slider1").value(), 38);
}

// A decision waiting for its own answer keeps it: the sheet asks only once it has run.
TEST_F(AllZonesTest, APendingDecisionReadsItsOwnAnswer) {
  ASSERT_EQ(app.host.call("POWER_BUTTON"), Outcome{});
  ASSERT_EQ(call("open"), Outcome{});
  app.runFor(0.8);
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"?11", "<11PR00", "?11", "?12", "?13", "?14", "?15", "?16"}));
  EXPECT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_OFF_1");
  EXPECT_EQ(app.text(Sheet::row(Sheet::kPower, 1)), "OFF");
  EXPECT_FALSE(app.logged("POWER_BUTTON_CK: no answer to ?11 yet; nothing done"));
}

TEST_F(AllZonesTest, AFourZoneUnitListsFourAndAZoneThatDoesNotAnswerShowsUnknown) {
  c().zonepickS1.setItem(1);
  ASSERT_EQ(call("open"), Outcome{});
  EXPECT_EQ(app.text(Sheet::kShown), "4");
  EXPECT_FALSE(app.widget<Button>(Sheet::row(Sheet::kPowerButton, 5)).interactable());
  EXPECT_EQ(call("power", "5"), Outcome{"no zone row 5"});
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  app.runFor(1.5);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?11", "?12", "?13", "?14"}));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(app.text(Sheet::row(Sheet::kPower, k)), "?") << k;
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(app.text(Sheet::mark(k)), "") << k;
}

// A zone name of megabytes (a damaged store) is listed cut, as the screens show it, while the
// zone's own label, which the rename panel and a dump read, keeps it whole.
TEST_F(AllZonesTest, AVeryLongZoneNameIsListedCutAndKeptWholeByItsZone) {
  const std::string name =
      std::string(kMaxShownCharacters - 1, 'a') + "廳廳" + std::string(1 << 20, 'z');
  store.write("min_bt12", name);
  c().min_bt = 1;
  app.frames(1);
  ASSERT_EQ(call("open"), Outcome{});
  app.runFor(1.5);
  EXPECT_EQ(app.text("Text_b2"), name);
  EXPECT_EQ(app.text(Sheet::row(Sheet::kName, 2)),
            std::string(kMaxShownCharacters - 1, 'a') + "廳…");
  EXPECT_EQ(app.text(Sheet::row(Sheet::kName, 3)), "Den");
}

// The live refresh of the selected zone keeps its row and mark true between the sheet's reads.
TEST_F(AllZonesTest, TheSelectedZonesMarkFollowsTheLiveRefresh) {
  reloadAndReadWith("live_refresh", "2");
  ASSERT_EQ(call("close"), Outcome{});
  ASSERT_EQ(app.text(Sheet::mark(1)), "on");
  device().apply("<11PR00");
  ASSERT_TRUE(app.until([this] { return app.text(Sheet::mark(1)) == "off"; }, 2.5));
  EXPECT_EQ(app.text(Sheet::mark(4)), "on") << "the other zones keep what the sheet read";
}

// With the sheet closed and no live refresh, the marks and rows change only by what the main
// screen sends and by the answers it shows: a unit's power, a zone's power and volume, a zone
// selection's own answer; a status that answers nothing (a silent device) changes no row.
TEST_F(AllZonesTest, TheMarksFollowWhatTheMainScreenSendsAndShows) {
  ASSERT_EQ(call("open"), Outcome{});
  app.runFor(0.5);
  ASSERT_EQ(call("close"), Outcome{});
  wire();
  const auto marks = [this] {
    std::string all;
    for (int k = 1; k <= 6; ++k) all += app.text(Sheet::mark(k)) + " ";
    return all;
  };
  ASSERT_EQ(marks(), "on off on on off on ");

  ASSERT_EQ(app.host.call("b9_button"), Outcome{});
  app.runFor(0.3);
  ASSERT_EQ(lines(), std::vector<std::string>{"<10PR00"});
  EXPECT_EQ(marks(), "off off off off off off ") << "every zone of the unit switched off";

  device().apply("<14PR01");
  ASSERT_EQ(app.host.call("b4_button"), Outcome{});
  app.runFor(0.7);
  EXPECT_EQ(marks(), "off off off on off off ") << "zone 4 as its selection's answer showed it";
  slider("Slider1").setValue(25);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?14", "<14VO25"}));
  app.frames(1);
  EXPECT_EQ(rowOf(4), (std::vector<std::string>{"ZONE4", "ON", "", "25", "Source1"}));

  ASSERT_EQ(app.host.call("POWER_BUTTON"), Outcome{});
  app.runFor(0.5);
  ASSERT_EQ(lines(), (std::vector<std::string>{"?14", "<14PR00"}));
  EXPECT_EQ(marks(), "off off off off off off ") << "zone 4 switched off";

  // The cache still holds zone 4 on; zone 2's selection is shown it, unanswered.
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  ASSERT_EQ(app.host.call("b2_button"), Outcome{});
  app.runFor(0.7);
  ASSERT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_ON_1");
  EXPECT_EQ(marks(), "off off off off off off ") << "no answer, no change";
}

// A slow device's answer to a zone the sheet gave up on is that zone's, not the next row's.
TEST_F(AllZonesTest, AnAnswerThatComesLateIsNotTakenForTheNextZone) {
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  ASSERT_EQ(call("open"), Outcome{});
  app.runFor(Sheet::kAnswerWait + 0.05);
  ASSERT_EQ(lines(), (std::vector<std::string>{"?11", "?12"}));
  network.sendToClients(kDevice, statusOf('1', 1));
  app.frames(2);
  EXPECT_EQ(app.text(Sheet::row(Sheet::kPower, 2)), "?") << "zone 1's answer is not zone 2's";
  network.sendToClients(kDevice, statusOf('1', 2));
  app.frames(2);
  EXPECT_EQ(rowOf(2), (std::vector<std::string>{"ZONE2", "OFF", "", "10", "Source1"}));
}

// What was read over a link is of the device as it was then: once that link is lost the marks
// and rows say nothing, and a new link, after a loss or in place of the link, shows only what
// is read over it.
TEST_F(AllZonesTest, WhatWasReadOverALostLinkIsNotShownAsKnown) {
  reloadAndReadWith("auto_reconnect", "1");
  ASSERT_EQ(app.text(Sheet::mark(4)), "on");
  network.dropLinks(kDevice);
  ASSERT_TRUE(app.until([this] { return !c().isConnect.get(); }, 2));
  app.frames(1);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(app.text(Sheet::mark(k)), "") << k;
    EXPECT_EQ(app.text(Sheet::row(Sheet::kPower, k)), "?") << k;
  }
  ASSERT_EQ(call("close"), Outcome{});

  // Tried again on its own.
  device().apply("<14PR00");
  ASSERT_TRUE(app.until([this] { return c().isConnect.get(); }, 3));
  app.frames(1);
  EXPECT_EQ(app.text(Sheet::mark(4)), "");
  wire();
  ASSERT_EQ(call("open"), Outcome{});
  app.runFor(1.5);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?11", "?12", "?13", "?14", "?15", "?16"}));
  EXPECT_EQ(app.text(Sheet::mark(4)), "off");
  ASSERT_EQ(call("close"), Outcome{});

  // A link that takes the place of this one, with no loss between them.
  app.widget<Label>("Manually_Text").setText(kDevice);
  ASSERT_EQ(app.host.call("Manually"), Outcome{});
  app.frames(1);
  EXPECT_EQ(app.text(Sheet::mark(4)), "");
}

}  // namespace
}  // namespace zr

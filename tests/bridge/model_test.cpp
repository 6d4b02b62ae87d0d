// The bridge's model of the chain: what a status line says of its zone, what changed since the
// last publish, the discovery configs and the removals, and the layout's own checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "bridge/chain_layout.hpp"
#include "bridge/discovery.hpp"
#include "bridge/zone_report.hpp"

namespace zr::bridge {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// "#>" + positions 2-6, power (7), 8, mute (9), 10-11, volume, treble, bass, balance, source.
constexpr char kStatus[] = "#>11000100000712100805";

TEST(ReadStatus, TellsEveryFieldOfAWholeLine) {
  ChainLayout layout({6});
  layout.nameSources({"Radio", "TV", "Phono", "CD", "Aux", "Stream"});
  const ZoneReport report = readStatus(kStatus, layout);
  EXPECT_EQ(report[Property::Power], "ON");
  EXPECT_EQ(report[Property::Mute], "OFF");
  EXPECT_EQ(report[Property::Volume], "7");
  EXPECT_EQ(report[Property::Treble], "12");
  EXPECT_EQ(report[Property::Bass], "10");
  EXPECT_EQ(report[Property::Balance], "8");
  EXPECT_EQ(report[Property::Source], "Aux");
}

TEST(ReadStatus, TellsNothingItCannotRead) {
  const ChainLayout layout({6});
  // 15 characters: power, mute and volume only.
  const ZoneReport shortLine = readStatus("#>1100010100071", layout);
  EXPECT_EQ(shortLine[Property::Volume], "7");
  EXPECT_FALSE(shortLine[Property::Balance]);
  EXPECT_FALSE(shortLine[Property::Source]);

  // Mute "2" is not "1": sound on, as the app reads it. Letters for levels and a source beyond
  // six tell nothing.
  const ZoneReport odd = readStatus("#>1100010200A7x2100809", layout);
  EXPECT_EQ(odd[Property::Mute], "OFF");
  EXPECT_FALSE(odd[Property::Volume]);
  EXPECT_FALSE(odd[Property::Treble]);
  EXPECT_EQ(odd[Property::Bass], "10");
  EXPECT_FALSE(odd[Property::Source]);

  EXPECT_TRUE(readStatus("OK", layout).empty());
  EXPECT_TRUE(readStatus(">#11000100000712100805", layout).empty());
  EXPECT_TRUE(readStatus("", layout).empty());
}

TEST(PublishedStates, GivesOnlyWhatChanged) {
  const ChainLayout layout({6});
  PublishedStates published;
  EXPECT_FALSE(published.known({1, 2}));
  EXPECT_EQ(published.changes({1, 2}, readStatus(kStatus, layout)).size(), 7u);
  EXPECT_TRUE(published.known({1, 2}));
  EXPECT_TRUE(published.changes({1, 2}, readStatus(kStatus, layout)).empty());
  // Same line for another zone: all new there.
  EXPECT_EQ(published.changes({1, 3}, readStatus(kStatus, layout)).size(), 7u);
  // Volume 25 and power off; a short line changes nothing it does not tell.
  EXPECT_THAT(published.changes({1, 2}, readStatus("#>1100000000251", layout)),
              ElementsAre(Pair(Property::Power, "OFF"), Pair(Property::Volume, "25")));
  const auto all = published.all();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].second[Property::Volume], "25");
  EXPECT_EQ(all[0].second[Property::Treble], "12");
}

TEST(ChainLayout, RefusesWhatNoChainHas) {
  EXPECT_THROW(ChainLayout({}), std::invalid_argument);
  EXPECT_THROW(ChainLayout({6, 6, 6, 6}), std::invalid_argument);
  EXPECT_THROW(ChainLayout({6, 5}), std::invalid_argument);
  ChainLayout layout({6, 4, 6});
  EXPECT_EQ(layout.zones().size(), 16u);
  EXPECT_TRUE(layout.exists({3, 6}));
  EXPECT_FALSE(layout.exists({2, 5}));
  EXPECT_THROW(layout.nameSources({"A", "B", "C", "D", "E", "A"}), std::invalid_argument);
  EXPECT_THROW(layout.nameSources({"A", "B", "", "D", "E", "F"}), std::invalid_argument);
  EXPECT_THROW(layout.limitVolume(19, 20), std::invalid_argument);
  EXPECT_THROW(layout.limitVolume(1, 100), std::invalid_argument);
  EXPECT_THROW(layout.nameUnit(4, "Attic"), std::invalid_argument);
  // Zone numbers as the zone rename keeps them: unit 2's first zone is 7 whatever the counts.
  layout.nameZone(7, "Kitchen");
  layout.limitVolume(7, 25);
  EXPECT_EQ(layout.zoneName({2, 1}), "Kitchen");
  EXPECT_EQ(layout.zoneName({3, 2}), "ZONE14");
  EXPECT_EQ(layout.volumeMax({2, 1}), 25);
  EXPECT_EQ(layout.volumeMax({1, 1}), 99);
  // 0 is the app's "no limit", not a zone held silent.
  layout.limitVolume(7, 0);
  EXPECT_EQ(layout.volumeMax({2, 1}), 99);
}

class Discovery : public ::testing::Test {
 protected:
  Discovery() : layout({6, 4}), topics("zone-remote", "homeassistant", "zr") {
    layout.nameUnit(2, "Garden");
    layout.nameZone(8, "Patio");
    layout.limitVolume(8, 30);
  }
  nlohmann::json config(const std::string& topic) const {
    for (const auto& message : discoveryConfigs(layout, topics, "9.9"))
      if (message.topic == topic) return nlohmann::json::parse(message.payload);
    ADD_FAILURE() << "no config on " << topic;
    return {};
  }
  ChainLayout layout;
  Topics topics;
};

TEST_F(Discovery, AnnouncesEachEntityOfEveryZoneUnderItsUnitsDevice) {
  const auto configs = discoveryConfigs(layout, topics, "9.9");
  EXPECT_EQ(configs.size(), 10u * 7u);
  std::set<std::string> uniqueIds;
  for (const auto& message : configs)
    uniqueIds.insert(nlohmann::json::parse(message.payload).at("unique_id").get<std::string>());
  EXPECT_EQ(uniqueIds.size(), configs.size());
  // The same ids from a second run: a hub keeps its entities across restarts.
  EXPECT_EQ(discoveryConfigs(layout, topics, "9.9"), configs);

  const auto volume = config("homeassistant/number/zr/u2_z2_volume/config");
  EXPECT_EQ(volume, nlohmann::json::parse(R"({
    "name": "Patio Volume", "unique_id": "zr_u2_z2_volume",
    "state_topic": "zone-remote/2/2/volume", "command_topic": "zone-remote/2/2/volume/set",
    "availability_topic": "zone-remote/availability", "qos": 1, "retain": false,
    "icon": "mdi:volume-high", "min": 0, "max": 30, "step": 1, "mode": "slider",
    "device": {"identifiers": ["zr_unit2"], "name": "Garden", "model": "Amplifier unit 2, 4 zones"},
    "origin": {"name": "zone-remote-bridge", "sw_version": "9.9"}})"));

  const auto power = config("homeassistant/switch/zr/u1_z1_power/config");
  EXPECT_EQ(power.at("payload_on"), "ON");
  EXPECT_EQ(power.at("payload_off"), "OFF");
  EXPECT_EQ(power.at("device").at("name"), "MASTER");
  EXPECT_EQ(config("homeassistant/number/zr/u1_z1_volume/config").at("max"), 99);
  EXPECT_EQ(config("homeassistant/number/zr/u1_z1_treble/config").at("max"), 14);
  EXPECT_EQ(config("homeassistant/number/zr/u1_z1_balance/config").at("max"), 20);
  EXPECT_EQ(
      config("homeassistant/select/zr/u1_z6_source/config").at("options"),
      nlohmann::json::parse(R"(["Source1","Source2","Source3","Source4","Source5","Source6"])"));
}

TEST_F(Discovery, RemovesEveryZoneTheChainLacks) {
  std::set<std::string> removed;
  for (const auto& message : removals(layout, topics)) {
    EXPECT_EQ(message.payload, "");
    removed.insert(message.topic);
  }
  // Zones 5 and 6 of unit 2 and all of unit 3: 8 zones, 7 configs and 7 states each.
  EXPECT_EQ(removed.size(), 8u * 14u);
  EXPECT_TRUE(removed.contains("homeassistant/switch/zr/u2_z5_power/config"));
  EXPECT_TRUE(removed.contains("zone-remote/2/6/source"));
  EXPECT_TRUE(removed.contains("homeassistant/select/zr/u3_z1_source/config"));
  for (const auto& message : discoveryConfigs(layout, topics, "9.9"))
    EXPECT_FALSE(removed.contains(message.topic)) << message.topic;
}

}  // namespace
}  // namespace zr::bridge

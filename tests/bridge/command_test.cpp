// Commands from the hub: the topic's zone and property, the payload checked against the chain and
// the ranges, and the exact command text the app would write for it.
#include <gtest/gtest.h>

#include <string>

#include "bridge/command.hpp"
#include "bridge/topics.hpp"
#include "support/test_names.hpp"

namespace zr::bridge {
namespace {

// MASTER with six zones, SLAVE 1 with four; zone 3 may go up to 30, zone 8 (unit 2's second) to 20.
ChainLayout chain() {
  ChainLayout layout({6, 4});
  layout.limitVolume(3, 30);
  // Limits take the zone number that counts six to a unit, so 8 is 6 + 2 and means {2, 2}, the
  // zone the LimitOfUnit2Zone2 row asks about.
  layout.limitVolume(8, 20);
  // A source's place in this list is its number on the wire: TV is second and goes out as CH02,
  // Stream is sixth and goes out as CH06.
  layout.nameSources({"Radio", "TV", "Phono", "CD", "Aux", "Stream"});
  return layout;
}

// One row of the payload table: commandFor gets the zone, property and payload, and its answer
// must match line to the byte.
struct Case {
  const char* name;
  ZoneId zone;
  Property property;
  const char* payload;
  // Empty: refused.
  const char* line;
};

class CommandFor : public ::testing::TestWithParam<Case> {};

TEST_P(CommandFor, GivesTheAppsLineOrNothing) {
  const Case& c = GetParam();
  const Command command = commandFor(chain(), c.zone, c.property, c.payload);
  if (*c.line == '\0') {
    // The dereference is reached only when the check fails, and then line holds a value to show.
    EXPECT_FALSE(command.line) << *command.line;
    EXPECT_FALSE(command.refusal.empty());
  } else {
    // ASSERT, not EXPECT: the next line dereferences line, so the test must leave here if the
    // command was refused.
    ASSERT_TRUE(command.line) << command.refusal;
    EXPECT_EQ(*command.line, c.line);
  }
}

// An accepted line is "<", the unit and zone digits, a two-letter code, two digits and "\n\r", so
// bass 7 in {2, 1} becomes <21BS07. Volume 4 goes out as 00 while 5 stays 05; a whole number may
// carry ".0", but "25.5" and "25." are refused. Zone 3 takes 30 and refuses 31. {1, 7} is refused,
// not carried over to unit 2, whose first zone has number 7.
INSTANTIATE_TEST_SUITE_P(
    Payloads, CommandFor,
    ::testing::Values(Case{"PowerOn", {1, 3}, Property::Power, "ON", "<13PR01\n\r"},
                      Case{"PowerOff", {1, 3}, Property::Power, "OFF", "<13PR00\n\r"},
                      Case{"MuteOn", {2, 4}, Property::Mute, "ON", "<24MU01\n\r"},
                      Case{"MuteOff", {1, 1}, Property::Mute, "OFF", "<11MU00\n\r"},
                      Case{"PowerLowerCase", {1, 3}, Property::Power, "on", ""},
                      Case{"PowerOne", {1, 3}, Property::Power, "1", ""},
                      Case{"Volume25", {1, 1}, Property::Volume, "25", "<11VO25\n\r"},
                      Case{"VolumeAsHubFloat", {1, 1}, Property::Volume, "25.0", "<11VO25\n\r"},
                      Case{"VolumeFourIsFloor", {1, 1}, Property::Volume, "4", "<11VO00\n\r"},
                      Case{"Volume5", {1, 1}, Property::Volume, "5", "<11VO05\n\r"},
                      Case{"Volume99", {1, 1}, Property::Volume, "99", "<11VO99\n\r"},
                      Case{"Volume100", {1, 1}, Property::Volume, "100", ""},
                      Case{"VolumeNegative", {1, 1}, Property::Volume, "-1", ""},
                      Case{"VolumeFraction", {1, 1}, Property::Volume, "25.5", ""},
                      Case{"VolumePointOnly", {1, 1}, Property::Volume, "25.", ""},
                      Case{"VolumeSpace", {1, 1}, Property::Volume, " 25", ""},
                      Case{"VolumeEmpty", {1, 1}, Property::Volume, "", ""},
                      Case{"VolumeWord", {1, 1}, Property::Volume, "loud", ""},
                      Case{"VolumeHuge", {1, 1}, Property::Volume, "99999999999", ""},
                      Case{"VolumeAtLimit", {1, 3}, Property::Volume, "30", "<13VO30\n\r"},
                      Case{"VolumeAboveLimit", {1, 3}, Property::Volume, "31", ""},
                      Case{"LimitOfUnit2Zone2", {2, 2}, Property::Volume, "21", ""},
                      Case{"Balance20", {1, 2}, Property::Balance, "20", "<12BL20\n\r"},
                      Case{"Balance0", {1, 2}, Property::Balance, "0", "<12BL00\n\r"},
                      Case{"Balance21", {1, 2}, Property::Balance, "21", ""},
                      Case{"Treble14", {1, 2}, Property::Treble, "14", "<12TR14\n\r"},
                      Case{"Treble15", {1, 2}, Property::Treble, "15", ""},
                      Case{"Bass7", {2, 1}, Property::Bass, "7", "<21BS07\n\r"},
                      Case{"SourceByName", {1, 3}, Property::Source, "TV", "<13CH02\n\r"},
                      Case{"SourceLast", {2, 4}, Property::Source, "Stream", "<24CH06\n\r"},
                      Case{"SourceUnknown", {1, 3}, Property::Source, "Source2", ""},
                      Case{"SourceNumber", {1, 3}, Property::Source, "2", ""},
                      Case{"ZoneFiveOfFour", {2, 5}, Property::Power, "ON", ""},
                      Case{"UnitNotInChain", {3, 1}, Property::Power, "ON", ""},
                      Case{"ZoneSeven", {1, 7}, Property::Power, "ON", ""}),
    [](const auto& info) { return testing::nameOf(info.param.name); });

// Where ours is false, zone and property are fillers that the test does not compare.
struct TopicCase {
  const char* name;
  const char* topic;
  bool ours;
  ZoneId zone;
  Property property;
};

class CommandTarget : public ::testing::TestWithParam<TopicCase> {};

TEST_P(CommandTarget, NamesZoneAndPropertyOfOurTopicsOnly) {
  const Topics topics("home/amps", "homeassistant", "zr");
  const auto target = topics.commandTarget(GetParam().topic);
  // Past this line the presence of target agrees with ours, so the return below ends just the rows
  // that expect no target.
  ASSERT_EQ(target.has_value(), GetParam().ours);
  if (!target) return;
  EXPECT_EQ(target->zone, GetParam().zone);
  EXPECT_EQ(target->property, GetParam().property);
  // The way back: building the topic from the parsed zone and property must give the same text, so
  // the parser and the builder cannot drift apart.
  EXPECT_EQ(topics.command(target->zone, target->property), GetParam().topic);
}

// Unit and zone are one digit each and not 0, so 9/9 is named while zones 10 and 0 are not. The
// root must match as whole levels: home/ampsx begins with home/amps yet is another root. A state
// topic, without /set, is no command.
INSTANTIATE_TEST_SUITE_P(
    Topics, CommandTarget,
    ::testing::Values(
        TopicCase{"Volume", "home/amps/1/3/volume/set", true, {1, 3}, Property::Volume},
        TopicCase{"Source", "home/amps/2/4/source/set", true, {2, 4}, Property::Source},
        // The chain decides later whether unit 9 exists.
        TopicCase{"AnyDigit", "home/amps/9/9/power/set", true, {9, 9}, Property::Power},
        TopicCase{"State", "home/amps/1/3/volume", false, {}, Property::Power},
        TopicCase{"ExtraLevel", "home/amps/1/3/volume/set/x", false, {}, Property::Power},
        TopicCase{"TwoDigitZone", "home/amps/1/10/volume/set", false, {}, Property::Power},
        TopicCase{"ZoneZero", "home/amps/1/0/power/set", false, {}, Property::Power},
        TopicCase{"UnknownProperty", "home/amps/1/3/loudness/set", false, {}, Property::Power},
        TopicCase{"RootLookalike", "home/ampsx/1/3/volume/set", false, {}, Property::Power},
        TopicCase{"OtherRoot", "other/1/3/volume/set", false, {}, Property::Power},
        TopicCase{"Empty", "", false, {}, Property::Power}),
    [](const auto& info) { return testing::nameOf(info.param.name); });

TEST(TopicsTest, RefuseWildcardsAndIdsAHubCannotTake) {
  // # and + are wildcards in MQTT subscriptions and may not stand in a topic that is published to.
  EXPECT_THROW(Topics("zone-remote/#", "homeassistant", "zr"), std::invalid_argument);
  EXPECT_THROW(Topics("zone-remote/+", "homeassistant", "zr"), std::invalid_argument);
  EXPECT_THROW(Topics("zone-remote/", "homeassistant", "zr"), std::invalid_argument);
  EXPECT_THROW(Topics("zone-remote", "", "zr"), std::invalid_argument);
  // The third argument becomes a level of the discovery topics and the start of each unique id, as
  // in homeassistant/number/zr/u2_z2_volume/config, so a slash in it would add a level.
  EXPECT_THROW(Topics("zone-remote", "homeassistant", "my amps"), std::invalid_argument);
  EXPECT_THROW(Topics("zone-remote", "homeassistant", "a/b"), std::invalid_argument);
  EXPECT_NO_THROW(Topics("home/zone-remote", "ha", "Living_room-2"));
}

}  // namespace
}  // namespace zr::bridge

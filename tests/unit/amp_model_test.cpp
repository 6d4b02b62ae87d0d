// The amplifier chain: command lines change exactly the addressed zones, zone queries answer
// with the fixed-layout status line, and anything else leaves the chain as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/status_line.hpp"
#include "sim/amp_model.hpp"
#include "support/test_names.hpp"

namespace zr::sim {
namespace {

using protocol::StatusField;
using protocol::StatusPiece;
using ::testing::ElementsAre;
using namespace std::string_literals;

// Units are addressed by their wire character, '1' to '3', while zones are plain integers counted
// from 1.
constexpr char kUnits[] = {'1', '2', '3'};

// Every zone except (unit, zone) still holds the starting values.
void expectOthersUntouched(const AmpChain& chain, char unit, int zone) {
  for (char u : kUnits)
    for (int z = 1; z <= AmpChain::kZones; ++z)
      if (u != unit || z != zone) {
        EXPECT_EQ(chain.zone(u, z), ZoneState{}) << u << z;
      }
}

TEST(AmpChain, StartsWithEveryZoneOffAtTheDefaultLevels) {
  const AmpChain chain;
  for (char u : kUnits) {
    for (int z = 1; z <= AmpChain::kZones; ++z) {
      const ZoneState& zone = chain.zone(u, z);
      // Other tests compare zones with ZoneState{}, so the values here pin down what "unchanged"
      // means to them. Levels are two-digit text, as they travel on the wire.
      EXPECT_EQ(zone.power, '0');
      EXPECT_EQ(zone.mute, '0');
      EXPECT_EQ(zone.volume, "10");
      EXPECT_EQ(zone.treble, "07");
      EXPECT_EQ(zone.bass, "07");
      EXPECT_EQ(zone.balance, "10");
      EXPECT_EQ(zone.source, "01");
    }
  }
}

// The expected state names just the fields that differ from the starting values. An empty {}
// therefore means that the lines cancelled out, as switching on and then off does.
struct CommandCase {
  const char* name;
  std::vector<std::string> lines;
  char unit;
  int zone;
  ZoneState expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the struct's raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class ZoneCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ZoneCommand, ChangesOnlyTheAddressedZone) {
  const CommandCase& c = GetParam();
  AmpChain chain;
  // A command is carried out silently and only a query gets an answer, so each line here must
  // return nullopt.
  for (const auto& line : c.lines) EXPECT_EQ(chain.apply(line), std::nullopt) << line;
  EXPECT_EQ(chain.zone(c.unit, c.zone), c.expected);
  expectOthersUntouched(chain, c.unit, c.zone);
}

// A command is '<', the unit, the zone, a two-letter property and two digits: <13VO25 sets the
// volume of unit 1, zone 3 to 25. The positional state in the last case follows the field order
// power, mute, volume, treble, bass, balance, source.
const CommandCase kCommandCases[] = {
    {"PowerOn", {"<13PR01"}, '1', 3, {.power = '1'}},
    {"PowerOnThenOff", {"<13PR01", "<13PR00"}, '1', 3, {}},
    {"Mute", {"<13MU01"}, '1', 3, {.mute = '1'}},
    {"MuteThenSoundOn", {"<13MU01", "<13MU00"}, '1', 3, {}},
    {"Volume", {"<13VO25"}, '1', 3, {.volume = "25"}},
    {"VolumeFloor", {"<25VO00"}, '2', 5, {.volume = "00"}},
    {"VolumeTop", {"<36VO99"}, '3', 6, {.volume = "99"}},
    {"Treble", {"<21TR12"}, '2', 1, {.treble = "12"}},
    {"Bass", {"<32BS03"}, '3', 2, {.bass = "03"}},
    {"Balance", {"<14BL05"}, '1', 4, {.balance = "05"}},
    {"Source", {"<13CH02"}, '1', 3, {.source = "02"}},
    {"SourceSix", {"<16CH06"}, '1', 6, {.source = "06"}},
    {"LastLevelWins", {"<13VO07", "<13VO25"}, '1', 3, {.volume = "25"}},
    {"AllProperties",
     {"<25PR01", "<25MU01", "<25VO07", "<25TR12", "<25BS10", "<25BL08", "<25CH05"},
     '2',
     5,
     {'1', '1', "07", "12", "10", "08", "05"}},
};

// The case's name becomes part of the test's name, so it must be unique within its table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AmpChain, ZoneCommand, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A zone digit of 0 addresses the whole unit, so <20VO30 sets the volume of zones 1 to 6 of unit
// 2.
TEST(AmpChain, ZoneZeroSetsEverySixZonesOfThatUnitOnly) {
  AmpChain chain;
  chain.apply("<20VO30");
  chain.apply("<20PR01");
  chain.apply("<20CH04");
  // Mute, treble, bass and balance are left at their starting values here, so the comparison also
  // shows that unit-wide commands touch nothing but the property they name.
  const ZoneState expected{.power = '1', .volume = "30", .source = "04"};
  for (int z = 1; z <= AmpChain::kZones; ++z) {
    EXPECT_EQ(chain.zone('2', z), expected) << z;
    EXPECT_EQ(chain.zone('1', z), ZoneState{}) << z;
    EXPECT_EQ(chain.zone('3', z), ZoneState{}) << z;
  }
}

TEST(AmpChain, ZoneCommandAfterZoneZeroOverridesOneZone) {
  AmpChain chain;
  chain.apply("<10VO30");
  // The later line wins for its own zone: zone 4 ends at 12 while the other five keep 30.
  chain.apply("<14VO12");
  for (int z = 1; z <= AmpChain::kZones; ++z)
    EXPECT_EQ(chain.zone('1', z).volume, z == 4 ? "12" : "30") << z;
}

// The setup lines run first on a fresh chain; the answer is the whole status line, compared
// character by character.
struct QueryCase {
  const char* name;
  std::vector<std::string> setup;
  std::string query;
  std::string answer;
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class ZoneQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(ZoneQuery, AnswersTheTwentyTwoCharacterStatusLine) {
  const QueryCase& c = GetParam();
  AmpChain chain;
  for (const auto& line : c.setup) chain.apply(line);
  const auto answer = chain.apply(c.query);
  // The ASSERT ends the test when there is no answer, so the empty optional is not dereferenced
  // below.
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, c.answer);
  EXPECT_EQ(answer->size(), AmpChain::kStatusLength);
}

// After "#>" come ten two-character groups, the first holding unit and zone and the last five
// volume, treble, bass, balance and source. In the answer to ?25 the tail 0712100805 is volume 07,
// treble 12, bass 10, balance 08 and source 05.
const QueryCase kQueryCases[] = {
    {"StartingValues", {}, "?11", "#>11000000001007071001"},
    {"LastUnitLastZone", {}, "?36", "#>36000000001007071001"},
    {"EveryField",
     {"<25PR01", "<25MU01", "<25VO07", "<25TR12", "<25BS10", "<25BL08", "<25CH05"},
     "?25",
     "#>25000101000712100805"},
    {"MutedAndOn", {"<13PR01", "<13MU01", "<13VO25"}, "?13", "#>13000101002507071001"},
    {"UnitWideThenQueryOneZone", {"<30VO33", "<30CH03"}, "?34", "#>34000000003307071003"},
    {"OtherZoneUnchanged", {"<13VO25"}, "?12", "#>12000000001007071001"},
};

INSTANTIATE_TEST_SUITE_P(AmpChain, ZoneQuery, ::testing::ValuesIn(kQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The app's own cutter reads back what the chain holds: the two sides agree on the layout.
TEST(AmpChain, StatusLineCutsBackIntoTheZoneState) {
  AmpChain chain;
  for (const char* line :
       {"<25PR01", "<25MU01", "<25VO07", "<25TR12", "<25BS10", "<25BL08", "<25CH05"})
    chain.apply(line);
  // The cutter lists balance before treble, although the line carries treble, bass and then
  // balance. The five two-digit values all differ, so a swap between two of them would show.
  EXPECT_THAT(
      protocol::cutStatusLine(*chain.apply("?25")),
      ElementsAre(StatusPiece{StatusField::Connection, "#"}, StatusPiece{StatusField::Power, "1"},
                  StatusPiece{StatusField::Mute, "1"}, StatusPiece{StatusField::Volume, "07"},
                  StatusPiece{StatusField::Balance, "08"}, StatusPiece{StatusField::Treble, "12"},
                  StatusPiece{StatusField::Bass, "10"}, StatusPiece{StatusField::Source, "05"}));
}

class IgnoredLine : public ::testing::TestWithParam<std::string> {};

TEST_P(IgnoredLine, AnswersNothingAndChangesNothing) {
  AmpChain chain;
  EXPECT_EQ(chain.apply(GetParam()), std::nullopt);
  // Unit '0' and zone 0 match no real zone, so nothing is excluded and all 18 zones are compared
  // with their starting values.
  expectOthersUntouched(chain, '0', 0);
}

// The s suffix and the explicit length of 7 keep bytes that a C string would end at. The last line
// is "<13VO", a zero byte and the digit 5: as long as a valid command, so its length alone cannot
// get it refused.
INSTANTIATE_TEST_SUITE_P(
    AmpChain, IgnoredLine,
    ::testing::Values(""s, "garbage"s, "\x01\x02\xff\x7f"s, "OK"s, "#>11000000001007071001"s,
                      // the header button's zone "11" and zones or units out of range
                      "<111PR01"s, "<17VO25"s, "<43VO25"s, "<03VO25"s, "?17"s, "?10"s, "?41"s,
                      "?111"s, "?1"s, "?"s,
                      // malformed commands
                      "<13VO2"s, "<13VO255"s, "<13VOxx"s, "<13VO-1"s, "<13vo25"s, "<13XX01"s,
                      " <13VO25"s, "<13VO25 "s, "?13 "s, "<13"s, "<"s,
                      // values a switch or a source cannot take
                      "<13PR02"s, "<13PR1x"s, "<13MU11"s, "<13CH00"s, "<13CH07"s, "<13CH10"s,
                      // a refused unit-wide value leaves every zone alone
                      "<10VO2x"s, "<10CH09"s, "<10PR05"s,
                      // a command with its line end still on it
                      "<13VO25\r"s, "<13VO25\n"s, "?13\r"s, std::string("<13VO\0\x35", 7)),
    [](const auto& info) { return zr::testing::nameOf(info.param); });

// Arbitrary bytes never throw and never leave a zone with a value the wire could not carry.
TEST(AmpChain, RandomBytesLeaveOnlyWellFormedState) {
  // The fixed seed repeats the same lines on each run, so a failure can be reproduced.
  std::mt19937 random(20240611);
  // Mostly the protocol's own characters, so that the lines come closer to real commands than
  // evenly spread bytes would. Line ends, a control byte and 0xff are mixed in.
  const std::string alphabet = "<?#>0123456789PRMUVOBLTRBSCH\r\n\x01\xff ";
  AmpChain chain;
  for (int i = 0; i < 20000; ++i) {
    // Lengths run from 0 to 9, which takes in the empty line, the 3 characters of a query, the 7
    // of a command and lines too long for either.
    std::string line(random() % 10, ' ');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    // One chain takes all the lines, so the checks after the loop see whatever they left behind
    // together.
    EXPECT_NO_THROW(chain.apply(line));
  }
  // isdigit is undefined for negative values other than EOF, and a byte such as 0xff is negative
  // where char is signed, hence the casts.
  const auto twoDigits = [](const std::string& s) {
    return s.size() == 2 && std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::isdigit(static_cast<unsigned char>(s[1]));
  };
  for (char u : kUnits) {
    for (int z = 1; z <= AmpChain::kZones; ++z) {
      const ZoneState& zone = chain.zone(u, z);
      EXPECT_TRUE(zone.power == '0' || zone.power == '1');
      EXPECT_TRUE(zone.mute == '0' || zone.mute == '1');
      EXPECT_TRUE(twoDigits(zone.volume) && twoDigits(zone.treble) && twoDigits(zone.bass) &&
                  twoDigits(zone.balance));
      // Strings compare character by character, so "02x" also lies between "01" and "06"; the size
      // check rules it out.
      EXPECT_TRUE(zone.source >= "01" && zone.source <= "06" && zone.source.size() == 2)
          << zone.source;
    }
  }
}

// apply() ignores a bad address, but zone() throws for one. Zone 0 is refused here too: it stands
// for a whole unit in a command and names no single zone to read.
TEST(AmpChain, ZoneAccessorRejectsAddressesOutsideTheChain) {
  const AmpChain chain;
  for (const auto& [unit, zone] :
       std::vector<std::pair<char, int>>{{'0', 1}, {'4', 1}, {'1', 0}, {'1', 7}, {'3', -1}})
    EXPECT_THROW(chain.zone(unit, zone), std::out_of_range) << unit << zone;
}

}  // namespace
}  // namespace zr::sim

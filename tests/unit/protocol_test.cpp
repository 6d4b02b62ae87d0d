// Wire protocol codec: command builders, level encoding, status-line cutting and line
// framing. Pure functions, no sockets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/commands.hpp"
#include "protocol/line_framer.hpp"
#include "protocol/status_line.hpp"
#include "support/test_names.hpp"

namespace zr::protocol {

// Sits in the namespace of StatusPiece, outside the unnamed one, because gtest finds PrintTo by
// argument-dependent lookup. The field prints as its number and the value as an escaped literal,
// so a byte such as 0xff stays readable in a failure.
void PrintTo(const StatusPiece& p, std::ostream* os) {
  *os << static_cast<int>(p.field) << ':' << ::testing::PrintToString(std::string(p.value.view()));
}

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::string_literals;
using namespace std::string_view_literals;

// For cases whose names contain spaces, which gtest does not accept in a test name. Inside zr the
// prefix testing:: means zr::testing, so gtest's own names are written with a leading ::testing.
std::string nameOf(const auto& info) { return testing::nameOf(info.param.name); }

// ---------------------------------------------------------------------------------------------
// Level encoding

struct LevelCase {
  // Used unchanged as the test's name suffix, so letters, digits and underscores only.
  const char* name;
  int value;
  // Expected volume text. Volume has a floor that tone lacks: 1 to 4 become "00", and 5 is the
  // first value sent as itself, "05".
  const char* volume;
  // Expected tone text: zero-padded with no floor, so 4 gives "04" where volume gives "00".
  const char* tone;
};

class LevelEncoding : public ::testing::TestWithParam<LevelCase> {};

// Runs one number through both encoders, so a change that merges them fails at One and Four, the
// listed cases where the two texts differ.
TEST_P(LevelEncoding, GivesTwoDigits) {
  EXPECT_EQ(volumeLevel(GetParam().value), GetParam().volume);
  EXPECT_EQ(toneLevel(GetParam().value), GetParam().tone);
}

// Outside 0..99 the two-digit wire form cannot hold the value: clamped (our documented choice).
INSTANTIATE_TEST_SUITE_P(
    Boundaries, LevelEncoding,
    ::testing::Values(
        LevelCase{"IntMin", INT_MIN, "00", "00"}, LevelCase{"Minus1000", -1000, "00", "00"},
        LevelCase{"Minus1", -1, "00", "00"}, LevelCase{"Zero", 0, "00", "00"},
        LevelCase{"One", 1, "00", "01"}, LevelCase{"Four", 4, "00", "04"},
        LevelCase{"Five", 5, "05", "05"}, LevelCase{"Nine", 9, "09", "09"},
        LevelCase{"Ten", 10, "10", "10"}, LevelCase{"TwentyFive", 25, "25", "25"},
        LevelCase{"ThirtyEight", 38, "38", "38"}, LevelCase{"NinetyNine", 99, "99", "99"},
        LevelCase{"Hundred", 100, "99", "99"}, LevelCase{"IntMax", INT_MAX, "99", "99"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sweeps the values between the boundary cases. Volume is left out below ten because its floor
// breaks the plain padding rule there; the boundary cases cover it.
TEST(LevelEncodingRange, EveryValueFromTenIsItsOwnTextAndToneBelowTenIsZeroPadded) {
  for (int v = 10; v <= 99; ++v) {
    EXPECT_EQ(volumeLevel(v), std::to_string(v));
    EXPECT_EQ(toneLevel(v), std::to_string(v));
  }
  // The braces build a two-character string from '0' and the digit, so 7 gives "07".
  for (int v = 0; v <= 9; ++v)
    EXPECT_EQ(toneLevel(v), (std::string{'0', static_cast<char>('0' + v)}));
}

// ---------------------------------------------------------------------------------------------
// Command lines (the writer's extra LF is added by the link, not here)

struct CommandCase {
  const char* name;
  // Holds the builder's result, not its arguments: the builder runs while the parameter list is
  // made, before the test body compares the text.
  std::string line;
  const char* expected;
};

class Commands : public ::testing::TestWithParam<CommandCase> {};

// Compares the whole line, so a missing or swapped end character fails just like a wrong mnemonic
// or digit.
TEST_P(Commands, AreByteExact) { EXPECT_EQ(GetParam().line, GetParam().expected); }

// The first digit is the unit and what follows is the zone, so "?111" is unit 1, header zone 11.
// Levels and sources arrive as finished text: volumeLine puts "07" in as it is, and the floor and
// padding come from volumeLevel or toneLevel at the call.
INSTANTIATE_TEST_SUITE_P(
    EveryMnemonic, Commands,
    ::testing::Values(
        CommandCase{"zone query", zoneQuery("1", "3"), "?13\n\r"},
        CommandCase{"zone 1 after connecting", zoneQuery("2", "1"), "?21\n\r"},
        CommandCase{"header zone query", zoneQuery("1", "11"), "?111\n\r"},
        CommandCase{"zone power on", powerLine("1", "3", true), "<13PR01\n\r"},
        CommandCase{"zone power off", powerLine("2", "4", false), "<24PR00\n\r"},
        CommandCase{"header zone power", powerLine("1", "11", true), "<111PR01\n\r"},
        CommandCase{"unit power on", powerLine("3", kAllZones, true), "<30PR01\n\r"},
        CommandCase{"unit power off", powerLine("1", "0", false), "<10PR00\n\r"},
        CommandCase{"mute", muteLine("1", "6", true), "<16MU01\n\r"},
        CommandCase{"sound on", muteLine("1", "6", false), "<16MU00\n\r"},
        CommandCase{"header zone mute", muteLine("1", "11", true), "<111MU01\n\r"},
        CommandCase{"volume 7", volumeLine("1", "3", volumeLevel(7)), "<13VO07\n\r"},
        CommandCase{"volume 25", volumeLine("1", "3", volumeLevel(25)), "<13VO25\n\r"},
        CommandCase{"volume 4 is the floor", volumeLine("2", "5", volumeLevel(4)), "<25VO00\n\r"},
        CommandCase{"volume 9", volumeLine("2", "5", volumeLevel(9)), "<25VO09\n\r"},
        CommandCase{"volume 10", volumeLine("2", "5", volumeLevel(10)), "<25VO10\n\r"},
        CommandCase{"volume 38", volumeLine("3", "2", "38"), "<32VO38\n\r"},
        CommandCase{"unit volume from the cache", volumeLine("1", kAllZones, "07"), "<10VO07\n\r"},
        CommandCase{"balance 5", balanceLine("1", "3", toneLevel(5)), "<13BL05\n\r"},
        CommandCase{"balance 20", balanceLine("2", "2", toneLevel(20)), "<22BL20\n\r"},
        CommandCase{"treble", trebleLine("2", "2", toneLevel(7)), "<22TR07\n\r"},
        CommandCase{"bass", bassLine("2", "2", toneLevel(14)), "<22BS14\n\r"},
        CommandCase{"zone source", sourceLine("1", "3", "02"), "<13CH02\n\r"},
        CommandCase{"zone source 6", sourceLine("3", "5", "06"), "<35CH06\n\r"},
        CommandCase{"unit source", sourceLine("1", kAllZones, "02"), "<10CH02\n\r"}),
    [](const auto& info) { return nameOf(info); });

TEST(CommandBytes, UnitPowerOnIsNineBytesEndingLfCr) {
  // LF comes before CR here, the reverse of the usual pair. The order matters to a reader:
  // LineFramer counts CR LF as one end but LF CR as two.
  EXPECT_EQ(kLineEnd, "\n\r");
  const std::string on = powerLine("1", kAllZones, true);
  // 3C 31 30 50 52 30 31 0A 0D, then the writer's LF (0A) makes ten bytes on the wire.
  const std::vector<unsigned char> bytes(on.begin(), on.end());
  EXPECT_THAT(bytes, ::testing::ElementsAre(0x3C, 0x31, 0x30, 0x50, 0x52, 0x30, 0x31, 0x0A, 0x0D));
}

// ---------------------------------------------------------------------------------------------
// Status lines

// "#>" + "0" at 2-6, "1" at 7, "0" at 8 and 9, "0" at 10-11, 07 12 10 08 05 at 12-21.
constexpr std::string_view kFullLine = "#>00000100000712100805";

using Pieces = std::vector<StatusPiece>;
// Listed in the order the cutter assigns them, not by position: balance (18-19) comes before
// treble (14-15) and bass (16-17). Tests compare in order, so sorting this list by position would
// break them.
const Pieces kFullPieces{{StatusField::Connection, "#"sv}, {StatusField::Power, "1"sv},
                         {StatusField::Mute, "0"sv},       {StatusField::Volume, "07"sv},
                         {StatusField::Balance, "08"sv},   {StatusField::Treble, "12"sv},
                         {StatusField::Bass, "10"sv},      {StatusField::Source, "05"sv}};

// The first n pieces in assignment order, for lines too short for the rest. n must not exceed 8,
// the size of kFullPieces, or the iterator runs past the end.
Pieces firstPieces(std::size_t n) { return Pieces(kFullPieces.begin(), kFullPieces.begin() + n); }

struct CutCase {
  const char* name;
  // A std::string rather than a C string, because one case has NUL bytes in the middle.
  std::string line;
  // Empty means the line is not a status line at all; a line that starts with the marker gives at
  // least the connection piece.
  Pieces expected;
};

class StatusLineCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(StatusLineCut, AssignsThePiecesThatFitInOrder) {
  const CutCase& t = GetParam();
  // The expected list settles this answer too: even the bare marker "#>" yields one piece, so no
  // pieces and no status line are the same condition.
  EXPECT_EQ(isStatusLine(t.line), !t.expected.empty());
  EXPECT_THAT(cutStatusLine(t.line), ElementsAreArray(t.expected));
}

// In the fifteen-character case the last index is 14: volume at 12-13 fits, balance at 18-19 does
// not, and four pieces remain. The NUL case needs the s suffix, since without it the literal would
// end at its first NUL; its 14 bytes put 0xff at 7, 0x80 at 9 and the volume pair at 12-13.
INSTANTIATE_TEST_SUITE_P(
    Lines, StatusLineCut,
    ::testing::Values(
        CutCase{"twenty two characters", std::string(kFullLine), kFullPieces},
        CutCase{"characters after 21 ignored", std::string(kFullLine) + "XYZ\x01\xff", kFullPieces},
        CutCase{"fifteen characters stop before balance", "#>0000010000071", firstPieces(4)},
        CutCase{"marker alone", "#>", firstPieces(1)}, CutCase{"OK", "OK", {}},
        CutCase{"empty", "", {}}, CutCase{"hash alone", "#", {}},
        CutCase{"markers swapped", ">#00000100000712100805", {}},
        CutCase{"wrong second marker", "#<00000100000712100805", {}},
        CutCase{"leading space", " #>0000100000712100805", {}},
        CutCase{"NULs and high bytes",
                "#>\0\0\0\0\0\xff\0\x80\0\0\xfe\xfd"s,
                {{StatusField::Connection, "#"sv},
                 {StatusField::Power, "\xff"sv},
                 {StatusField::Mute, "\x80"sv},
                 {StatusField::Volume, "\xfe\xfd"sv}}}),
    [](const auto& info) { return nameOf(info); });

// How many pieces each line length gives: the prefix of the assignment order that fits.
TEST(StatusLineLength, EveryLengthGivesThePrefixThatFits) {
  // Ten characters beyond the 22 that are used, so lengths 23 to 32 show that extra text adds no
  // piece.
  const std::string longLine = std::string(kFullLine) + "0000000000";
  for (std::size_t len = 0; len <= longLine.size(); ++len) {
    // Each later condition that holds overwrites the earlier count. Lengths 16 to 19 stay at 4
    // although treble, and from 18 bass, would fit by themselves: cutting stops at the first piece
    // that does not fit, and balance is tried before them. Length 20 therefore jumps from 4 to 7.
    std::size_t expected = 0;
    if (len >= 2) expected = 1;   // connection (needs position 0; "#>" needs 2 anyway)
    if (len >= 8) expected = 2;   // power, 7
    if (len >= 10) expected = 3;  // mute, 9
    if (len >= 14) expected = 4;  // volume, 12-13
    if (len >= 20) expected = 7;  // balance 18-19, then treble 14-15 and bass 16-17 also fit
    if (len >= 22) expected = 8;  // source, 20-21
    EXPECT_THAT(cutStatusLine(std::string_view(longLine).substr(0, len)),
                ElementsAreArray(firstPieces(expected)))
        << "length " << len;
  }
}

// Puts all 256 byte values after the marker, so each expected value also reveals the position it
// was cut from.
TEST(StatusLineBytes, EveryByteValueIsCutLikeAnyOther) {
  std::string line = "#>";
  for (int b = 0; b < 256; ++b) line += static_cast<char>(b);
  // Position p holds byte p-2.
  const auto pieces = cutStatusLine(line);
  ASSERT_EQ(pieces.size(), 8u);
  EXPECT_EQ(pieces[1].value, "\x05"sv);
  EXPECT_EQ(pieces[2].value, "\x07"sv);
  // Positions 12-13 hold bytes 10 and 11. The first is LF, which the cutter takes as ordinary
  // text; splitting at line ends is the framer's work.
  EXPECT_EQ(pieces[3].value, "\x0a\x0b"sv);
  // Index 4 is balance, from positions 18-19, so its bytes are higher than those of treble and
  // bass at the next two indexes.
  EXPECT_EQ(pieces[4].value, "\x10\x11"sv);
  EXPECT_EQ(pieces[5].value, "\x0c\x0d"sv);
  EXPECT_EQ(pieces[6].value, "\x0e\x0f"sv);
  EXPECT_EQ(pieces[7].value, "\x12\x13"sv);
}

TEST(StatusLineBytes, RandomLinesCutToTheirOwnCharacters) {
  // The fixed seed gives the same lines on each run with a given standard library, so a failure
  // can be repeated.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 40);
  // Start positions in assignment order, matching the index of each piece; 18 stands before 14 and
  // 16 because balance is assigned first.
  constexpr std::size_t kFirst[] = {0, 7, 9, 12, 18, 14, 16, 20};
  for (int round = 0; round < 20000; ++round) {
    std::string line(static_cast<std::size_t>(length(rng)), '\0');
    for (char& c : line) c = static_cast<char>(byte(rng));
    // Two random bytes form the marker about once in 65536 lines, so half the rounds get it by
    // hand. Otherwise nearly all rounds would test only the rejection.
    if (round % 2 == 0 && line.size() >= 2) line[0] = '#', line[1] = '>';
    const auto pieces = cutStatusLine(line);
    if (!isStatusLine(line)) {
      EXPECT_THAT(pieces, IsEmpty());
      continue;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const std::size_t first = kFirst[i];
      // Pieces that start before position 12 are one character wide, the others two. Only contents
      // are compared here; how many pieces a length gives is checked by the length test.
      ASSERT_EQ(pieces[i].value, std::string_view(line).substr(first, first < 12 ? 1 : 2));
    }
  }
}

// Covers the helpers that match a status line to the query it answers. Each returns a fallback, an
// empty text or unit 1, for input that it cannot use.
TEST(StatusLineZone, ALineNamesTheUnitAndZoneItDescribesAndAQueryTheOneItAsks) {
  const std::pair<std::string_view, std::string_view> lines[] = {
      {"#>23000100001007071001", "23"},
      {"#>3600", "36"},
      {"#>11", "11"},
      {"#>000000000000", ""},
      {"#>41000100001007071001", ""},
      {"#>17000100001007071001", ""},
      {"#>1", ""},
      {"OK13", ""},
      {"#<13000100001007071001", ""},
  };
  // The unit and zone are the two characters after the marker. Unit 4, zone 7 and "00" give an
  // empty text, as do a line with only one character there and a line without the proper marker.
  for (const auto& [line, zone] : lines) EXPECT_EQ(statusLineZone(line), zone) << line;
  const std::pair<std::string_view, std::string_view> queries[] = {
      {"?13\n\r", "13"}, {"?111\n\r", "111"}, {"?21", "21"}, {"<13PR01\n\r", ""}};
  // A query's zone is the text between '?' and the line end, so a header zone gives three
  // characters, "111". A command such as "<13PR01" asks nothing and gives an empty text.
  for (const auto& [query, zone] : queries) EXPECT_EQ(askedZone(query), zone) << query;
  const std::pair<std::string_view, int> units[] = {
      {"?21\n\r", 2}, {"?3", 3}, {"<23PR01", 2}, {"?41", 1}, {"?01", 1}, {"?", 1}, {"", 1}};
  // The unit is read from the second character of a query or a command alike. A digit outside 1 to
  // 3, or none, falls back to unit 1: "?41" gives 1.
  for (const auto& [line, unit] : units) EXPECT_EQ(askedUnit(line), unit) << line;
}

// A third character throws instead of being cut off, so a wrong width in the cutter would show up
// as an exception rather than a shortened value.
TEST(FieldText, HoldsAtMostTwoCharacters) {
  EXPECT_EQ(FieldText("07"sv).view(), "07");
  EXPECT_EQ(FieldText().size(), 0u);
  EXPECT_THROW(FieldText("123"sv), std::length_error);
}

// ---------------------------------------------------------------------------------------------
// Line framing

struct Framed {
  std::vector<std::string> lines;
  // What finish() returned. No value means the input stopped at a line end, which differs from an
  // empty line in lines.
  std::optional<std::string> rest;
  bool operator==(const Framed&) const = default;
};

void PrintTo(const Framed& f, std::ostream* os) {
  *os << ::testing::PrintToString(f.lines) << " rest " << ::testing::PrintToString(f.rest);
}

// Takes finished lines, oldest first, until next() has none. Each is copied into a string of its
// own, since what next() returns is valid only until the next feed.
std::vector<std::string> drain(LineFramer& f) {
  std::vector<std::string> out;
  while (auto line = f.next()) out.emplace_back(*line);
  return out;
}

// Feeds input cut at the given offsets to a new framer and collects all that comes out. Offsets
// must ascend and stay within the input; equal ones give an empty piece. With "ab\ncd" and cuts 1
// and 4 the pieces are "a", "b\nc" and "d", giving the line "ab" and the rest "cd".
Framed frameInPieces(std::string_view input, const std::vector<std::size_t>& cuts,
                     std::size_t maxLine) {
  LineFramer f(maxLine);
  Framed result;
  std::size_t from = 0;
  // Drains after each piece, so lines are taken while a later one may still be incomplete.
  auto feed = [&](std::string_view piece) {
    f.feed(piece);
    for (auto& line : drain(f)) result.lines.push_back(std::move(line));
  };
  for (std::size_t cut : cuts) {
    feed(input.substr(from, cut - from));
    from = cut;
  }
  // The part after the last cut, or the whole input when there are no cuts. It is empty when the
  // last cut is at the end, which is allowed.
  feed(input.substr(from));
  if (auto rest = f.finish()) result.rest = std::string(*rest);
  return result;
}

struct FramingCase {
  const char* name;
  std::string input;
  // The most characters kept of one line; those beyond it are dropped up to the next line end.
  std::size_t maxLine;
  Framed expected;
};

class LineFraming : public ::testing::TestWithParam<FramingCase> {};

// The result must not depend on where the bytes were split: whole, one split at every boundary,
// every pair of splits, and one byte at a time.
TEST_P(LineFraming, GivesTheSameLinesHoweverTheBytesAreSplit) {
  const FramingCase& t = GetParam();
  const std::string_view input = t.input;
  EXPECT_EQ(frameInPieces(input, {}, t.maxLine), t.expected);
  // Both ends are included, so an empty first or last piece is tried too. The pairs below grow
  // with the square of the length: the 256-byte binary case alone makes 33153 of them, so inputs
  // should stay short.
  for (std::size_t a = 0; a <= input.size(); ++a) {
    EXPECT_EQ(frameInPieces(input, {a}, t.maxLine), t.expected) << "split at " << a;
    for (std::size_t b = a; b <= input.size(); ++b)
      EXPECT_EQ(frameInPieces(input, {a, b}, t.maxLine), t.expected)
          << "splits at " << a << "," << b;
  }
  // Cuts between all neighbouring bytes. This parts each CR from its LF, where a framer that
  // forgot the CR would report an extra empty line.
  std::vector<std::size_t> everyByte;
  for (std::size_t i = 1; i < input.size(); ++i) everyByte.push_back(i);
  EXPECT_EQ(frameInPieces(input, everyByte, t.maxLine), t.expected) << "byte by byte";
}

// The 254 byte values other than LF and CR, NUL included. It serves as both input and expected
// line, so it must not contain a line end.
std::string everyByteButEnds() {
  std::string bytes;
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != '\r') bytes += static_cast<char>(b);
  return bytes;
}

std::vector<FramingCase> framingCases() {
  const std::string full(kFullLine);
  constexpr std::size_t kCap = LineFramer::kDefaultMaxLine;
  // A lone LF, a lone CR and CR LF each end one line. In LF CR the LF ends the line and the CR
  // then ends an empty one, hence the "" entries. The last case shows that the cap holds for the
  // unfinished rest as well: with 4, "abcdefghij" gives "abcd".
  std::vector<FramingCase> cases{
      {"LF", full + "\nOK\n", kCap, {{full, "OK"}, std::nullopt}},
      {"CR", full + "\rOK\r", kCap, {{full, "OK"}, std::nullopt}},
      {"CR LF counts once", full + "\r\nOK\r\n", kCap, {{full, "OK"}, std::nullopt}},
      {"LF CR gives an empty line",
       full + "\n\rOK\n\r",
       kCap,
       {{full, "", "OK", ""}, std::nullopt}},
      // LF | CR LF | CR | CR | A CR | CR LF | B LF | LF | C (no end)
      {"mixed ends and a rest",
       "\n\r\n\r\rA\r\r\nB\n\nC",
       kCap,
       {{"", "", "", "", "A", "", "B", ""}, "C"}},
      {"binary bytes pass",
       everyByteButEnds() + "\r\n",
       kCap,
       {{everyByteButEnds()}, std::nullopt}},
      {"rest is capped", "OK\nabcdefghij", 4, {{"OK"}, "abcd"}},
  };
  // Exactly at the cap, one over and far over; with each end of line.
  for (const auto& [eol, name] : {std::pair{"\n", "cap with LF"}, std::pair{"\r", "cap with CR"},
                                  std::pair{"\r\n", "cap with CR LF"}}) {
    // With a cap of 8, the 8 a's pass whole and the 9 b's and 30 c's come out as 8. The closing
    // "ok" shows that dropped characters do not leak into the next line and that the count starts
    // again.
    cases.push_back(
        {name,
         std::string(8, 'a') + eol + std::string(9, 'b') + eol + std::string(30, 'c') + eol + "ok" +
             eol,
         8,
         {{std::string(8, 'a'), std::string(8, 'b'), std::string(8, 'c'), "ok"}, std::nullopt}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Streams, LineFraming, ::testing::ValuesIn(framingCases()),
                         [](const auto& info) { return nameOf(info); });

// Pieces fed one after another, with the lines each one completes.
struct FeedCase {
  const char* name;
  // Each piece is paired with the lines that must be ready right after it; an empty list means
  // that nothing may come out yet.
  std::vector<std::pair<std::string, std::vector<std::string>>> feeds;
};

class LineFramingFeeds : public ::testing::TestWithParam<FeedCase> {};

// One framer lives through all pieces of a case, so its state between feeds is tested: the
// unfinished text and the LF still to be skipped after a CR.
TEST_P(LineFramingFeeds, GiveEachLineAsSoonAsItEnds) {
  LineFramer f;
  for (const auto& [piece, lines] : GetParam().feeds) {
    f.feed(piece);
    EXPECT_EQ(drain(f), lines) << "after " << ::testing::PrintToString(piece);
  }
}

// In the case of the single skipped LF, "A\r" gives "A" at once. Of the "\n\n" that follows, the
// first LF belongs to that CR and the second ends an empty line.
INSTANTIATE_TEST_SUITE_P(
    Feeds, LineFramingFeeds,
    ::testing::Values(
        // The CR at the end of a piece returns its line at once; the LF after it is no line.
        FeedCase{"CR at the end of a piece", {{"#>0\r", {"#>0"}}, {"\n", {}}, {"OK\n", {"OK"}}}},
        FeedCase{"skipped LF survives empty pieces",
                 {{"A\r", {"A"}}, {"", {}}, {"", {}}, {"\nB\n", {"B"}}}},
        FeedCase{"only one LF is skipped", {{"A\r", {"A"}}, {"\n\n", {""}}}},
        FeedCase{"a line across pieces",
                 {{"#>000", {}}, {"0010000", {}}, {"0712100805\r", {std::string(kFullLine)}}}}),
    [](const auto& info) { return nameOf(info); });

TEST(LineFramerLines, StayValidUntilTheNextFeedWhileLaterOnesAreTaken) {
  LineFramer f;
  f.feed("first\nsecond\nthird\n");
  // The three results are held together and compared only afterwards, so taking a later line must
  // not move or overwrite the text of an earlier one.
  const auto first = f.next();
  const auto second = f.next();
  const auto third = f.next();
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(*first, "first");
  EXPECT_EQ(*second, "second");
  EXPECT_EQ(*third, "third");
  // A feed with a line still untaken keeps it; the next feed after draining starts afresh.
  f.feed("fourth\nfif");
  f.feed("th\n");
  EXPECT_EQ(drain(f), (std::vector<std::string>{"fourth", "fifth"}));
  // Once all lines are taken and no partial text remains, nothing is held back.
  EXPECT_EQ(f.buffered(), 0u);
}

TEST(LineFramerMemory, AMegabyteWithoutEndCostsBoundedMemory) {
  LineFramer f;  // default cap
  const std::string chunk(64 * 1024, 'x');
  for (int i = 0; i < 16; ++i) {  // 1 MiB in all
    f.feed(chunk);
    // No line end has come, so the text beyond the cap has to be dropped during the feed itself,
    // not when the line is finished.
    EXPECT_LE(f.buffered(), LineFramer::kDefaultMaxLine);
    EXPECT_EQ(f.next(), std::nullopt);
  }
  // The y's arrive with the line already full and are dropped. The CR LF then ends it at the cap,
  // and the next line comes through whole.
  f.feed("yyy\r\n#>0\n");
  EXPECT_EQ(drain(f),
            (std::vector<std::string>{std::string(LineFramer::kDefaultMaxLine, 'x'), "#>0"}));
  EXPECT_EQ(f.buffered(), 0u);

  LineFramer small(100);
  // The cap also holds inside a single feed: of 1 MiB in one piece, 100 characters stay.
  small.feed(std::string(1 << 20, 'z'));
  EXPECT_EQ(small.buffered(), 100u);
  small.feed("\n");
  EXPECT_EQ(drain(small), (std::vector<std::string>{std::string(100, 'z')}));
}

TEST(LineFramerFinish, ReturnsTheUnterminatedRestOnce) {
  LineFramer f;
  f.feed("OK\n#>00");
  EXPECT_EQ(drain(f), (std::vector<std::string>{"OK"}));
  EXPECT_EQ(f.finish(), "#>00");
  // The first finish() handed over the rest and cleared it, so a second call has nothing to give.
  EXPECT_EQ(f.finish(), std::nullopt);
  EXPECT_EQ(f.buffered(), 0u);
  // Input that is empty or stops at a line end leaves no rest, and finish() reports that as no
  // value, not as an empty text. "OK\n\r" gives two lines, the second empty, and still no rest.
  for (const char* input : {"", "OK\n", "OK\r", "OK\r\n", "OK\n\r"}) {
    LineFramer g;
    g.feed(input);
    drain(g);
    EXPECT_EQ(g.finish(), std::nullopt) << input;
  }
}

// After "A\r" the framer is waiting to skip an LF. If finish() left that in place, the LF that
// opens the next stream would be swallowed and only "B" would come out.
TEST(LineFramerFinish, ClearsThePendingLfSkipSoANewStreamStartsFresh) {
  LineFramer f;
  f.feed("A\r");
  EXPECT_EQ(drain(f), (std::vector<std::string>{"A"}));
  EXPECT_EQ(f.finish(), std::nullopt);
  // Its first LF is a line end of its own.
  f.feed("\nB\n");
  EXPECT_EQ(drain(f), (std::vector<std::string>{"", "B"}));
}

// finish() removes only the partial text. "one" stays queued although it was not taken before, and
// "three" starts a line of its own instead of being joined to "two".
TEST(LineFramerFinish, KeepsUntakenLinesQueuedBeforeTheRestAndAfterIt) {
  LineFramer f;
  f.feed("one\ntwo");
  EXPECT_EQ(f.finish(), "two");
  f.feed("three\n");
  EXPECT_EQ(drain(f), (std::vector<std::string>{"one", "three"}));
}

TEST(LineFramerCut, FramedStatusLinesCutAsExpected) {
  LineFramer f;
  f.feed(std::string(kFullLine) + "\n\rOK\n\r");
  const auto lines = drain(f);
  // LF and CR each end a line here, so two sent lines become four: the status line, an empty one,
  // "OK" and another empty one. The last three give no pieces, so a reader of the device's stream
  // can pass them to the cutter without filtering.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(cutStatusLine(lines[0]), ElementsAreArray(kFullPieces));
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_THAT(cutStatusLine(lines[i]), IsEmpty());
}

}  // namespace
}  // namespace zr::protocol

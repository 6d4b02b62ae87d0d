// Wire protocol codec: command builders, level encoding, status-line cutting and line
// framing. Pure functions, no sockets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

namespace zr::protocol {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::string_literals;

// ---------------------------------------------------------------------------------------------
// Level encoding

TEST(LevelEncoding, VolumeAtItsBoundaries) {
  EXPECT_EQ(volumeLevel(0), "00");
  EXPECT_EQ(volumeLevel(4), "00");
  EXPECT_EQ(volumeLevel(5), "05");
  EXPECT_EQ(volumeLevel(9), "09");
  EXPECT_EQ(volumeLevel(10), "10");
  EXPECT_EQ(volumeLevel(25), "25");
  EXPECT_EQ(volumeLevel(99), "99");
}

TEST(LevelEncoding, VolumeFloorCoversOneToFour) {
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(volumeLevel(v), "00") << v;
  EXPECT_EQ(volumeLevel(38), "38");
}

TEST(LevelEncoding, ToneAtItsBoundaries) {
  EXPECT_EQ(toneLevel(0), "00");
  EXPECT_EQ(toneLevel(4), "04");
  EXPECT_EQ(toneLevel(5), "05");
  EXPECT_EQ(toneLevel(9), "09");
  EXPECT_EQ(toneLevel(10), "10");
  EXPECT_EQ(toneLevel(25), "25");
  EXPECT_EQ(toneLevel(99), "99");
}

TEST(LevelEncoding, EveryValueInRangeIsTwoDigitsOfItself) {
  for (int v = 10; v <= 99; ++v) {
    EXPECT_EQ(volumeLevel(v), std::to_string(v));
    EXPECT_EQ(toneLevel(v), std::to_string(v));
  }
  for (int v = 0; v <= 9; ++v)
    EXPECT_EQ(toneLevel(v), (std::string{'0', static_cast<char>('0' + v)}));
}

// Outside 0..99 the two-digit wire form cannot hold the value: clamped (our documented choice).
TEST(LevelEncoding, OutOfRangeValuesAreClamped) {
  EXPECT_EQ(volumeLevel(-1), "00");
  EXPECT_EQ(volumeLevel(-1000), "00");
  EXPECT_EQ(toneLevel(-1), "00");
  EXPECT_EQ(toneLevel(-1000), "00");
  EXPECT_EQ(volumeLevel(100), "99");
  EXPECT_EQ(toneLevel(100), "99");
  EXPECT_EQ(volumeLevel(2147483647), "99");
  EXPECT_EQ(toneLevel(-2147483647 - 1), "00");
}

// ---------------------------------------------------------------------------------------------
// Command lines (the writer's extra LF is added by the link, not here)

TEST(Commands, LineEndIsLfCr) { EXPECT_EQ(kLineEnd, "\n\r"); }

TEST(Commands, PartOneOneExamplesUnitOneZoneThree) {
  EXPECT_EQ(zoneQuery("1", "3"), "?13\n\r");
  EXPECT_EQ(powerLine("1", "3", true), "<13PR01\n\r");
  EXPECT_EQ(volumeLine("1", "3", volumeLevel(7)), "<13VO07\n\r");
  EXPECT_EQ(volumeLine("1", "3", volumeLevel(25)), "<13VO25\n\r");
  EXPECT_EQ(balanceLine("1", "3", toneLevel(5)), "<13BL05\n\r");
  EXPECT_EQ(sourceLine("1", "3", "02"), "<13CH02\n\r");
  EXPECT_EQ(sourceLine("1", kAllZones, "02"), "<10CH02\n\r");
}

TEST(Commands, UnitPowerLinesOfTheBenchScriptAreByteExact) {
  const std::string on = powerLine("1", kAllZones, true);
  EXPECT_EQ(on, "<10PR01\n\r");
  EXPECT_EQ(powerLine("1", "0", false), "<10PR00\n\r");
  // 3C 31 30 50 52 30 31 0A 0D, then the writer's LF (0A) makes ten bytes on the wire.
  const std::vector<unsigned char> bytes(on.begin(), on.end());
  EXPECT_THAT(bytes, ElementsAre(0x3C, 0x31, 0x30, 0x50, 0x52, 0x30, 0x31, 0x0A, 0x0D));
}

TEST(Commands, EveryMnemonicOfTheTable) {
  EXPECT_EQ(zoneQuery("2", "1"), "?21\n\r");  // zone 1 after connecting
  EXPECT_EQ(powerLine("2", "4", true), "<24PR01\n\r");
  EXPECT_EQ(powerLine("2", "4", false), "<24PR00\n\r");
  EXPECT_EQ(powerLine("3", kAllZones, true), "<30PR01\n\r");
  EXPECT_EQ(powerLine("3", kAllZones, false), "<30PR00\n\r");
  EXPECT_EQ(muteLine("1", "6", true), "<16MU01\n\r");
  EXPECT_EQ(muteLine("1", "6", false), "<16MU00\n\r");
  EXPECT_EQ(volumeLine("3", "2", "38"), "<32VO38\n\r");
  EXPECT_EQ(volumeLine("1", kAllZones, "12"), "<10VO12\n\r");  // unit volume
  EXPECT_EQ(balanceLine("2", "2", toneLevel(20)), "<22BL20\n\r");
  EXPECT_EQ(trebleLine("2", "2", toneLevel(7)), "<22TR07\n\r");
  EXPECT_EQ(bassLine("2", "2", toneLevel(14)), "<22BS14\n\r");
  EXPECT_EQ(sourceLine("3", "5", "06"), "<35CH06\n\r");
  EXPECT_EQ(sourceLine("3", kAllZones, "01"), "<30CH01\n\r");  // unit source
}

TEST(Commands, VolumeEdgeCasesUnitTwoZoneFive) {
  EXPECT_EQ(volumeLine("2", "5", volumeLevel(4)), "<25VO00\n\r");
  EXPECT_EQ(volumeLine("2", "5", "00"), "<25VO00\n\r");
  EXPECT_EQ(volumeLine("2", "5", volumeLevel(9)), "<25VO09\n\r");
  EXPECT_EQ(volumeLine("2", "5", volumeLevel(10)), "<25VO10\n\r");
}

TEST(Commands, HeaderZoneElevenIsWrittenAsText) {
  EXPECT_EQ(powerLine("1", "11", true), "<111PR01\n\r");
  EXPECT_EQ(zoneQuery("1", "11"), "?111\n\r");
  EXPECT_EQ(muteLine("1", "11", true), "<111MU01\n\r");
}

TEST(Commands, ALevelCopiedFromTheCacheIsSentAsItsTwoCharacters) {
  EXPECT_EQ(volumeLine("1", "0", "07"), "<10VO07\n\r");
}

// ---------------------------------------------------------------------------------------------
// Status lines

// "#>" + "0" at 2-6, "1" at 7, "0" at 8 and 9, "0" at 10-11, 07 12 10 08 05 at 12-21.
constexpr std::string_view kFullLine = "#>00000100000712100805";

TEST(StatusLine, TheFullLineCutsEveryField) {
  ASSERT_EQ(kFullLine.size(), 22u);
  EXPECT_EQ(kFullLine[7], '1');
  EXPECT_EQ(kFullLine[9], '0');
  EXPECT_EQ(kFullLine.substr(12, 2), "07");
  EXPECT_EQ(kFullLine.substr(14, 2), "12");
  EXPECT_EQ(kFullLine.substr(16, 2), "10");
  EXPECT_EQ(kFullLine.substr(18, 2), "08");
  EXPECT_EQ(kFullLine.substr(20, 2), "05");
}

TEST(StatusLine, TwentyTwoCharactersGiveEveryPieceInAssignmentOrder) {
  EXPECT_TRUE(isStatusLine(kFullLine));
  EXPECT_THAT(
      cutStatusLine(kFullLine),
      ElementsAre(StatusPiece{StatusField::Connection, "#"}, StatusPiece{StatusField::Power, "1"},
                  StatusPiece{StatusField::Mute, "0"}, StatusPiece{StatusField::Volume, "07"},
                  StatusPiece{StatusField::Balance, "08"}, StatusPiece{StatusField::Treble, "12"},
                  StatusPiece{StatusField::Bass, "10"}, StatusPiece{StatusField::Source, "05"}));
}

TEST(StatusLine, CharactersAfterPositionTwentyOneAreIgnored) {
  EXPECT_EQ(cutStatusLine(std::string(kFullLine) + "XYZ\x01\xff"), cutStatusLine(kFullLine));
}

TEST(StatusLine, OkIsNotAStatusLine) {
  EXPECT_FALSE(isStatusLine("OK"));
  EXPECT_THAT(cutStatusLine("OK"), IsEmpty());
}

TEST(StatusLine, FifteenCharactersStopBeforeBalance) {
  const std::string_view line = kFullLine.substr(0, 15);
  ASSERT_EQ(line, "#>0000010000071");
  EXPECT_THAT(
      cutStatusLine(line),
      ElementsAre(StatusPiece{StatusField::Connection, "#"}, StatusPiece{StatusField::Power, "1"},
                  StatusPiece{StatusField::Mute, "0"}, StatusPiece{StatusField::Volume, "07"}));
}

TEST(StatusLine, EmptyLineGivesNothing) {
  EXPECT_FALSE(isStatusLine(""));
  EXPECT_THAT(cutStatusLine(""), IsEmpty());
}

TEST(StatusLine, BothMarkerCharactersAreRequired) {
  EXPECT_THAT(cutStatusLine("#"), IsEmpty());
  EXPECT_THAT(cutStatusLine(">#00000100000712100805"), IsEmpty());
  EXPECT_THAT(cutStatusLine("#<00000100000712100805"), IsEmpty());
  EXPECT_THAT(cutStatusLine(" #>0000100000712100805"), IsEmpty());
  EXPECT_THAT(cutStatusLine("#>"), ElementsAre(StatusPiece{StatusField::Connection, "#"}));
}

// How many pieces each line length gives: the prefix of the assignment order that fits.
TEST(StatusLine, EveryLengthGivesThePrefixThatFits) {
  const std::string longLine = std::string(kFullLine) + "0000000000";
  for (std::size_t len = 0; len <= longLine.size(); ++len) {
    std::size_t expected = 0;
    if (len >= 2) expected = 1;   // connection (needs position 0; "#>" needs 2 anyway)
    if (len >= 8) expected = 2;   // power, 7
    if (len >= 10) expected = 3;  // mute, 9
    if (len >= 14) expected = 4;  // volume, 12-13
    if (len >= 20) expected = 7;  // balance 18-19, then treble 14-15 and bass 16-17 also fit
    if (len >= 22) expected = 8;  // source, 20-21
    const auto pieces = cutStatusLine(std::string_view(longLine).substr(0, len));
    EXPECT_EQ(pieces.size(), expected) << "length " << len;
  }
}

TEST(StatusLine, BinaryBytesAreCutLikeAnyOther) {
  std::string line = "#>";
  for (int b = 0; b < 256; ++b) line += static_cast<char>(b);
  // Position p holds byte p-2.
  const auto pieces = cutStatusLine(line);
  ASSERT_EQ(pieces.size(), 8u);
  EXPECT_EQ(pieces[1].value, "\x05"s);
  EXPECT_EQ(pieces[2].value, "\x07"s);
  EXPECT_EQ(pieces[3].value, "\x0a\x0b"s);
  EXPECT_EQ(pieces[4].value, "\x10\x11"s);
  EXPECT_EQ(pieces[7].value, "\x12\x13"s);

  const std::string nuls = "#>\0\0\0\0\0\xff\0\x80\0\0\xfe\xfd"s;  // 14 bytes with NULs
  ASSERT_EQ(nuls.size(), 14u);
  EXPECT_THAT(cutStatusLine(nuls), ElementsAre(StatusPiece{StatusField::Connection, "#"},
                                               StatusPiece{StatusField::Power, "\xff"},
                                               StatusPiece{StatusField::Mute, "\x80"},
                                               StatusPiece{StatusField::Volume, "\xfe\xfd"}));
}

TEST(StatusLine, RandomBytesNeverMisbehave) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 20000; ++round) {
    std::string line(static_cast<std::size_t>(length(rng)), '\0');
    for (char& c : line) c = static_cast<char>(byte(rng));
    if (round % 2 == 0 && line.size() >= 2) line[0] = '#', line[1] = '>';
    const auto pieces = cutStatusLine(line);
    if (!isStatusLine(line)) {
      EXPECT_THAT(pieces, IsEmpty());
      continue;
    }
    for (const StatusPiece& p : pieces) EXPECT_LE(p.value.size(), 2u);
  }
}

// ---------------------------------------------------------------------------------------------
// Line framing

struct Framed {
  std::vector<std::string> lines;
  std::optional<std::string> rest;
  bool operator==(const Framed&) const = default;
};

void PrintTo(const Framed& f, std::ostream* os) {
  *os << ::testing::PrintToString(f.lines) << " rest " << ::testing::PrintToString(f.rest);
}

void drain(LineFramer& f, std::vector<std::string>& out) {
  while (auto line = f.next()) out.push_back(std::move(*line));
}

Framed frameInPieces(std::string_view input, const std::vector<std::size_t>& cuts,
                     std::size_t maxLine = LineFramer::kDefaultMaxLine) {
  LineFramer f(maxLine);
  Framed result;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    f.feed(input.substr(from, cut - from));
    drain(f, result.lines);
    from = cut;
  }
  f.feed(input.substr(from));
  drain(f, result.lines);
  result.rest = f.finish();
  return result;
}

Framed frameWhole(std::string_view input, std::size_t maxLine = LineFramer::kDefaultMaxLine) {
  return frameInPieces(input, {}, maxLine);
}

// The whole-feed result must not depend on where the bytes were split: one split at every
// boundary, every pair of splits, and one byte at a time.
void expectSplitInvariant(std::string_view input,
                          std::size_t maxLine = LineFramer::kDefaultMaxLine) {
  const Framed whole = frameWhole(input, maxLine);
  for (std::size_t a = 0; a <= input.size(); ++a) {
    EXPECT_EQ(frameInPieces(input, {a}, maxLine), whole) << "split at " << a;
    for (std::size_t b = a; b <= input.size(); ++b) {
      EXPECT_EQ(frameInPieces(input, {a, b}, maxLine), whole) << "splits at " << a << "," << b;
    }
  }
  std::vector<std::size_t> everyByte;
  for (std::size_t i = 1; i < input.size(); ++i) everyByte.push_back(i);
  EXPECT_EQ(frameInPieces(input, everyByte, maxLine), whole) << "byte by byte";
}

TEST(LineFramer, LfEndsALine) {
  const std::string input = std::string(kFullLine) + "\nOK\n";
  EXPECT_EQ(frameWhole(input), (Framed{{std::string(kFullLine), "OK"}, std::nullopt}));
  expectSplitInvariant(input);
}

TEST(LineFramer, CrEndsALine) {
  const std::string input = std::string(kFullLine) + "\rOK\r";
  EXPECT_EQ(frameWhole(input), (Framed{{std::string(kFullLine), "OK"}, std::nullopt}));
  expectSplitInvariant(input);
}

TEST(LineFramer, CrLfCountsOnce) {
  const std::string input = std::string(kFullLine) + "\r\nOK\r\n";
  EXPECT_EQ(frameWhole(input), (Framed{{std::string(kFullLine), "OK"}, std::nullopt}));
  expectSplitInvariant(input);
}

TEST(LineFramer, LfCrGivesAnEmptyLineAfterEachLine) {
  const std::string input = std::string(kFullLine) + "\n\rOK\n\r";
  EXPECT_EQ(frameWhole(input), (Framed{{std::string(kFullLine), "", "OK", ""}, std::nullopt}));
  expectSplitInvariant(input);
}

TEST(LineFramer, MixedEndsEmptyLinesAndAnUnterminatedRest) {
  // LF | CR LF | CR | CR | A CR | CR LF | B LF | LF | C (no end)
  const std::string input = "\n\r\n\r\rA\r\r\nB\n\nC";
  EXPECT_EQ(frameWhole(input), (Framed{{"", "", "", "", "A", "", "B", ""}, "C"}));
  expectSplitInvariant(input);
}

TEST(LineFramer, ACrAtTheEndOfAPieceReturnsTheLineAtOnce) {
  LineFramer f;
  f.feed("#>0\r");
  EXPECT_EQ(f.next(), "#>0");
  EXPECT_EQ(f.next(), std::nullopt);
  f.feed("\n");  // completes the CR LF pair: no empty line
  EXPECT_EQ(f.next(), std::nullopt);
  f.feed("OK\n");
  EXPECT_EQ(f.next(), "OK");
  EXPECT_EQ(f.next(), std::nullopt);
}

TEST(LineFramer, TheSkippedLfSurvivesEmptyPieces) {
  LineFramer f;
  f.feed("A\r");
  f.feed("");
  f.feed("");
  f.feed("\nB\n");
  EXPECT_EQ(f.next(), "A");
  EXPECT_EQ(f.next(), "B");
  EXPECT_EQ(f.next(), std::nullopt);
}

TEST(LineFramer, OnlyOneLfIsSkippedAfterACr) {
  LineFramer f;
  f.feed("A\r");
  f.feed("\n\n");
  EXPECT_EQ(f.next(), "A");
  EXPECT_EQ(f.next(), "");
  EXPECT_EQ(f.next(), std::nullopt);
}

TEST(LineFramer, BinaryBytesPassThrough) {
  std::string input;
  for (int b = 0; b < 256; ++b) {
    if (b != '\n' && b != '\r') input += static_cast<char>(b);
  }
  const std::string body = input;
  input += "\r\n";
  EXPECT_EQ(frameWhole(input), (Framed{{body}, std::nullopt}));
}

TEST(LineFramer, ALongLineIsCutAtTheCapAndItsExcessDropped) {
  // Exactly at the cap, one over, and far over; with each end of line.
  for (const char* eol : {"\n", "\r", "\r\n"}) {
    const std::string input = std::string(8, 'a') + eol + std::string(9, 'b') + eol +
                              std::string(30, 'c') + eol + "ok" + eol;
    EXPECT_EQ(frameWhole(input, 8),
              (Framed{{std::string(8, 'a'), std::string(8, 'b'), std::string(8, 'c'), "ok"},
                      std::nullopt}));
    expectSplitInvariant(input, 8);
  }
}

TEST(LineFramer, AMegabyteWithoutEndCostsBoundedMemory) {
  LineFramer f;  // default cap
  const std::string chunk(64 * 1024, 'x');
  for (int i = 0; i < 16; ++i) {  // 1 MiB in all
    f.feed(chunk);
    EXPECT_LE(f.buffered(), LineFramer::kDefaultMaxLine);
    EXPECT_EQ(f.next(), std::nullopt);
  }
  f.feed("yyy\r\n#>0\n");
  EXPECT_EQ(f.next(), std::string(LineFramer::kDefaultMaxLine, 'x'));
  EXPECT_EQ(f.next(), "#>0");
  EXPECT_EQ(f.next(), std::nullopt);
  EXPECT_EQ(f.buffered(), 0u);
}

TEST(LineFramer, AMegabyteInOneFeedIsCappedToo) {
  LineFramer f(100);
  f.feed(std::string(1 << 20, 'z'));
  EXPECT_EQ(f.buffered(), 100u);
  f.feed("\n");
  EXPECT_EQ(f.next(), std::string(100, 'z'));
}

TEST(LineFramer, FinishReturnsTheUnterminatedRestOnce) {
  LineFramer f;
  f.feed("OK\n#>00");
  EXPECT_EQ(f.next(), "OK");
  EXPECT_EQ(f.next(), std::nullopt);
  EXPECT_EQ(f.finish(), "#>00");
  EXPECT_EQ(f.finish(), std::nullopt);
  EXPECT_EQ(f.buffered(), 0u);
}

TEST(LineFramer, FinishGivesNothingAfterACompleteLine) {
  for (const char* input : {"", "OK\n", "OK\r", "OK\r\n", "OK\n\r"}) {
    LineFramer f;
    f.feed(input);
    std::vector<std::string> lines;
    drain(f, lines);
    EXPECT_EQ(f.finish(), std::nullopt) << input;
  }
}

TEST(LineFramer, FinishCapsTheRestAndClearsThePendingLfSkip) {
  LineFramer f(4);
  f.feed("abcdefgh");
  EXPECT_EQ(f.finish(), "abcd");
  f.feed("A\r");
  EXPECT_EQ(f.next(), "A");
  EXPECT_EQ(f.finish(), std::nullopt);
  // A new stream starts fresh: its first LF is a line end of its own.
  f.feed("\nB\n");
  EXPECT_EQ(f.next(), "");
  EXPECT_EQ(f.next(), "B");
  EXPECT_EQ(f.next(), std::nullopt);
}

TEST(LineFramer, FramedStatusLinesCutAsExpected) {
  LineFramer f;
  f.feed(std::string(kFullLine) + "\n\rOK\n\r");
  std::vector<std::string> lines;
  drain(f, lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(cutStatusLine(lines[0]).size(), 8u);
  EXPECT_THAT(cutStatusLine(lines[1]), IsEmpty());  // the empty line of LF CR
  EXPECT_THAT(cutStatusLine(lines[2]), IsEmpty());
  EXPECT_THAT(cutStatusLine(lines[3]), IsEmpty());
}

}  // namespace
}  // namespace zr::protocol

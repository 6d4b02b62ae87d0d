/*
 * Lines given to a log are followed to the places they can end up: the list that take() empties, a
 * file with one older copy beside it, and stderr. The limits are tested with exact byte counts,
 * for a single line, for the lines kept in memory and for the file before it rotates. Lines may
 * also be held back, and then go out in order with the next write, flush or the log's end. Tests
 * that read a finished file close the log first by ending its scope, since held lines may reach
 * the file only then.
 */
#include "platform/debug_log.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/temp_dir.hpp"

namespace zr {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;

// Counts the text alone, without line ends, as the cap on kept lines does; the file's size
// includes the ends.
std::size_t bytes(const std::vector<std::string>& lines) {
  return std::accumulate(
      lines.begin(), lines.end(), std::size_t{0},
      [](std::size_t sum, const std::string& line) { return sum + line.size(); });
}

class DebugLogTest : public ::testing::Test {
 protected:
  testing::TempDir dir_{"zr-log"};
  fs::path path_ = dir_ / "zone-remote.log";
};

TEST(DebugLogLine, IsCutAtAFixedLengthWithAMarkerAndOtherwiseKeptAsItIs) {
  const std::string status = "readData_rx:#>1100010000001407071003";
  const std::string kanji = "客";  // three bytes in UTF-8
  struct Case {
    const char* name;
    std::string line;
    std::string logged;
  };
  // The cap is 1024 bytes, and the marker comes on top of it. A cut must not split a UTF-8
  // character: after 1023 bytes a three-byte character would end at 1026, so the line is cut at
  // 1023. After 1021 bytes it ends at exactly 1024 and stays. Where no character start can be
  // found, the cut goes back three bytes at most, hence 1021 for the run of 0x80.
  const std::vector<Case> kCases = {
      {"described line", status, status},
      {"empty", "", ""},
      {"exactly the cap", std::string(1024, 'x'), std::string(1024, 'x')},
      {"one over", std::string(1025, 'x'), std::string(1024, 'x') + " [cut, 1025 bytes in all]"},
      {"endless status line", "readData_rx:#>" + std::string(3986, '0'),
       "readData_rx:#>" + std::string(1010, '0') + " [cut, 4000 bytes in all]"},
      {"character across the cap", std::string(1023, 'x') + kanji + "y",
       std::string(1023, 'x') + " [cut, 1027 bytes in all]"},
      {"character just inside", std::string(1021, 'x') + kanji + "y",
       std::string(1021, 'x') + kanji + " [cut, 1025 bytes in all]"},
      {"no characters at all", std::string(2000, '\x80'),
       std::string(1021, '\x80') + " [cut, 2000 bytes in all]"},
  };
  for (const auto& c : kCases) {
    DebugLog log;
    log.write(c.line);
    EXPECT_EQ(log.take(), std::vector<std::string>{c.logged}) << c.name;
  }
}

TEST(DebugLogKept, LinesNobodyTakesAreCappedInBytesOldestFirst) {
  DebugLog log;
  // The first digit is the line's number modulo 10, which lets the checks below tell which lines
  // were kept: 11808 gives 8 and the last, 19999, gives 9.
  for (int i = 0; i < 20000; ++i) log.write(std::to_string(i % 10) + std::string(1023, 'x'));
  const auto kept = log.take();
  // 8 MiB of 1024-byte lines, after a line that counts the dropped ones.
  ASSERT_EQ(kept.size(), 8193u);
  // 8 MiB holds 8192 lines of 1024 bytes, so 20000 - 8192 = 11808 were dropped.
  EXPECT_EQ(kept.front(), "(11808 older lines dropped)");
  EXPECT_EQ(kept[1], "8" + std::string(1023, 'x'));  // line 11808
  EXPECT_EQ(kept.back(), "9" + std::string(1023, 'x'));
  // take() also resets the count of dropped lines, so the next take() has no such line in front.
  log.write("next");
  EXPECT_EQ(log.take(), std::vector<std::string>{"next"});
}

TEST_F(DebugLogTest, AFloodOfStatusLinesLeavesTwoFilesOfBoundedSize) {
  const std::string line = "readData_rx:#>" + std::string(4000, '7');
  {
    DebugLog log(DebugLog::Sinks{path_.string(), false, true});
    // Each line is 4014 bytes and is cut to 1024 plus a marker of 25, so it takes 1050 in the file
    // with its end. An 8 MiB file holds 7989 of them: after two rotations 4022 lines are left in
    // the current file, about 4.2 million bytes, just over the 4 MiB checked below.
    for (int i = 0; i < 20000; ++i) log.write(line);
    EXPECT_LE(bytes(log.take()), std::size_t{8} << 20);
  }
  const fs::path older = path_.string() + ".1";
  EXPECT_LE(fs::file_size(path_), std::size_t{8} << 20);
  EXPECT_GT(fs::file_size(path_), std::size_t{4} << 20);
  EXPECT_LE(fs::file_size(older), std::size_t{8} << 20);
  EXPECT_GT(fs::file_size(older), std::size_t{7} << 20);
  // Rotation replaces the one older file; it must not leave a growing row of numbered ones.
  EXPECT_EQ(
      std::vector<fs::path>(fs::directory_iterator(dir_.path()), fs::directory_iterator()).size(),
      2u);
}

TEST_F(DebugLogTest, TheFileRotatesBeforeALineWouldPassItsSizeAndKeepsCountingAfterReopening) {
  const auto line = [](int i) {
    // Dots and number together fill 94 characters after the five of "line ", so every line is 99
    // bytes whatever its number.
    return "line " + std::string(94 - std::to_string(i).size(), '.') + std::to_string(i);
  };
  const auto lines = [&](int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += line(i) + "\n";
    return text;
  };
  const DebugLog::Sinks sinks{path_.string(), false, false, 4096};
  {
    DebugLog log(sinks);
    for (int i = 1; i <= 100; ++i) log.write(line(i));  // 100 bytes a line with its end
  }
  EXPECT_EQ(fileBytes(path_.string() + ".1"), lines(41, 80));
  EXPECT_EQ(fileBytes(path_), lines(81, 100));
  {
    DebugLog log(sinks);
    for (int i = 101; i <= 121; ++i) log.write(line(i));
  }
  EXPECT_EQ(fileBytes(path_.string() + ".1"), lines(81, 120));
  EXPECT_EQ(fileBytes(path_), lines(121, 121));
}

// Held lines wait for the next write or flush, or the log's end, and then reach the file and
// stderr in the order they were given, interleaved with the lines written.
TEST_F(DebugLogTest, HeldLinesGoOutWithTheNextWriteOrFlushInOrder) {
  ::testing::internal::CaptureStderr();
  std::vector<std::string> file;
  std::vector<std::string> taken;
  {
    DebugLog log(DebugLog::Sinks{path_.string(), true, true});
    log.hold("readData_rx:1");
    log.hold("readData_rx:2");
    // Still empty: holding a line does not touch the file.
    file.push_back(fileBytes(path_));
    log.write("Connect !");
    file.push_back(fileBytes(path_));
    log.hold("readData_rx:3");
    log.flush();
    file.push_back(fileBytes(path_));
    log.hold("readData_rx:4");
    // The fourth line is among those taken although no write or flush followed its hold; the end
    // of the scope is what brings it to the file.
    taken = log.take();
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string all = "readData_rx:1\nreadData_rx:2\nConnect !\nreadData_rx:3\nreadData_rx:4\n";
  // A held line is 14 bytes with its end and "Connect !" is 10, so the file has 14 + 14 + 10 = 38
  // bytes after the write and 52 after the flush.
  EXPECT_EQ(file, (std::vector<std::string>{"", all.substr(0, 38), all.substr(0, 52)}));
  EXPECT_EQ(fileBytes(path_), all);
  EXPECT_EQ(err, all);
  EXPECT_EQ(taken, (std::vector<std::string>{"readData_rx:1", "readData_rx:2", "Connect !",
                                             "readData_rx:3", "readData_rx:4"}));
}

// The reader holds lines for a while after the first of them: that one's time, until written.
TEST_F(DebugLogTest, HeldSinceIsWhenTheOldestUnwrittenLineWasHeld) {
  DebugLog log(DebugLog::Sinks{path_.string(), false, true});
  EXPECT_FALSE(log.heldSince());
  const auto before = std::chrono::steady_clock::now();
  log.hold("readData_rx:1");
  const auto since = log.heldSince();
  ASSERT_TRUE(since);
  EXPECT_GE(*since, before);
  EXPECT_LE(*since, std::chrono::steady_clock::now());
  log.hold("readData_rx:2");
  // A second held line does not move the time, or a steady stream of lines could put off their
  // writing without end.
  EXPECT_EQ(log.heldSince(), since);
  log.write("Connect !");
  EXPECT_FALSE(log.heldSince());
  log.hold("readData_rx:3");
  // An empty optional compares less than one with a value, so this also proves that a time is set
  // again.
  EXPECT_GT(log.heldSince(), since);
  log.flush();
  EXPECT_FALSE(log.heldSince());
}

TEST_F(DebugLogTest, OnlyItsUserMayReadEitherFileWhateverTheUmask) {
  // With no umask bits to take permissions away, the mode checked below can only come from the log
  // itself. The umask belongs to the whole process, so the old one is put back afterwards.
  const mode_t before = ::umask(0);
  {
    DebugLog log(DebugLog::Sinks{path_.string(), false, false, 4096});
    // 100 bytes a line with its end, 40 lines a file: this rotates twice, so both files exist and
    // each was created under the open umask.
    for (int i = 0; i < 100; ++i) log.write(std::string(99, 'x'));
  }
  ::umask(before);
  for (const fs::path& file : {path_, fs::path(path_.string() + ".1")}) {
    struct stat about {};
    ASSERT_EQ(::stat(file.c_str(), &about), 0) << file;
    EXPECT_EQ(about.st_mode & 07777, 0600u) << file;
  }
}

}  // namespace
}  // namespace zr

#include "connection/status_cache.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace zr {
namespace {

using protocol::StatusField;

struct Take {
  std::string line;
  bool status;
  std::vector<StatusField> changed;
  // The cache after the line: volume, balance, source.
  std::string volume, balance, source;
};

// One line after another into the same cache: each reports exactly the fields it changed.
TEST(StatusCacheTest, EachLineReportsTheFieldsItChanged) {
  const std::vector<Take> takes = {
      {"OK", false, {}, "0", "0", "0"},
      {"#>11000100002512100805",
       true,
       {StatusField::Connection, StatusField::Power, StatusField::Volume, StatusField::Balance,
        StatusField::Treble, StatusField::Bass, StatusField::Source},
       "25",
       "08",
       "05"},
      {"#>11000100002512100805", true, {}, "25", "08", "05"},
      // 15 characters: up to the volume; the rest keeps what it had.
      {"#>1100000000331", true, {StatusField::Power, StatusField::Volume}, "33", "08", "05"},
      {"#>", true, {}, "33", "08", "05"},
  };
  std::mutex lock;
  StatusCache cache(lock);
  std::uint64_t counted = 0;
  for (const Take& take : takes) {
    SCOPED_TRACE(take.line);
    // Announced before any field changes.
    std::string volumeWhenAnnounced;
    const std::string volumeBefore = cache.read_V0.get();
    const StatusTaken taken =
        cache.take(take.line, [&] { volumeWhenAnnounced = cache.read_V0.get(); });
    std::bitset<protocol::StatusCut::kFields> expected;
    for (StatusField field : take.changed) expected.set(static_cast<std::size_t>(field));
    EXPECT_EQ(taken.status, take.status);
    EXPECT_EQ(taken.changed, expected);
    EXPECT_EQ(volumeWhenAnnounced, take.status ? volumeBefore : "");
    if (take.status) ++counted;
    EXPECT_EQ(cache.statusLines.get(), counted);
    EXPECT_EQ(cache.readData_rx.get(), take.line);
    EXPECT_EQ(cache.read_V0.get(), take.volume);
    EXPECT_EQ(cache.read_BL.get(), take.balance);
    EXPECT_EQ(cache.read_CH.get(), take.source);
  }
}

}  // namespace
}  // namespace zr

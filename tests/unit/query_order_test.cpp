// Which query a status line answers: the oldest still waiting on its link for the zone the line
// names, in the order the queries went out.
#include "controller/query_order.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace zr {
namespace {

constexpr std::uint64_t kLink = 7;
constexpr std::uint64_t kOtherLink = 8;

TEST(QueryOrderTest, ALineAnswersTheOldestQueryStillWaitingOnItsLink) {
  QueryOrder order;
  const auto first = order.sent(kLink, 0.0, "11");
  const auto second = order.sent(kLink, 0.1, "11");
  EXPECT_EQ(order.next(), second + 1);
  // A slow device's answer to the first comes after the second went out.
  EXPECT_EQ(order.answer(kLink, 0.4, "11"), first);
  EXPECT_TRUE(order.answered(first));
  EXPECT_FALSE(order.answered(second));
  EXPECT_EQ(order.answer(kLink, 0.5, "11"), second);
  EXPECT_TRUE(order.answered(second));
  // Nothing waits: a line nobody asked for answers nothing.
  EXPECT_EQ(order.answer(kLink, 0.6, "11"), std::nullopt);
}

TEST(QueryOrderTest, AQueryGivenUpAnUnsentOneOrOneOfAnotherLinkTakesNoAnswer) {
  struct Case {
    const char* name;
    std::uint64_t link;
    double sentAt;
    bool written;
  };
  const Case cases[] = {
      {"given up: a slave that is not there", kLink, 0.0, true},
      {"its write failed", kLink, 1.0, false},
      {"sent on a link that is gone", kOtherLink, 1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueryOrder order;
    const auto dropped = order.sent(c.link, c.sentAt, "13");
    if (!c.written) order.unsent(dropped);
    const auto asked = order.sent(kLink, 1.05, "13");
    EXPECT_EQ(order.answer(kLink, 1.1, "13"), asked);
    EXPECT_EQ(order.answer(kLink, 1.2, "13"), std::nullopt);
    // A later query's answer does not count for it.
    EXPECT_FALSE(order.answered(dropped));
  }
}

TEST(QueryOrderTest, ALineAnswersOnlyAQueryForTheZoneItNames) {
  struct Case {
    const char* name;
    const char* line;            // the zone the line names; "" for none
    std::optional<int> answers;  // which of the two queries, ?13 then ?21
  };
  const Case cases[] = {
      {"the zone asked first", "13", 0},
      // The first query's answer may still come: it keeps waiting.
      {"the zone asked second", "21", 1},
      {"a zone of another unit that nobody asked: a keypad change", "23", std::nullopt},
      {"another zone of the unit asked first", "14", std::nullopt},
      {"a line that names no zone", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueryOrder order;
    const std::uint64_t ids[] = {order.sent(kLink, 0.0, "13"), order.sent(kLink, 0.1, "21")};
    const auto answered = order.answer(kLink, 0.2, c.line);
    EXPECT_EQ(answered, c.answers ? std::optional(ids[*c.answers]) : std::nullopt);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(order.answered(ids[i]), c.answers == i) << i;
    // The queries it did not answer still take their own answers.
    if (c.answers != 0) {
      EXPECT_EQ(order.answer(kLink, 0.3, "13"), ids[0]);
    }
    if (c.answers != 1) {
      EXPECT_EQ(order.answer(kLink, 0.3, "21"), ids[1]);
    }
  }
}

}  // namespace
}  // namespace zr

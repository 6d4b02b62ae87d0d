// Which query a status line answers: the oldest still waiting on its link, in the order the
// queries went out.
#include "controller/query_order.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace zr {
namespace {

constexpr std::uint64_t kLink = 7;
constexpr std::uint64_t kOtherLink = 8;

TEST(QueryOrderTest, ALineAnswersTheOldestQueryStillWaitingOnItsLink) {
  QueryOrder order;
  const auto first = order.sent(kLink, 0.0);
  const auto second = order.sent(kLink, 0.1);
  EXPECT_EQ(order.next(), second + 1);
  // A slow device's answer to the first comes after the second went out.
  EXPECT_EQ(order.answer(kLink, 0.4), first);
  EXPECT_TRUE(order.answered(first));
  EXPECT_FALSE(order.answered(second));
  EXPECT_EQ(order.answer(kLink, 0.5), second);
  EXPECT_TRUE(order.answered(second));
  // Nothing waits: a line nobody asked for answers nothing.
  EXPECT_EQ(order.answer(kLink, 0.6), std::nullopt);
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
    const auto dropped = order.sent(c.link, c.sentAt);
    if (!c.written) order.unsent(dropped);
    const auto asked = order.sent(kLink, 1.05);
    EXPECT_EQ(order.answer(kLink, 1.1), asked);
    EXPECT_EQ(order.answer(kLink, 1.2), std::nullopt);
  }
}

}  // namespace
}  // namespace zr

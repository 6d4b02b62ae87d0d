#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "link/link.hpp"
#include "platform/shared.hpp"

namespace zr {

// What the app can say of its link to the device, one word for the whole app.
enum class LinkState {
  none,          // no link and no address to try
  connecting,    // a try is under way, or the new link's first zone query is not answered yet
  up,            // linked, and the last zone query was answered
  silent,        // linked, but the last zone query has had no status line for kAnswerWithin
  lost,          // the link ended: closed or reset by the device, a write failed or timed out
  reconnecting,  // waiting for the next automatic try
};

std::string_view linkStateName(LinkState state);

// Follows the zone queries sent on the current link and whether the device answers them. Any
// thread may note a query; the state is read on the main thread.
class LinkWatch {
 public:
  // A zone query with no status line after this long leaves the link silent.
  static constexpr double kAnswerWithin = 1.0;

  LinkWatch(std::mutex& stateLock, const Shared<std::shared_ptr<Link>>& link,
            const Shared<std::uint64_t>& statusLines)
      : link_(link), statusLines_(statusLines), query_(stateLock) {}

  // A zone query of unit `unit` (1 to 3) is about to go out on the current link at app time
  // `now`.
  void querySent(double now, int unit);
  // The link's part of the state at `now`: up, silent or connecting while the current link is
  // read, lost once its reader has ended, empty without a link.
  std::optional<LinkState> linkPart(double now) const;
  // The app time at which a query still waiting would make the link silent.
  std::optional<double> silentAt() const;
  // Any thread: the status line that made the count `statusLines` (of lines that answered a
  // query) is the first since the latest noted query, so the link is up.
  bool answeredBy(std::uint64_t statusLines) const;
  // Any thread: the latest noted query has had no status line yet.
  bool waiting() const;
  // The unit asked by the query that keeps the link silent or may make it so.
  std::optional<int> waitingUnit() const;

 private:
  struct Query {
    std::weak_ptr<Link> link;
    std::uint64_t linesBefore = 0;
    double sentAt = 0;
    int unit = 1;
    // The state before it went out, kept until it is answered or overdue.
    LinkState before = LinkState::connecting;
  };
  static bool sameLink(const std::weak_ptr<Link>& a, const std::shared_ptr<Link>& b);
  LinkState stateOf(const Query& query, double now) const;

  const Shared<std::shared_ptr<Link>>& link_;
  const Shared<std::uint64_t>& statusLines_;
  Shared<std::optional<Query>> query_;
};

}  // namespace zr

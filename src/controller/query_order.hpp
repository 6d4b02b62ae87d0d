#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace zr {

// A status line names no zone, but the device answers zone queries in the order they went out:
// a status line on a link answers the oldest query still waiting on that link. A query that has
// waited kGivenUp (a slave that is not there, a line the device dropped) is given up, so it
// takes no later query's answer. Any thread.
class QueryOrder {
 public:
  static constexpr double kGivenUp = 1.0;

  // Just before a zone query is written on the link numbered `link` (Link::serial; 0 without
  // one) at app time `now`; its number.
  std::uint64_t sent(std::uint64_t link, double now);
  // The write failed: the query waits for nothing.
  void unsent(std::uint64_t id);
  // The number the next query will have.
  std::uint64_t next() const;
  // The reader, for each status line on `link`: the query it answers; none for a line nobody
  // waits for.
  std::optional<std::uint64_t> answer(std::uint64_t link, double now);
  // Query `id` has had its answer, or was given up and a later one has.
  bool answered(std::uint64_t id) const;

 private:
  struct Waiting {
    std::uint64_t id;
    std::uint64_t link;
    double sentAt;
  };
  mutable std::mutex mutex_;
  std::deque<Waiting> waiting_;
  std::uint64_t last_ = 0;
  std::uint64_t answered_ = 0;
};

}  // namespace zr

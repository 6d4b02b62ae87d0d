#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace zr {

// The device answers zone queries in the order they went out: a status line on a link answers
// the oldest query still waiting on that link. Where the reader is told the unit and zone a line
// describes (a chain that names them, "status_line_zone"), it answers the oldest waiting for that
// zone, and a line for a zone nobody asked (a change made at the amplifier, reported unasked)
// answers nothing; a line that names no zone answers the oldest query waiting. A query that has
// waited kGivenUp (a slave that is not there, a line the device dropped) is given up, so it takes
// no later query's answer. Any thread.
class QueryOrder {
 public:
  static constexpr double kGivenUp = 1.0;

  // Just before a zone query that asks for `zone` (unit and zone, "13") is written on the link
  // numbered `link` (Link::serial; 0 without one) at app time `now`; its number.
  std::uint64_t sent(std::uint64_t link, double now, std::string_view zone);
  // The write failed: the query waits for nothing.
  void unsent(std::uint64_t id);
  // The number the next query will have.
  std::uint64_t next() const;
  // The reader, for each status line on `link` that names `zone` (empty: none): the query it
  // answers; none for a line nobody waits for.
  std::optional<std::uint64_t> answer(std::uint64_t link, double now, std::string_view zone);
  // Query `id` has had its answer.
  bool answered(std::uint64_t id) const;
  // The reader: `line` is the answer to query `id`. The newest kAnswersKept are kept.
  void answeredWith(std::uint64_t id, std::string_view line);
  // The line that answered query `id`, while it is kept.
  std::optional<std::string> answerTo(std::uint64_t id) const;
  static constexpr std::size_t kAnswersKept = 16;

  // Queries given up or unsent are remembered this far back; an older one reads as answered,
  // long after anything waited for it.
  static constexpr std::size_t kDroppedKept = 256;

 private:
  struct Waiting {
    std::uint64_t id;
    std::uint64_t link;
    double sentAt;
    std::string zone;
  };
  void dropped(std::uint64_t id);

  mutable std::mutex mutex_;
  // In the order they went out, so by number.
  std::deque<Waiting> waiting_;
  std::set<std::uint64_t> dropped_;
  std::map<std::uint64_t, std::string> answers_;
  std::uint64_t last_ = 0;
};

}  // namespace zr

#include "controller/query_order.hpp"

#include <algorithm>
#include <iterator>

namespace zr {

std::uint64_t QueryOrder::sent(std::uint64_t link, double now, std::string_view zone) {
  std::lock_guard lock(mutex_);
  // Given up already: a device that answers nothing does not grow the list.
  while (!waiting_.empty() && waiting_.front().sentAt + kGivenUp < now) {
    dropped(waiting_.front().id);
    waiting_.pop_front();
  }
  waiting_.push_back({++last_, link, now, std::string(zone)});
  return last_;
}

void QueryOrder::unsent(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  // The failed write is nearly always the last one noted.
  const auto failed = std::find_if(waiting_.rbegin(), waiting_.rend(),
                                   [id](const Waiting& w) { return w.id == id; });
  if (failed == waiting_.rend()) return;
  waiting_.erase(std::next(failed).base());
  dropped(id);
}

std::uint64_t QueryOrder::next() const {
  std::lock_guard lock(mutex_);
  return last_ + 1;
}

std::optional<std::uint64_t> QueryOrder::answer(std::uint64_t link, double now,
                                                std::string_view zone) {
  std::lock_guard lock(mutex_);
  // Queries of a link that is gone get no answer over this one.
  std::erase_if(waiting_, [&](const Waiting& w) {
    if (w.link == link && w.sentAt + kGivenUp >= now) return false;
    dropped(w.id);
    return true;
  });
  const auto asked = std::find_if(waiting_.begin(), waiting_.end(), [zone](const Waiting& w) {
    return zone.empty() || w.zone == zone;
  });
  if (asked == waiting_.end()) return std::nullopt;
  const std::uint64_t id = asked->id;
  waiting_.erase(asked);
  return id;
}

bool QueryOrder::answered(std::uint64_t id) const {
  std::lock_guard lock(mutex_);
  if (id == 0 || id > last_) return false;
  // A press held down asks many times a frame: both lookups stay logarithmic.
  const auto at = std::lower_bound(waiting_.begin(), waiting_.end(), id,
                                   [](const Waiting& w, std::uint64_t n) { return w.id < n; });
  if (at != waiting_.end() && at->id == id) return false;
  return !dropped_.contains(id);
}

void QueryOrder::answeredWith(std::uint64_t id, std::string_view line) {
  std::lock_guard lock(mutex_);
  answers_.insert_or_assign(id, std::string(line));
  if (answers_.size() > kAnswersKept) answers_.erase(answers_.begin());
}

std::optional<std::string> QueryOrder::answerTo(std::uint64_t id) const {
  std::lock_guard lock(mutex_);
  const auto found = answers_.find(id);
  if (found == answers_.end()) return std::nullopt;
  return found->second;
}

void QueryOrder::dropped(std::uint64_t id) {
  dropped_.insert(id);
  if (dropped_.size() > kDroppedKept) dropped_.erase(dropped_.begin());
}

}  // namespace zr

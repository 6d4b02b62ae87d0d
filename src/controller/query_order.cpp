#include "controller/query_order.hpp"

#include <algorithm>
#include <iterator>

namespace zr {

std::uint64_t QueryOrder::sent(std::uint64_t link, double now) {
  std::lock_guard lock(mutex_);
  // Given up already: a device that answers nothing does not grow the list.
  while (!waiting_.empty() && waiting_.front().sentAt + kGivenUp < now) waiting_.pop_front();
  waiting_.push_back({++last_, link, now});
  return last_;
}

void QueryOrder::unsent(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  // The failed write is nearly always the last one noted.
  const auto failed = std::find_if(waiting_.rbegin(), waiting_.rend(),
                                   [id](const Waiting& w) { return w.id == id; });
  if (failed != waiting_.rend()) waiting_.erase(std::next(failed).base());
}

std::uint64_t QueryOrder::next() const {
  std::lock_guard lock(mutex_);
  return last_ + 1;
}

std::optional<std::uint64_t> QueryOrder::answer(std::uint64_t link, double now) {
  std::lock_guard lock(mutex_);
  // Queries of a link that is gone get no answer over this one.
  std::erase_if(waiting_,
                [&](const Waiting& w) { return w.link != link || w.sentAt + kGivenUp < now; });
  if (waiting_.empty()) return std::nullopt;
  const std::uint64_t id = waiting_.front().id;
  waiting_.pop_front();
  answered_ = std::max(answered_, id);
  return id;
}

bool QueryOrder::answered(std::uint64_t id) const {
  std::lock_guard lock(mutex_);
  return answered_ >= id;
}

}  // namespace zr

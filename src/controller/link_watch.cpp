/*
 * Works out the link's state from the latest noted zone query and a running count of status lines.
 * `querySent` stores the count at that moment, and the other methods compare it with the present
 * count: a higher one means answered. `linkPart` first rules out a missing, ended or replaced
 * link, then leaves the rest to `stateOf`.
 */
#include "controller/link_watch.hpp"

namespace zr {

std::string_view linkStateName(LinkState state) {
  switch (state) {
    case LinkState::none:
      return "none";
    case LinkState::connecting:
      return "connecting";
    case LinkState::up:
      return "up";
    case LinkState::silent:
      return "silent";
    case LinkState::lost:
      return "lost";
    case LinkState::reconnecting:
      return "reconnecting";
  }
  return "none";
}

void LinkWatch::querySent(double now, int unit) {
  const std::shared_ptr<Link> link = link_.get();
  if (!link) return;
  // The oldest query still waiting is the one that makes the link silent.
  if (const auto waiting = query_.get();
      waiting && sameLink(waiting->link, link) && statusLines_.get() <= waiting->linesBefore)
    return;
  // No query waits on this link here, so this is up after an answered one, connecting on a fresh
  // link, or lost once reading ended. The fallback covers a link dropped since the check above.
  const LinkState before = linkPart(now).value_or(LinkState::connecting);
  query_.set(Query{link, statusLines_.get(), now, unit, before});
}

std::optional<LinkState> LinkWatch::linkPart(double now) const {
  const std::shared_ptr<Link> link = link_.get();
  if (!link) return std::nullopt;
  if (!link->reading()) return LinkState::lost;
  const std::optional<Query> query = query_.get();
  if (!query || !sameLink(query->link, link)) return LinkState::connecting;
  return stateOf(*query, now);
}

std::optional<double> LinkWatch::silentAt() const {
  const std::optional<Query> query = query_.get();
  if (!query || statusLines_.get() > query->linesBefore) return std::nullopt;
  return query->sentAt + kAnswerWithin;
}

bool LinkWatch::answeredBy(std::uint64_t statusLines) const {
  const std::optional<Query> query = query_.get();
  // With 7 lines before the query, only count 8 matches; 9 is a later line.
  return query && statusLines == query->linesBefore + 1;
}

bool LinkWatch::waiting() const {
  const std::optional<Query> query = query_.get();
  return query && statusLines_.get() <= query->linesBefore;
}

std::optional<int> LinkWatch::waitingUnit() const {
  const std::optional<Query> query = query_.get();
  if (!query || statusLines_.get() > query->linesBefore) return std::nullopt;
  return query->unit;
}

bool LinkWatch::sameLink(const std::weak_ptr<Link>& a, const std::shared_ptr<Link>& b) {
  // Compares ownership, not addresses, so an expired link never matches a new one.
  return !a.owner_before(b) && !b.owner_before(a);
}

LinkState LinkWatch::stateOf(const Query& query, double now) const {
  // Checked before the time, so a late answer still ends the silence.
  if (statusLines_.get() > query.linesBefore) return LinkState::up;
  if (now - query.sentAt >= kAnswerWithin) return LinkState::silent;
  return query.before;
}

}  // namespace zr

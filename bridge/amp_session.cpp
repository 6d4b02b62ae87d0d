/*
 * Pairs each zone query with one status line across two threads. ask() sets asking_, writes the
 * query and sleeps on answered_, while read(), run for the link, fills answer_ or sets ended_ and
 * wakes it. mutex_ guards these flags; link_ is touched only by the calling thread.
 */
#include "bridge/amp_session.hpp"

#include "protocol/commands.hpp"
#include "protocol/status_line.hpp"

namespace zr::bridge {

AmpSession::AmpSession(Network& network, std::string host, int port)
    : network_(network), host_(std::move(host)), port_(port) {}

void AmpSession::open(double timeout) {
  close();
  {
    // Reset before Link::open, since its reader may run at once; a stale ended_ would make ask()
    // return without waiting.
    std::lock_guard lock(mutex_);
    ended_ = false;
    asking_ = false;
    owed_ = false;
    answer_.reset();
  }
  link_ = Link::open(network_, host_, port_, timeout, [this](Link& link) { read(link); });
}

void AmpSession::close() {
  if (link_) link_->close();
  link_.reset();
}

bool AmpSession::up() const { return link_ && link_->reading(); }

void AmpSession::send(std::string_view text) { current().send(text); }

std::optional<std::string> AmpSession::ask(ZoneId zone, std::chrono::milliseconds wait) {
  Link& link = current();
  {
    std::unique_lock lock(mutex_);
    answered_.wait_until(lock, owedUntil_, [this] { return !owed_ || ended_; });
    owed_ = false;
    // Open before the write: the answer may be cut before the write returns.
    asking_ = true;
    answer_.reset();
  }
  try {
    link.send(protocol::zoneQuery(zone.unitText(), zone.zoneText()));
  } catch (const NetworkError&) {
    std::lock_guard lock(mutex_);
    asking_ = false;
    throw;
  }
  std::unique_lock lock(mutex_);
  answered_.wait_for(lock, wait, [this] { return answer_.has_value() || ended_; });
  asking_ = false;
  if (!answer_) {
    owed_ = true;
    // With a wait of 300 ms, a question sent at 0 is given up at 300, and the next one is held
    // until 1300 at the latest.
    owedUntil_ = std::chrono::steady_clock::now() + kLateAnswer;
  }
  return std::exchange(answer_, std::nullopt);
}

void AmpSession::read(Link& link) {
  while (const auto line = link.readLine()) {
    if (!protocol::isStatusLine(*line)) continue;
    std::lock_guard lock(mutex_);
    if (owed_ && !asking_) {
      // The late line settles the debt and is dropped, which frees an ask() waiting to send.
      owed_ = false;
      answered_.notify_all();
      continue;
    }
    if (!asking_ || answer_) continue;
    answer_ = *line;
    answered_.notify_all();
  }
  std::lock_guard lock(mutex_);
  ended_ = true;
  answered_.notify_all();
}

Link& AmpSession::current() {
  if (!link_) throw NetworkError("no link to the chain");
  return *link_;
}

}  // namespace zr::bridge

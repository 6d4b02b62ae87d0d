#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/chain_layout.hpp"
#include "link/link.hpp"
#include "platform/network.hpp"

namespace zr::bridge {

// The bridge's one link to the chain. A status line names no zone, so a zone is asked only when
// no other question is open, and the first status line after the question is its answer; a
// line that comes while nothing is asked is dropped. A question that went unanswered may still
// be answered late: the next one waits a while for that answer, and drops it, so that it is not
// taken for the answer of another zone. One thread uses it; its reader is the link's own.
class AmpSession {
 public:
  AmpSession(Network& network, std::string host, int port);
  ~AmpSession() { close(); }
  AmpSession(const AmpSession&) = delete;
  AmpSession& operator=(const AmpSession&) = delete;

  // Opens a new link, giving up after `timeout` seconds. Throws NetworkError.
  void open(double timeout);
  void close();
  // A link is open and its reader still reads it.
  bool up() const;

  // Writes one command text (ending LF CR); the link adds its LF. Throws NetworkError when there
  // is no link or the write fails.
  void send(std::string_view text);
  // The status line that answers a zone query of `zone`, or nullopt when none came within
  // `wait` (or the link ended first). Throws NetworkError when the query cannot be written.
  std::optional<std::string> ask(ZoneId zone, std::chrono::milliseconds wait);

  // How long a late answer is waited for before the next question goes out.
  static constexpr std::chrono::milliseconds kLateAnswer{1000};

 private:
  void read(Link& link);
  Link& current();

  Network& network_;
  std::string host_;
  int port_;
  std::shared_ptr<Link> link_;
  std::mutex mutex_;
  std::condition_variable answered_;
  bool asking_ = false;
  // An unanswered question's answer may still come until `owedUntil_`.
  bool owed_ = false;
  std::chrono::steady_clock::time_point owedUntil_;
  bool ended_ = false;
  std::optional<std::string> answer_;
};

}  // namespace zr::bridge

#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

// A status line names no zone, so a part that asks a zone other than for the status cache
// claims the answer to its query: the reader hands that line to it and leaves the cache as it
// was. One claim at a time; the device answers queries in the order they went out.
class StatusClaim {
 public:
  // Just before the claimant writes its query, numbered `query` in the order of queries.
  void claim(std::uint64_t query) {
    std::lock_guard lock(mutex_);
    pending_ = true;
    query_ = query;
    line_.reset();
  }
  // Gives the claim up: a late answer then goes to the cache as any other line.
  void release() {
    std::lock_guard lock(mutex_);
    pending_ = false;
  }
  bool pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
  }
  // The reader, for each status line and the query it answers: true when the claim took it.
  bool takes(std::string_view statusLine, std::uint64_t answering) {
    std::lock_guard lock(mutex_);
    if (!pending_ || answering != query_) return false;
    pending_ = false;
    line_.emplace(statusLine);
    return true;
  }
  // The claimed line once it has come; it is handed out once.
  std::optional<std::string> answer() {
    std::lock_guard lock(mutex_);
    std::optional<std::string> line = std::move(line_);
    line_.reset();
    return line;
  }

 private:
  mutable std::mutex mutex_;
  bool pending_ = false;
  std::uint64_t query_ = 0;
  std::optional<std::string> line_;
};

}  // namespace zr

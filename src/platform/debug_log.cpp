#include "platform/debug_log.hpp"

#include <iostream>

namespace zr {

DebugLog::DebugLog(const Sinks& sinks) : stderr_(sinks.toStderr), keep_(sinks.keep) {
  if (!sinks.file.empty()) file_.open(sinks.file, std::ios::app);
}

void DebugLog::write(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (keep_) {
    if (pending_.size() == kKeptLines) pending_.pop_front();
    pending_.push_back(line);
  }
  if (file_.is_open()) file_ << line << '\n' << std::flush;
  if (stderr_) std::cerr << line << '\n';
}

std::vector<std::string> DebugLog::take() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> fresh(std::make_move_iterator(pending_.begin()),
                                 std::make_move_iterator(pending_.end()));
  pending_.clear();
  return fresh;
}

}  // namespace zr

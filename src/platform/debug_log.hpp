#pragma once

#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace zr {

// The developer log: plain text lines, written from any thread. Lines not yet taken are kept
// (bounded) for `take()`, which the headless driver and tests read; the programs also mirror
// every line to a file and stderr.
class DebugLog {
 public:
  struct Sinks {
    std::string file;  // empty: no file
    bool toStderr = false;
    bool keep = true;  // keep lines for take(); off where nobody takes them
  };
  DebugLog() = default;
  explicit DebugLog(const Sinks& sinks);

  void write(const std::string& line);
  // Lines written since the previous call.
  std::vector<std::string> take();

  static constexpr std::size_t kKeptLines = 100000;

 private:
  std::mutex mutex_;
  std::deque<std::string> pending_;
  std::ofstream file_;
  bool stderr_ = false;
  bool keep_ = true;
};

}  // namespace zr

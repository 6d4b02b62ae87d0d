#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zr {

// The developer log: plain text lines, written from any thread. Lines not yet taken are kept
// for `take()`, which the headless driver and tests read; the programs also mirror every line
// to a file and stderr. Device input reaches the log, so everything here is bounded: a line is
// cut at kMaxLineBytes, the kept lines are capped, and the file rotates. Only the user may read
// the files it makes.
class DebugLog {
 public:
  static constexpr std::size_t kMaxLineBytes = 1024;
  static constexpr std::size_t kKeptLines = 100000;
  static constexpr std::size_t kKeptBytes = 8 << 20;
  static constexpr std::size_t kFileBytes = 8 << 20;

  struct Sinks {
    // Empty: no file. Otherwise the newest lines; when it would pass `fileBytes` it becomes
    // `file` + ".1", replacing the one before.
    std::string file;
    bool toStderr = false;
    bool keep = true;  // keep lines for take(); off where nobody takes them
    std::size_t fileBytes = kFileBytes;
  };
  DebugLog() = default;
  explicit DebugLog(const Sinks& sinks);

  void write(const std::string& line);
  // Like write, but the line reaches the file and stderr only with the next write or flush, in
  // the same order: a thread that logs many lines at once writes them together, and flushes
  // before it waits.
  void hold(const std::string& line);
  void flush();
  // When the oldest line not yet written was held; nullopt when none is.
  std::optional<std::chrono::steady_clock::time_point> heldSince();
  // Writes what is held.
  ~DebugLog();
  // Lines written since the previous call. If the oldest of them had to be dropped, the first
  // line says how many.
  std::vector<std::string> take();

  // `line` cut at a character boundary with a marker, if it is longer than kMaxLineBytes.
  static std::string bounded(const std::string& line);

 private:
  // Under the lock: `line` to every sink, the file and stderr written only if `now`.
  void add(const std::string& line, bool now);
  void writeFile(const std::string& line);
  void flushHeld();
  // The log's file, made private to the user if it is new.
  void openFile(std::ios::openmode mode);

  std::mutex mutex_;
  std::deque<std::string> pending_;
  std::size_t pendingBytes_ = 0;
  std::size_t dropped_ = 0;
  std::string path_;
  std::ofstream file_;
  std::size_t fileSize_ = 0;
  std::size_t fileBytes_ = kFileBytes;
  bool stderr_ = false;
  // Lines for stderr not written yet, each with its LF.
  std::string heldStderr_;
  std::optional<std::chrono::steady_clock::time_point> heldSince_;
  bool keep_ = true;
};

// "True" or "False", as the debug log writes booleans.
inline const char* logBool(bool value) { return value ? "True" : "False"; }

}  // namespace zr

#include "platform/debug_log.hpp"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/private_files.hpp"

namespace zr {

DebugLog::DebugLog(const Sinks& sinks)
    : path_(sinks.file), fileBytes_(sinks.fileBytes), stderr_(sinks.toStderr), keep_(sinks.keep) {
  if (path_.empty()) return;
  openFile(std::ios::app);
  std::error_code unknown;
  const auto size = std::filesystem::file_size(path_, unknown);
  fileSize_ = unknown ? 0 : static_cast<std::size_t>(size);
}

std::string DebugLog::bounded(const std::string& line) {
  if (line.size() <= kMaxLineBytes) return line;
  std::size_t cut = kMaxLineBytes;
  // Back off over the continuation bytes of one UTF-8 character (at most three), so it is not
  // split.
  for (int i = 0; i < 3 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80; ++i) --cut;
  return line.substr(0, cut) + " [cut, " + std::to_string(line.size()) + " bytes in all]";
}

DebugLog::~DebugLog() { flush(); }

void DebugLog::write(const std::string& line) {
  std::lock_guard lock(mutex_);
  add(line, true);
}

void DebugLog::hold(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (!heldSince_) heldSince_ = std::chrono::steady_clock::now();
  add(line, false);
}

std::optional<std::chrono::steady_clock::time_point> DebugLog::heldSince() {
  std::lock_guard lock(mutex_);
  return heldSince_;
}

void DebugLog::flush() {
  std::lock_guard lock(mutex_);
  flushHeld();
}

void DebugLog::add(const std::string& line, bool now) {
  std::string kept = bounded(line);
  if (file_.is_open()) writeFile(kept);
  if (stderr_) {
    heldStderr_ += kept;
    heldStderr_ += '\n';
  }
  if (now) flushHeld();
  // Queued last, so the line moves in instead of being copied once more.
  if (!keep_) return;
  pendingBytes_ += kept.size();
  pending_.push_back(std::move(kept));
  while (pending_.size() > kKeptLines || pendingBytes_ > kKeptBytes) {
    pendingBytes_ -= pending_.front().size();
    pending_.pop_front();
    ++dropped_;
  }
}

// One write each: cerr flushes after every insertion, and the reader logs every status line.
void DebugLog::flushHeld() {
  heldSince_.reset();
  if (file_.is_open()) file_.flush();
  if (heldStderr_.empty()) return;
  std::cerr << heldStderr_;
  heldStderr_.clear();
}

void DebugLog::writeFile(const std::string& line) {
  if (fileSize_ > 0 && fileSize_ + line.size() + 1 > fileBytes_) {
    file_.close();
    std::error_code ignored;  // without the older file the log still goes on
    std::filesystem::rename(path_, path_ + ".1", ignored);
    openFile(std::ios::trunc);
    fileSize_ = 0;
    if (!file_.is_open()) return;
  }
  file_ << line << '\n';
  fileSize_ += line.size() + 1;
}

void DebugLog::openFile(std::ios::openmode mode) {
  try {
    createPrivateFile(path_);
  } catch (const std::filesystem::filesystem_error&) {
    // Without its file the log goes on in its other sinks.
    return;
  }
  file_.open(path_, mode);
}

std::vector<std::string> DebugLog::take() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> fresh;
  fresh.reserve(pending_.size() + 1);
  if (dropped_ > 0) fresh.push_back("(" + std::to_string(dropped_) + " older lines dropped)");
  std::move(pending_.begin(), pending_.end(), std::back_inserter(fresh));
  pending_.clear();
  pendingBytes_ = 0;
  dropped_ = 0;
  return fresh;
}

}  // namespace zr

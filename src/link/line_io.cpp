#include "link/line_io.hpp"

#include <array>

namespace zr {

void LineWriter::send(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 1);
  bytes.append(text);
  bytes.push_back('\n');
  outbox_.put(std::move(bytes));
}

std::optional<std::string> LineReader::readLine() {
  std::lock_guard lock(mutex_);
  // Room for the lines a gathering wait lets pile up.
  std::array<char, 4096> buffer;
  while (true) {
    if (auto line = framer_.next()) return std::string(*line);
    if (ended_) return std::nullopt;
    const bool rested = restWhileStreaming();
    const std::size_t n = read(buffer.data(), buffer.size());
    if (n == 0) {
      ended_ = true;
      if (auto rest = framer_.finish()) return std::string(*rest);
      return std::nullopt;
    }
    framer_.feed(std::string_view(buffer.data(), n));
    if (span_.count() > 0) noteRead(rested, framer_.ready(), n == buffer.size());
  }
}

bool LineReader::lineReady() {
  std::lock_guard lock(mutex_);
  return framer_.ready() > 0;
}

void LineReader::gather(std::chrono::milliseconds span, std::function<bool()> waitedFor) {
  std::lock_guard lock(mutex_);
  span_ = span;
  waitedFor_ = std::move(waitedFor);
}

void LineReader::beforeReads(std::function<std::optional<TimePoint>()> due,
                             std::function<void()> work) {
  std::lock_guard lock(mutex_);
  due_ = std::move(due);
  work_ = std::move(work);
}

std::size_t LineReader::read(char* buffer, std::size_t size) {
  if (const std::optional<TimePoint> at = due_ ? due_() : std::nullopt) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*at - now_());
    if (left.count() > 0) {
      if (const auto n = stream_->readSomeWithin(buffer, size, left)) return *n;
    }
    work_();
  }
  return stream_->readSome(buffer, size);
}

void LineReader::interrupt() {
  {
    std::lock_guard lock(restMutex_);
    ++interruptions_;
  }
  restEnds_.notify_all();
}

void LineReader::noteRead(bool rested, std::size_t lines, bool filled) {
  const TimePoint at = now_();
  // A wait that gathered one line at most does not pay for itself; a read that filled the
  // buffer left more behind, which a wait would only let pile up in front of the next answer.
  streaming_ = !filled && (rested ? lines > 1 : lastRead_ && 2 * (at - *lastRead_) < span_);
  lastRead_ = at;
}

bool LineReader::restWhileStreaming() {
  if (!streaming_) return false;
  std::unique_lock lock(restMutex_);
  // Counted before asking: an interruption after this point ends the wait.
  const std::uint64_t seen = interruptions_;
  lock.unlock();
  if (waitedFor_ && waitedFor_()) return false;
  lock.lock();
  restEnds_.wait_until(lock, *lastRead_ + span_, [&] { return interruptions_ != seen; });
  return true;
}

}  // namespace zr

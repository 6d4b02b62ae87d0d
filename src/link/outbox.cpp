/*
 * Sends each write from the caller's thread while nothing waits, and queues it with its sent count
 * when the stream takes only part. One background thread, started on first need, then empties the
 * queue from the front. A single mutex guards the queue, its byte total and the closed flag, which
 * nothing ever clears.
 */
#include "link/outbox.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zr {

Outbox::Outbox(std::shared_ptr<ByteStream> stream, std::chrono::milliseconds deadline,
               FailureHandler onFailure)
    : stream_(std::move(stream)), deadline_(deadline), onFailure_(std::move(onFailure)) {}

Outbox::~Outbox() {
  close();
  if (thread_.joinable()) thread_.join();
}

void Outbox::put(std::string bytes) {
  std::unique_lock lock(mutex_);
  if (closed_) throw NetworkError("cannot write to a closed link");
  std::size_t sent = 0;
  // An empty queue also skips the capacity check, so a single write larger than `kCapacity` can
  // still wait.
  if (waiting_.empty()) {
    try {
      sent = stream_->writeSome(bytes);
    } catch (const NetworkError& error) {
      fail(lock, error.what());
      throw;
    }
    if (sent == bytes.size()) return;
  } else if (waitingBytes_ + bytes.size() > kCapacity) {
    throw NetworkError("the link is not taking lines");
  }
  // Counts the part already sent too, because `drain` subtracts the full size when the write is
  // done.
  waitingBytes_ += bytes.size();
  waiting_.push_back({std::move(bytes), sent, Clock::now() + deadline_});
  // Most links never have to wait for their device; the thread starts with the first that does.
  if (!thread_.joinable()) thread_ = std::thread([this] { drain(); });
  changed_.notify_all();
}

void Outbox::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

void Outbox::drain() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return closed_ || !waiting_.empty(); });
    if (closed_) return;
    const Clock::time_point due = waiting_.front().due;
    // Puts only queue behind the first write while it waits, so the stream is not touched by
    // them while the lock is let go.
    lock.unlock();
    // Rounded up, so 0.4 ms left waits 1 ms instead of spinning on zero timeouts.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    const bool writable = stream_->awaitWritable(std::max(left, std::chrono::milliseconds(0)));
    lock.lock();
    if (closed_) return;
    Waiting& first = waiting_.front();
    if (writable) {
      try {
        first.sent += stream_->writeSome(std::string_view(first.bytes).substr(first.sent));
      } catch (const NetworkError& error) {
        return fail(lock, error.what());
      }
      if (first.sent == first.bytes.size()) {
        waitingBytes_ -= first.bytes.size();
        waiting_.pop_front();
        continue;
      }
    }
    // Progress does not extend the deadline: 600 of 1000 bytes sent by then still fails.
    if (Clock::now() >= due)
      return fail(lock, "the device took no line for " + std::to_string(deadline_.count()) + " ms");
  }
}

void Outbox::fail(std::unique_lock<std::mutex>& lock, const std::string& reason) {
  closed_ = true;
  waiting_.clear();
  waitingBytes_ = 0;
  // The handler may call `close`, which takes this mutex, as `Link::end` does.
  lock.unlock();
  if (onFailure_) onFailure_(reason);
}

}  // namespace zr

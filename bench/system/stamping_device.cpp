/*
 * Turns the simulated amplifier's log into arrival times. What the server writes to log_ reaches
 * Stamps::put() character by character, and each finished line is stored with its time. arrival()
 * and arrived() search those stamps from the bench's threads, under the mutex that put() takes to
 * add one.
 */
#include "stamping_device.hpp"

#include <algorithm>

namespace zr::bench {

namespace {

// The server keeps only the address of the log, so the stream must outlive it; the class declares
// log_ before device_ for that order.
sim::ServerOptions options(std::vector<std::string> addresses, std::ostream& log) {
  sim::ServerOptions o;
  o.addresses = std::move(addresses);
  o.log = &log;
  return o;
}

}  // namespace

StampingDevice::StampingDevice(std::vector<std::string> addresses)
    : device_(options(std::move(addresses), log_)) {}

std::optional<Clock::time_point> StampingDevice::arrival(const std::string& address,
                                                         const std::string& line,
                                                         Clock::time_point after,
                                                         std::chrono::milliseconds timeout) {
  const std::string text = address + ": " + line;
  std::unique_lock lock(stamps_.mutex);
  std::optional<Clock::time_point> found;
  // The stamps are searched before any waiting, so a line already there returns at once. The lock
  // is released during the wait, which lets put() add more.
  stamps_.added.wait_for(lock, timeout,
                         [&] { return (found = stamps_.find(text, after)).has_value(); });
  return found;
}

std::optional<Clock::time_point> StampingDevice::arrived(const std::string& address,
                                                         const std::string& line,
                                                         Clock::time_point after) {
  std::lock_guard lock(stamps_.mutex);
  return stamps_.find(address + ": " + line, after);
}

// The caller must hold the mutex. Stamps lie in the order they were added, so the first match is
// the earliest: with the same text at 5 and 9 ms, an `after` of 6 gives 9.
std::optional<Clock::time_point> StampingDevice::Stamps::find(const std::string& text,
                                                              Clock::time_point after) {
  const auto it = std::find_if(stamps_.begin(), stamps_.end(),
                               [&](const Stamp& s) { return s.at >= after && s.text == text; });
  if (it == stamps_.end()) return std::nullopt;
  return it->at;
}

void StampingDevice::Stamps::put(char c) {
  if (c != '\n') {
    pending_ += c;
    return;
  }
  // Taken before the lock, so that waiting for a search to finish does not make the line look
  // later.
  const auto now = Clock::now();
  {
    std::lock_guard lock(mutex);
    stamps_.push_back({now, std::move(pending_)});
  }
  // A moved-from string has no guaranteed content, so it is emptied before the next line.
  pending_.clear();
  added.notify_all();
}

int StampingDevice::Stamps::overflow(int c) {
  if (c != traits_type::eof()) put(static_cast<char>(c));
  return c;
}

std::streamsize StampingDevice::Stamps::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) put(s[i]);
  return n;
}

}  // namespace zr::bench

/*
 * Accepts links on one thread and runs the behaviour for each link on another, with every wait cut
 * into short polls so that `stopping_` is seen soon. A link's descriptor stays in `links_` from
 * accept until stop(), which alone closes it. The mutex covers the received bytes and the lists of
 * links and threads. stop() depends on its order: end accepting, shut links down, join their
 * threads, then close.
 */
#include "support/hostile_device.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace zr::testing {
namespace {

constexpr int kPort = 8080;
// The longest single poll, and so roughly how late a loop here notices a stop.
constexpr std::chrono::milliseconds kStep(20);

}  // namespace

bool HostileDevice::Connection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (stopping_) return false;
    pollfd ready{fd_, POLLOUT, 0};
    // Nothing writable within a step: go round again, so that a client that has stopped reading
    // cannot hold up stop().
    if (::poll(&ready, 1, static_cast<int>(kStep.count())) == 0) continue;
    // Without MSG_DONTWAIT a large chunk could block here although poll saw some room; without
    // MSG_NOSIGNAL a closed link would raise SIGPIPE.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EAGAIN) continue;
    if (n <= 0) return false;
    // Counts what the kernel took, which may be more than the client has read.
    device_.sent_ += static_cast<std::size_t>(n);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool HostileDevice::Connection::receiveFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  while (!stopping_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd ready{fd_, POLLIN, 0};
    // With 50 ms left this waits 20; past the end it waits 0, so bytes already there are still
    // taken. Bytes that keep coming extend the call beyond `duration`.
    const bool readable =
        ::poll(&ready, 1,
               static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), kStep).count())) > 0;
    if (readable) {
      char chunk[4096];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN)) return false;
      if (n > 0) {
        // Only this link's thread uses `pending_`; `received_` is shared by all links and needs
        // the lock.
        pending_.append(chunk, static_cast<std::size_t>(n));
        std::lock_guard lock(device_.mutex_);
        device_.received_.append(chunk, static_cast<std::size_t>(n));
      }
    } else if (left.count() <= 0) {
      break;
    }
  }
  return !stopping_;
}

std::vector<std::string> HostileDevice::Connection::lines() {
  std::vector<std::string> complete;
  // CR and LF each end a line and empty ones are dropped: "a\r\nb" gives "a" and leaves "b"
  // pending.
  for (std::size_t end; (end = pending_.find_first_of("\r\n")) != std::string::npos;) {
    if (end > 0) complete.push_back(pending_.substr(0, end));
    pending_.erase(0, end + 1);
  }
  return complete;
}

HostileDevice::HostileDevice(std::string address, Listening listening, Behaviour behaviour)
    : address_(std::move(address)), behaviour_(std::move(behaviour)) {
  switch (listening) {
    case Listening::Normal:
      listener_ = listen(16);
      acceptor_ = std::thread([this] { acceptLoop(listener_, std::chrono::hours(1)); });
      break;
    case Listening::FullQueue:
      listener_ = listen(0);
      break;
    case Listening::None:
      break;
    case Listening::Flapping:
      // `listener_` stays -1 here, as flap() opens and closes its own listeners.
      acceptor_ = std::thread([this] { flap(); });
      break;
  }
}

HostileDevice::~HostileDevice() { stop(); }

int HostileDevice::listen(int backlog) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Lets flap() bind the port again while links from an earlier round still exist.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(kPort);
  ::inet_pton(AF_INET, address_.c_str(), &where.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
      ::listen(fd, backlog) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot listen on " + address_);
  }
  return fd;
}

// Accepts until stopped or until `period` has passed.
void HostileDevice::acceptLoop(int listener, std::chrono::milliseconds period) {
  const auto end = std::chrono::steady_clock::now() + period;
  while (!stopping_ && std::chrono::steady_clock::now() < end) {
    pollfd ready{listener, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(kStep.count())) == 0) continue;
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    links_.push_back(fd);
    // The thread shuts the link down but does not close it: a closed number could be reused, and
    // stop() would then act on a stranger's descriptor.
    threads_.emplace_back([this, fd] {
      Connection connection(fd, stopping_, *this);
      behaviour_(connection);
      ::shutdown(fd, SHUT_RDWR);
    });
  }
}

void HostileDevice::flap() {
  using namespace std::chrono_literals;
  while (!stopping_) {
    const int listener = listen(16);
    acceptLoop(listener, 300ms);
    ::close(listener);
    // Pauses in 15 steps of 20 ms so that a stop need not wait out the 300.
    for (auto pause = 0ms; pause < 300ms && !stopping_; pause += kStep)
      std::this_thread::sleep_for(kStep);
  }
}

// Must not be called from a behaviour, whose own thread it would join.
void HostileDevice::stop() {
  if (stopping_.exchange(true)) return;
  // Joined first, so no link or thread is added after the lists are walked.
  if (acceptor_.joinable()) acceptor_.join();
  if (listener_ >= 0) ::close(listener_);
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    for (int fd : links_) ::shutdown(fd, SHUT_RDWR);
    // Taken out so the joins run without the mutex, which a behaviour still receiving needs in
    // order to finish.
    threads.swap(threads_);
  }
  for (auto& thread : threads) thread.join();
  for (int fd : links_) ::close(fd);
  links_.clear();
}

std::string HostileDevice::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

}  // namespace zr::testing

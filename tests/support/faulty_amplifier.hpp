#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/amp_model.hpp"

namespace zr::testing {

// What the device does to its link once the app is up on it.
enum class Fault { Close, Reset, Silent, Vanish, StopReading, CloseAndReturn, CloseNoRetry };

// An amplifier on one loopback address until its fault: each link it accepts is answered from
// an amplifier model, on a thread of its own, until the fault says otherwise.
class FaultyAmplifier {
 public:
  explicit FaultyAmplifier(std::string address) : address_(std::move(address)) { listen(); }
  ~FaultyAmplifier() {
    stopping_ = true;
    stopListening();
    for (auto& t : threads_) t.join();
  }

  void setFault(Fault fault) {
    fault_ = fault;
    faulted_ = true;
  }
  // No more connects are taken; refused from now on.
  void stopListening() {
    if (acceptor_.joinable()) {
      ::shutdown(listener_, SHUT_RDWR);
      acceptor_.join();
      ::close(listener_);
    }
  }
  // Answering again, as when the amplifier is switched on again.
  void returns() {
    faulted_ = false;
    listen();
  }
  int accepted() const { return accepted_; }
  // Lines received on the latest link.
  std::vector<std::string> latestLines() {
    std::lock_guard lock(mutex_);
    return latest_;
  }

 private:
  void listen() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // A small window: a device that stops reading fills it after a few kilobytes.
    const int small = 4096;
    ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    const auto endpoint = asio::ip::tcp::endpoint(asio::ip::make_address_v4(address_), 8080);
    ::bind(listener_, endpoint.data(), endpoint.size());
    ::listen(listener_, 8);
    acceptor_ = std::thread([this] {
      while (!stopping_) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        ++accepted_;
        {
          std::lock_guard lock(mutex_);
          latest_.clear();
        }
        threads_.emplace_back([this, fd] { serve(fd); });
      }
    });
  }

  void serve(int fd) {
    sim::AmpChain chain;
    std::string pending;
    char buffer[4096];
    while (!stopping_) {
      if (faulted_) {
        switch (fault_.load()) {
          case Fault::Close:
          case Fault::CloseAndReturn:
          case Fault::CloseNoRetry:
            ::close(fd);
            return;
          case Fault::Reset: {
            const linger now{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
            ::close(fd);
            return;
          }
          case Fault::Silent:
          case Fault::StopReading:
          case Fault::Vanish:
            // Neither reads nor answers; a silent device still takes what arrives.
            if (fault_ == Fault::Silent) (void)::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
      }
      pollfd entry{fd, POLLIN, 0};
      if (::poll(&entry, 1, 10) <= 0) continue;
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        while (!line.empty() && line.front() == '\r') line.erase(0, 1);
        if (line.empty()) continue;
        {
          std::lock_guard lock(mutex_);
          latest_.push_back(line);
        }
        if (const auto answer = chain.apply(line)) {
          const std::string bytes = *answer + "\r\n";
          ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        }
      }
    }
    ::close(fd);
  }

  std::string address_;
  std::atomic<bool> stopping_ = false;
  std::atomic<bool> faulted_ = false;
  std::atomic<Fault> fault_ = Fault::Close;
  std::atomic<int> accepted_ = 0;
  int listener_ = -1;
  std::thread acceptor_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::vector<std::string> latest_;
};

}  // namespace zr::testing

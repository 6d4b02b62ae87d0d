#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zr::testing {

// A device that misbehaves on purpose: it listens on port 8080 of a loopback address and runs a
// behaviour on each link it accepts, each on a thread of its own. It keeps every byte it
// receives. Stopping it, or its end, wakes and ends every behaviour.
class HostileDevice {
 public:
  // One accepted link, as a behaviour sees it.
  class Connection {
   public:
    Connection(int fd, const std::atomic<bool>& stopping, HostileDevice& device)
        : fd_(fd), stopping_(stopping), device_(device) {}
    // False once the app has gone or the device is stopping.
    bool send(std::string_view bytes);
    // Takes what the app sends for `duration`, at least what is there already; false once the
    // app has closed the link or the device is stopping.
    bool receiveFor(std::chrono::milliseconds duration);
    // Complete lines received so far on this link, each once.
    std::vector<std::string> lines();
    bool stopping() const { return stopping_; }

   private:
    int fd_;
    const std::atomic<bool>& stopping_;
    HostileDevice& device_;
    std::string pending_;
  };
  using Behaviour = std::function<void(Connection&)>;

  enum class Listening {
    Normal,
    // A backlog of zero and no accept: the first connection fills the queue.
    FullQueue,
    // Nothing listens: connects are refused.
    None,
    // Listens for a while, then not for a while, again and again.
    Flapping,
  };

  HostileDevice(std::string address, Listening listening, Behaviour behaviour);
  ~HostileDevice();
  HostileDevice(const HostileDevice&) = delete;
  HostileDevice& operator=(const HostileDevice&) = delete;

  void stop();
  std::string received() const;
  std::size_t sent() const { return sent_; }

 private:
  int listen(int backlog);
  void acceptLoop(int listener, std::chrono::milliseconds period);
  void flap();

  std::string address_;
  Behaviour behaviour_;
  std::atomic<bool> stopping_ = false;
  std::atomic<std::size_t> sent_ = 0;
  mutable std::mutex mutex_;
  std::string received_;
  std::vector<int> links_;
  std::vector<std::thread> threads_;
  int listener_ = -1;
  std::thread acceptor_;
};

}  // namespace zr::testing

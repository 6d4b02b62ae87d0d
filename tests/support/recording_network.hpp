#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/network.hpp"

namespace zr::testing {

// Passes everything to another network and notes the host of every probe begun and every
// connect tried, in order; can hold the probe of one host until the test lets it go. Thread-safe.
class RecordingNetwork : public Network {
 public:
  explicit RecordingNetwork(Network& inner) : inner_(inner) {}

  std::shared_ptr<ProbeSocket> newProbeSocket() override {
    return std::make_shared<Probe>(inner_.newProbeSocket(), *this);
  }
  std::shared_ptr<ByteStream> connect(const std::string& host, int port, double timeout) override {
    note(connects_, host);
    waitIfHeld(Step::Connect, host);
    return inner_.connect(host, port, timeout);
  }
  // Dials are not noted: only the search's probes and connects are.
  std::unique_ptr<Dialer> newDialer() override { return inner_.newDialer(); }
  std::vector<HostAddress> ownAddresses() override { return inner_.ownAddresses(); }

  std::vector<std::string> probes() const { return copy(probes_); }
  std::vector<std::string> connects() const { return copy(connects_); }

  enum class Step { Probe, Connect };
  // The next probe of, or connect to, `host` waits before it begins until release(), so a search
  // stands still at a host and step the test knows while frames run.
  void hold(Step step, std::string host) {
    std::lock_guard lock(mutex_);
    held_ = {step, std::move(host)};
  }
  // Whether a probe or connect waits at the held host now.
  bool holding() const {
    std::lock_guard lock(mutex_);
    return waiting_;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      held_.reset();
    }
    released_.notify_all();
  }

 private:
  class Probe : public ProbeSocket {
   public:
    Probe(std::shared_ptr<ProbeSocket> inner, RecordingNetwork& network)
        : inner_(std::move(inner)), network_(network) {}
    void beginConnect(const std::string& host, int port) override {
      network_.note(network_.probes_, host);
      network_.waitIfHeld(Step::Probe, host);
      inner_->beginConnect(host, port);
    }
    bool completed() override { return inner_->completed(); }
    void finish() override { inner_->finish(); }
    void close() override { inner_->close(); }

   private:
    std::shared_ptr<ProbeSocket> inner_;
    RecordingNetwork& network_;
  };

  void note(std::vector<std::string>& list, const std::string& host) {
    std::lock_guard lock(mutex_);
    list.push_back(host);
  }
  void waitIfHeld(Step step, const std::string& host) {
    const std::pair<Step, std::string> here{step, host};
    std::unique_lock lock(mutex_);
    waiting_ = held_ == here;
    released_.wait(lock, [&] { return held_ != here; });
    waiting_ = false;
  }
  std::vector<std::string> copy(const std::vector<std::string>& list) const {
    std::lock_guard lock(mutex_);
    return list;
  }

  Network& inner_;
  mutable std::mutex mutex_;
  std::vector<std::string> probes_;
  std::vector<std::string> connects_;
  std::optional<std::pair<Step, std::string>> held_;
  bool waiting_ = false;
  std::condition_variable released_;
};

}  // namespace zr::testing

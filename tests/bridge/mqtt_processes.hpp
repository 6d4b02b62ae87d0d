#pragma once

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/connect_to.hpp"
#include "support/eventually.hpp"
#include "support/temp_dir.hpp"

// The programs the bridge meets in a home, each a real process on one loopback address: Debian's
// broker and its command-line clients, amp-sim, and the bridge itself.
namespace zr::testing {

inline constexpr int kBrokerPort = 1883;
inline constexpr auto kStartBound = std::chrono::seconds(10);

// A mosquitto broker on `address`, keeping nothing on disk; `extra` lines go into its
// configuration (a password file, say).
class Broker {
 public:
  Broker(const TempDir& dir, std::string address, const std::vector<std::string>& extra = {})
      : address_(std::move(address)), config_((dir / "broker.conf").string()) {
    std::ofstream conf(config_);
    conf << "listener " << kBrokerPort << " " << address_ << "\npersistence false\n";
    conf << "log_dest stderr\n";
    // As root the broker would become the user "mosquitto", who cannot read this test's files.
    if (const passwd* me = ::getpwuid(::getuid())) conf << "user " << me->pw_name << '\n';
    for (const auto& line : extra) conf << line << '\n';
    if (extra.empty()) conf << "allow_anonymous true\n";
    conf.close();
    start();
  }
  void start() {
    process_ = std::make_unique<ChildProcess>("/usr/sbin/mosquitto",
                                              std::vector<std::string>{"-c", config_});
    if (!eventually([&] { return accepts(address_, kBrokerPort); }, kStartBound)) {
      process_->kill(SIGKILL);
      process_->wait();
      throw std::runtime_error("the broker did not start: " + process_->errors());
    }
  }
  void stop(int signal = SIGTERM) {
    process_->kill(signal);
    process_->wait();
    process_.reset();
  }
  // Still connected, it neither reads nor acknowledges anything until stopped with SIGKILL.
  void freeze() { process_->kill(SIGSTOP); }

 private:
  std::string address_;
  std::string config_;
  std::unique_ptr<ChildProcess> process_;
};

// mosquitto_sub on `filter`, printing "RETAIN TOPIC PAYLOAD" lines.
class Subscriber {
 public:
  Subscriber(const std::string& address, const std::string& filter,
             std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"-h", address,   "-p", std::to_string(kBrokerPort),
                                  "-t", filter,    "-q", "1",
                                  "-F", "%r %t %p"};
    args.insert(args.end(), extra.begin(), extra.end());
    process_ = std::make_unique<ChildProcess>("/usr/bin/mosquitto_sub", args);
  }
  std::optional<std::string> next(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    return process_->readLine(bound);
  }
  // Waits for "TOPIC PAYLOAD", retained or not, skipping others; false if it does not come within
  // `bound`.
  bool waitFor(const std::string& message,
               std::chrono::milliseconds bound = std::chrono::seconds(15)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
      const auto got = next(std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now()));
      if (!got) return false;
      if (got->substr(2) == message) return true;
    }
    return false;
  }

 private:
  std::unique_ptr<ChildProcess> process_;
};

// mosquitto_pub, QoS 1; true once the broker has the message.
inline bool publish(const std::string& address, const std::string& topic,
                    const std::string& payload, bool retain = false) {
  std::vector<std::string> args{
      "-h", address, "-p", std::to_string(kBrokerPort), "-q", "1", "-t", topic, "-m", payload};
  if (retain) args.push_back("-r");
  ChildProcess pub("/usr/bin/mosquitto_pub", args);
  const int status = pub.wait();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// amp-sim on `address`, printing each line it receives.
class AmpSimProcess {
 public:
  AmpSimProcess(std::string address) : address_(std::move(address)) { start(); }
  void start() {
    process_ = std::make_unique<ChildProcess>(
        AMP_SIM_PATH, std::vector<std::string>{"--bind", address_, "--log"});
    if (!eventually([&] { return accepts(address_); }, kStartBound))
      throw std::runtime_error("amp-sim did not start");
  }
  void stop() {
    process_->kill(SIGTERM);
    process_->wait();
    process_.reset();
  }
  // The next line amp-sim received, without its address.
  std::optional<std::string> next(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    auto line = process_->readLine(bound);
    if (line && line->starts_with(address_ + ": ")) line->erase(0, address_.size() + 2);
    return line;
  }
  // Lines received within `bound` that are no zone query.
  std::vector<std::string> commands(std::chrono::milliseconds bound) {
    std::vector<std::string> lines;
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
      const auto line = next(std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now()));
      if (!line) break;
      if (!line->starts_with("?")) lines.push_back(*line);
    }
    return lines;
  }

 private:
  std::string address_;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace zr::testing

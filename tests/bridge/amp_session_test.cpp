// The bridge's link to the chain over real loopback sockets: a status line names no zone, so each
// question must get its own answer, and a line that answers nothing asked must not be taken for
// an answer.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "bridge/amp_session.hpp"
#include "platform/asio_network.hpp"
#include "sim/amp_model.hpp"
#include "support/eventually.hpp"
#include "support/hostile_device.hpp"

namespace zr::bridge {
namespace {

using namespace std::chrono_literals;
using testing::HostileDevice;

constexpr auto kWait = 300ms;

// An amplifier that takes `delay` over each answer; first, if asked to, a status line nobody
// asked for.
HostileDevice::Behaviour slowAmplifier(std::chrono::milliseconds delay, bool unasked = false) {
  return [=](HostileDevice::Connection& link) {
    sim::AmpChain chain;
    if (unasked && !link.send(sim::AmpChain::statusLine('3', 6, {}) + "\r\n")) return;
    while (link.receiveFor(10ms)) {
      for (const auto& line : link.lines()) {
        const auto answer = chain.apply(line);
        if (!answer) continue;
        std::this_thread::sleep_for(delay);
        if (!link.send(*answer + "\r\n")) return;
      }
    }
  };
}

// The unit and zone amp-sim writes at positions 2 and 3 of its status lines.
std::string zoneOf(const std::optional<std::string>& answer) {
  return answer ? answer->substr(2, 2) : "none";
}

struct Session {
  Session(const std::string& address, HostileDevice::Behaviour behaviour)
      : device(address, HostileDevice::Listening::Normal, std::move(behaviour)),
        session(network, address, 8080) {
    session.open(1.0);
  }
  HostileDevice device;
  AsioNetwork network;
  AmpSession session;
};

TEST(AmpSession, EachQuestionGetsItsOwnAnswer) {
  Session s("127.0.84.1", slowAmplifier(100ms));
  EXPECT_EQ(zoneOf(s.session.ask({1, 1}, kWait)), "11");
  EXPECT_EQ(zoneOf(s.session.ask({1, 2}, kWait)), "12");
  EXPECT_EQ(zoneOf(s.session.ask({2, 3}, kWait)), "23");
  EXPECT_EQ(s.device.received(), "?11\n\r\n?12\n\r\n?23\n\r\n");
}

TEST(AmpSession, ALateAnswerIsNotTakenForTheNextQuestions) {
  // Each answer comes after the wait has given up on it.
  Session s("127.0.84.2", slowAmplifier(450ms));
  EXPECT_EQ(zoneOf(s.session.ask({1, 1}, kWait)), "none");
  // The next question waits for the late answer first, so this one is not zone 1's.
  EXPECT_EQ(zoneOf(s.session.ask({1, 2}, kWait)), "none");
  EXPECT_EQ(zoneOf(s.session.ask({1, 3}, 1000ms)), "13");
}

TEST(AmpSession, ALineNobodyAskedForIsDropped) {
  Session s("127.0.84.3", slowAmplifier(50ms, true));
  ASSERT_TRUE(testing::eventually([&] { return s.device.sent() > 0; }));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(zoneOf(s.session.ask({1, 2}, kWait)), "12");
}

TEST(AmpSession, ALinkThatEndsEndsTheWaitAndEverySend) {
  Session s("127.0.84.4", [](HostileDevice::Connection& link) { link.receiveFor(100ms); });
  // Woken by the end, not by the wait: were it not, the test would run out of time.
  EXPECT_EQ(zoneOf(s.session.ask({1, 1}, 1h)), "none");
  EXPECT_TRUE(testing::eventually([&] { return !s.session.up(); }));
  EXPECT_THROW(s.session.send("<11PR01\n\r"), NetworkError);
  s.session.close();
  EXPECT_THROW(s.session.ask({1, 1}, kWait), NetworkError);
}

}  // namespace
}  // namespace zr::bridge

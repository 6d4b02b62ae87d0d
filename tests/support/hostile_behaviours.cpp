/*
 * Scripts the misbehaving devices by name, each as a way of listening plus a function to run on an
 * accepted link. The endless scripts end when send() or receiveFor() turns false, or stopping()
 * true. Once a script returns, the device shuts its link down, so a script that wants the link
 * open has to keep waiting. hostileKind() searches the table that hostileKinds() builds on first
 * use.
 */
#include "support/hostile_behaviours.hpp"

#include <stdexcept>
#include <thread>

#include "sim/amp_model.hpp"
#include "support/vanishing_device.hpp"

namespace zr::testing {
namespace {

using namespace std::chrono_literals;
using Connection = HostileDevice::Connection;
using Listening = HostileDevice::Listening;

// Until stopped: the client's lines taken, and `every` sent every `period`.
void repeat(Connection& link, const std::string& every, std::chrono::milliseconds period) {
  // A period of 0ms still takes what has arrived and notices a closed link.
  while (link.send(every) && link.receiveFor(period)) {
  }
}

std::string binaryChunk() {
  std::string bytes("\0\xff\xfe\x80\xc3\x28\x1b[2J\0#\0>", 13);
  bytes += "\r\n";
  // The length is passed because a literal read as a C string would stop at its leading NUL and
  // add nothing.
  bytes += std::string("\x00\x01\x7f\xed\xa0\x80", 6);
  bytes += '\n';
  return bytes;
}

}  // namespace

void behaveAsAmplifier(Connection& link) {
  sim::AmpChain chain;
  // A slice lasts its full 20 ms even when bytes come early, so an answer can lag its query by
  // about that much.
  while (link.receiveFor(20ms)) {
    for (const auto& line : link.lines())
      if (const auto answer = chain.apply(line); answer && !link.send(*answer + "\r\n")) return;
  }
}

const std::vector<HostileKind>& hostileKinds() {
  static const std::vector<HostileKind> kinds = {
      {"CloseAtAccept", Listening::Normal, [](Connection&) {}},
      {"CloseMidLine", Listening::Normal,
       [](Connection& link) {
         link.receiveFor(100ms);
         link.send("#>1100010");
       }},
      {"Garbage", Listening::Normal,
       [](Connection& link) { repeat(link, "OK ~!@$%^&*() not a status\r\n>#1100\r\n", 10ms); }},
      {"BinaryAndNul", Listening::Normal,
       [](Connection& link) { repeat(link, binaryChunk(), 10ms); }},
      {"EndlessLine", Listening::Normal,
       [](Connection& link) {
         const std::string chunk(64 * 1024, 'A');
         while (link.send(chunk)) {
         }
       }},
      {"OneByteASecond", Listening::Normal,
       [](Connection& link) {
         // Waiting in receiveFor() sets the pace and still wakes on a stop. The status has 22
         // characters, so a run of 3 seconds sees about three of them.
         for (std::size_t i = 0;
              i < kHostileStatus.size() && link.send(kHostileStatus.substr(i, 1)); ++i)
           link.receiveFor(1000ms);
       },
       std::chrono::duration<double>(3.0)},
      {"StatusLineOf10000Characters", Listening::Normal,
       [](Connection& link) {
         // The status is 22 characters, so 9978 nines bring the line to 10000 before its CR LF.
         link.send(kHostileStatus + std::string(10000 - kHostileStatus.size(), '9') + "\r\n");
         link.receiveFor(1h);
       }},
      {"Flood", Listening::Normal,
       [](Connection& link) {
         // Whole lines of 24 bytes: 2731 of them, 65544 bytes, are the first to reach 65536.
         std::string batch;
         while (batch.size() < 64 * 1024) batch += kHostileStatus + "\r\n";
         repeat(link, batch, 0ms);
       }},
      {"Silent", Listening::Normal, [](Connection& link) { link.receiveFor(1h); }},
      {"Refused", Listening::None, nullptr},
      {"AcceptQueueFull", Listening::FullQueue, nullptr},
      {"Flapping", Listening::Flapping,
       [](Connection& link) {
         link.receiveFor(150ms);
         behaveAsAmplifier(link);
       },
       std::chrono::duration<double>(4.0)},
      // Answers for a moment, then drops off the network without FIN or RST, as on a power cut;
      // only in a network of its own (enterPrivateNetwork), where its packets can be dropped.
      {"Vanishing", Listening::Normal,
       [](Connection& link) {
         sim::AmpChain chain;
         bool answered = false;
         const auto end = std::chrono::steady_clock::now() + 200ms;
         // Goes on past 200 ms until an answer is out. A client that closes before any answer
         // leaves `answered` false, and the port is left alone.
         while ((!answered || std::chrono::steady_clock::now() < end) && link.receiveFor(20ms))
           for (const auto& line : link.lines())
             if (const auto answer = chain.apply(line)) answered = link.send(*answer + "\r\n");
         // Scene start's probe closes at once and is not the link.
         if (answered && vanishPort(8080).empty()) link.receiveFor(1h);
       },
       std::chrono::duration<double>(9.0)},
      // Answers the first query, then reads nothing more.
      {"StopsReading", Listening::Normal,
       [](Connection& link) {
         link.receiveFor(50ms);
         // Sent whatever the client asked. The wait after it polls stopping(), because
         // receiveFor() would read.
         link.send("#>11000100002507071003\r\n");
         while (!link.stopping()) std::this_thread::sleep_for(10ms);
       }},
      {"Amplifier", Listening::Normal, behaveAsAmplifier},
  };
  return kinds;
}

const HostileKind& hostileKind(const std::string& name) {
  for (const auto& kind : hostileKinds())
    if (name == kind.name) return kind;
  throw std::out_of_range("no hostile device " + name);
}

}  // namespace zr::testing

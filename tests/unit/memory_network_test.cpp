// The in-memory network: device behaviours, synchronous answers, link ends, settle() and the
// counters the leak tests rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/line_io.hpp"
#include "support/memory_network.hpp"

namespace zr {
namespace {

using Behaviour = MemoryNetwork::Behaviour;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture puts a device at each of these addresses except kNobody, which stays unknown to the
// network.
const std::string kAmp = "127.0.10.1";
const std::string kSilent = "127.0.10.2";
const std::string kRefusing = "127.0.10.3";
const std::string kNobody = "127.0.10.4";
const std::string kOtherAmp = "127.0.10.5";

// Status of zone 11 on an untouched device, without its line end because that is configurable. The
// digits after #> go in pairs, the zone first and the volume sixth: 10 here, and 33 in
// #>12000000003307071001 once <12VO33 has been applied.
constexpr char kZone11[] = "#>11000000001007071001";

// Everything each stream of `address` has to give right now, without blocking: one byte pushed
// from the device side marks the end, so "nothing else" is exact rather than timed.
std::vector<std::string> drainAll(MemoryNetwork& net, const std::string& address,
                                  const std::vector<ByteStream*>& streams) {
  // The marker goes to every open link of the address. A link left out of `streams` would keep its
  // '|' unread and show it in a later drain, so links that share an address are drained in one
  // call.
  net.sendToClients(address, "|");
  std::vector<std::string> out;
  for (ByteStream* stream : streams) {
    std::string all;
    std::array<char, 64> buffer{};
    // Reading again after the marker would block, so the loop stops as soon as the text ends in
    // it. Text longer than the buffer takes more rounds.
    while (all.empty() || all.back() != '|') {
      const std::size_t n = stream->readSome(buffer.data(), buffer.size());
      if (n == 0) break;
      all.append(buffer.data(), n);
    }
    all.pop_back();
    out.push_back(all);
  }
  return out;
}

std::string drain(MemoryNetwork& net, ByteStream& stream, const std::string& address) {
  return drainAll(net, address, {&stream})[0];
}

class MemoryNetworkTest : public ::testing::Test {
 protected:
  MemoryNetworkTest() {
    net.setDevice(kAmp, Behaviour::Amplifier);
    net.setDevice(kOtherAmp, Behaviour::Amplifier);
    net.setDevice(kSilent, Behaviour::Silent);
    net.setDevice(kRefusing, Behaviour::Refusing);
  }
  MemoryNetwork net;
};

// `completed` is what polling answers and `finishes` whether finish() returns without throwing.
// The two differ for a refused connect: the probe has its answer, and the answer is no.
struct ProbeCase {
  std::string host;
  int port;
  bool completed;
  bool finishes;
};

TEST_F(MemoryNetworkTest, ProbeOutcomeFollowsTheBehaviourAndPort) {
  // Refusal comes from a device that refuses and also from port 8081 of one that accepts on 8080.
  // An address without a device gives no answer at all, so that probe stays pending and finish()
  // throws.
  const ProbeCase cases[] = {
      {kAmp, 8080, true, true},  {kSilent, 8080, true, true},   {kRefusing, 8080, true, false},
      {kAmp, 8081, true, false}, {kNobody, 8080, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host + ":" + std::to_string(c.port));
    auto probe = net.newProbeSocket();
    probe->beginConnect(c.host, c.port);
    // Polling again never changes a pending probe's answer.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(probe->completed(), c.completed);
    if (c.finishes) {
      EXPECT_NO_THROW(probe->finish());
    } else {
      EXPECT_THROW(probe->finish(), NetworkError);
    }
  }
  // Attempts are recorded in the order of beginConnect, whatever became of them.
  EXPECT_THAT(net.probes(), ElementsAre("127.0.10.1:8080", "127.0.10.2:8080", "127.0.10.3:8080",
                                        "127.0.10.1:8081", "127.0.10.4:8080"));
}

TEST_F(MemoryNetworkTest, ProbeRejectsTextThatIsNoAddressAndEndsWhenClosed) {
  // Bad text is refused by beginConnect itself, not left for finish() to report. The last one has
  // four parts, but 300 is above the 255 that an IPv4 part can hold.
  for (const char* host : {"", "127.0.10.", "127.0.10.1.", "amplifier", "127.0.10.300"}) {
    auto probe = net.newProbeSocket();
    EXPECT_THROW(probe->beginConnect(host, 8080), NetworkError) << host;
  }
  auto pending = net.newProbeSocket();
  pending->beginConnect(kNobody, 8080);
  EXPECT_FALSE(pending->completed());
  // Closing completes a pending probe, so a loop that polls completed() ends. The outcome is still
  // a failure, and the closed socket cannot begin another connect.
  pending->close();
  EXPECT_TRUE(pending->completed());
  EXPECT_THROW(pending->finish(), NetworkError);
  EXPECT_THROW(pending->beginConnect(kAmp, 8080), NetworkError);
}

TEST_F(MemoryNetworkTest, ConnectSucceedsOnlyWhereADeviceAccepts) {
  const auto amp = net.connect(kAmp, 8080, 1.0);
  const auto silent = net.connect(kSilent, 8080, 1.0);
  EXPECT_NE(amp, nullptr);
  EXPECT_NE(silent, nullptr);
  for (const auto& [host, port] : std::vector<std::pair<std::string, int>>{
           {kRefusing, 8080}, {kNobody, 8080}, {kAmp, 80}, {"not an address", 8080}})
    EXPECT_THROW(net.connect(host, port, 1.0), NetworkError) << host << ":" << port;
  EXPECT_EQ(net.openLinks(), 2);
}

TEST_F(MemoryNetworkTest, AmplifierAnswersBeforeWriteReturnsAndRecordsTheWire) {
  auto link = net.connect(kAmp, 8080, 1.0);
  link->writeAll("?11\n\r\n");
  std::array<char, 64> buffer{};
  // No other thread could deliver the answer, so this read returns only if the answer was queued
  // before writeAll() came back.
  const std::size_t n = link->readSome(buffer.data(), buffer.size());
  EXPECT_EQ(std::string(buffer.data(), n), std::string(kZone11) + "\r\n");
  link->writeAll("<13VO25\n\r\n");
  EXPECT_EQ(net.chain(kAmp).zone('1', 3).volume, "25");
  EXPECT_EQ(drain(net, *link, kAmp), "");
  EXPECT_EQ(net.wire(kAmp), "?11\n\r\n<13VO25\n\r\n");
  // wire() keeps the raw bytes, received() the framed lines. In ?11\n\r\n the first \n ends the
  // line, and the \r\n left over makes an empty one, which is not listed.
  EXPECT_THAT(net.received(kAmp), ElementsAre("?11", "<13VO25"));
  EXPECT_THAT(net.received(kOtherAmp), IsEmpty());
}

TEST_F(MemoryNetworkTest, LineEndOfTheAnswersIsConfigurable) {
  for (const std::string end : {"\r\n", "\n", "\r", "\n\r"}) {
    net.setDevice(kAmp, Behaviour::Amplifier, end);
    auto link = net.connect(kAmp, 8080, 1.0);
    link->writeAll("?11\n?36\n");
    EXPECT_EQ(drain(net, *link, kAmp), std::string(kZone11) + end + "#>36000000001007071001" + end);
  }
}

TEST_F(MemoryNetworkTest, LinesSplitAcrossWritesAreFramedPerLink) {
  auto first = net.connect(kAmp, 8080, 1.0);
  auto second = net.connect(kAmp, 8080, 1.0);
  // Held back as an unfinished line while the other link completes two. With one buffer per
  // address, ?1 would run into <12VO3.
  first->writeAll("?1");
  second->writeAll("<12VO3");
  second->writeAll("3\r");
  second->writeAll("\n?12\r\n");
  first->writeAll("1\n");
  EXPECT_THAT(drainAll(net, kAmp, {first.get(), second.get()}),
              ElementsAre(std::string(kZone11) + "\r\n", "#>12000000003307071001\r\n"));
  // Lines are listed by when they end: ?11 was begun first but gets its \n last. The \r after
  // <12VO33 arrives in an earlier write than its \n and is still stripped.
  EXPECT_THAT(net.received(kAmp), ElementsAre("<12VO33", "?12", "?11"));
}

TEST_F(MemoryNetworkTest, SilentDeviceRecordsButNeitherAnswersNorApplies) {
  auto link = net.connect(kSilent, 8080, 1.0);
  link->writeAll("<13VO25\n?13\n");
  EXPECT_EQ(drain(net, *link, kSilent), "");
  // A silent device has a chain too, and its zone 13 still equals a default state although VO25
  // was received.
  EXPECT_EQ(net.chain(kSilent).zone('1', 3), sim::ZoneState{});
  EXPECT_THAT(net.received(kSilent), ElementsAre("<13VO25", "?13"));
}

TEST_F(MemoryNetworkTest, ChangingTheBehaviourKeepsTheChain) {
  // The link is a temporary that is gone after this statement. The volume stays because the
  // command is applied to the chain, which outlives both the link and the two changes of behaviour
  // below.
  net.connect(kAmp, 8080, 1.0)->writeAll("<13VO25\n");
  net.setDevice(kAmp, Behaviour::Silent);
  net.setDevice(kAmp, Behaviour::Amplifier, "\n");
  auto link = net.connect(kAmp, 8080, 1.0);
  link->writeAll("?13\n");
  EXPECT_EQ(drain(net, *link, kAmp), "#>13000000002507071001\n");
}

TEST_F(MemoryNetworkTest, SendToClientsReachesEveryOpenLinkOfThatAddressOnly) {
  auto a = net.connect(kAmp, 8080, 1.0);
  auto b = net.connect(kAmp, 8080, 1.0);
  auto closed = net.connect(kAmp, 8080, 1.0);
  auto other = net.connect(kOtherAmp, 8080, 1.0);
  // Closed before the push, so only a and b get the text and the drain's marker.
  closed->close();
  net.sendToClients(kAmp, "#>push\r\n");
  EXPECT_THAT(drainAll(net, kAmp, {a.get(), b.get()}), ElementsAre("#>push\r\n", "#>push\r\n"));
  EXPECT_EQ(drain(net, *other, kOtherAmp), "");
}

TEST_F(MemoryNetworkTest, DroppedLinkDeliversItsLastBytesThenEndsAndRefusesWrites) {
  auto link = net.connect(kAmp, 8080, 1.0);
  link->writeAll("?11\n");
  // The answer is already queued when the link drops, so the reader gets it first and only then
  // the 0 that means end of stream.
  net.dropLinks(kAmp);
  std::array<char, 64> buffer{};
  const std::size_t n = link->readSome(buffer.data(), buffer.size());
  EXPECT_EQ(std::string(buffer.data(), n), std::string(kZone11) + "\r\n");
  EXPECT_EQ(link->readSome(buffer.data(), buffer.size()), 0u);
  EXPECT_THROW(link->writeAll("?11\n"), NetworkError);
  // The device still accepts new links.
  auto again = net.connect(kAmp, 8080, 1.0);
  again->writeAll("?11\n");
  EXPECT_EQ(drain(net, *again, kAmp), std::string(kZone11) + "\r\n");
}

// Each way a link ends wakes a reader blocked in readSome on another thread.
TEST_F(MemoryNetworkTest, BlockedReaderWakesWithEndOfStream) {
  enum class End { Drop, Close, NetworkGone };
  for (const End end : {End::Drop, End::Close, End::NetworkGone}) {
    auto own = std::make_unique<MemoryNetwork>();
    own->setDevice(kAmp, Behaviour::Amplifier);
    auto link = own->connect(kAmp, 8080, 1.0);
    // No read into a 16-byte buffer can give 99, so the value would show a reader that never
    // stored its result.
    std::size_t result = 99;
    std::thread reader([&] {
      std::array<char, 16> buffer{};
      result = link->readSome(buffer.data(), buffer.size());
    });
    if (end == End::Drop) own->dropLinks(kAmp);
    if (end == End::Close) link->close();
    if (end == End::NetworkGone) own.reset();
    // The join has to come before `result` is read, since the other thread writes it without a
    // lock. A reader that is not woken would hang the test here.
    reader.join();
    EXPECT_EQ(result, 0u) << static_cast<int>(end);
  }
}

TEST_F(MemoryNetworkTest, WriteOnAClosedLinkThrows) {
  auto link = net.connect(kAmp, 8080, 1.0);
  link->close();
  EXPECT_THROW(link->writeAll("?11\n"), NetworkError);
  EXPECT_EQ(net.wire(kAmp), "");
}

// A reader thread that takes its time with each line, as the app's reader does with a status
// line; `handled()` is what it has finished so far. Ends when its link ends or is closed, and
// then closes it, as the app's links do.
class SlowReader {
 public:
  explicit SlowReader(std::shared_ptr<ByteStream> link)
      : lines_(link), thread_([this, link] {
          while (auto line = lines_.readLine()) {
            // The line has left the stream but is not in handled_ yet, which is the gap settle()
            // has to cover. Sleeping before the lock is taken keeps handled() from waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::lock_guard lock(mutex_);
            handled_.push_back(*line);
          }
          link->close();
        }) {}
  // Blocks until the link has ended, so a test must close or drop the link before its SlowReader
  // goes out of scope.
  ~SlowReader() { thread_.join(); }
  std::vector<std::string> handled() {
    std::lock_guard lock(mutex_);
    return handled_;
  }

 private:
  LineReader lines_;
  std::mutex mutex_;
  std::vector<std::string> handled_;
  // Declared last, because members are built in this order and the thread uses the three above as
  // soon as it starts.
  std::thread thread_;
};

// settle() must wait until the reader is back in readSome, or the lines below are not all
// handled when the test looks.
TEST_F(MemoryNetworkTest, SettleReturnsAfterTheReaderHandledEveryLine) {
  auto link = net.connect(kAmp, 8080, 1.0);
  SlowReader reader(link);
  link->writeAll("?11\n?12\n");
  net.settle();
  EXPECT_THAT(reader.handled(), ElementsAre(kZone11, "#>12000000001007071001"));
  // Only the query is answered, so one line is added; its fourth pair has gone from 00 to 01 with
  // the mute.
  link->writeAll("<12MU01\n?12\n");
  net.settle();
  EXPECT_THAT(reader.handled(),
              ElementsAre(kZone11, "#>12000000001007071001", "#>12000001001007071001"));
  link->close();
}

// Bytes that no reader takes are the test's fault: settle() says whose they are instead of
// waiting for ever, and keeps them for a reader that comes later.
TEST_F(MemoryNetworkTest, SettleNamesTheDeviceWhoseBytesNoReaderTakes) {
  auto link = net.connect(kAmp, 8080, 1.0);
  link->writeAll("?11\n");
  try {
    // A short limit, since nobody reads and the call has to run into it.
    net.settle(std::chrono::milliseconds(20));
    ADD_FAILURE() << "settle() returned with unread bytes";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(),
                 "settle(): bytes from 127.0.10.1 are waiting for a reader that never takes them");
  }
  SlowReader reader(link);
  net.settle();
  EXPECT_THAT(reader.handled(), ElementsAre(kZone11));
  link->close();
}

// A link that ends is quiet once its reader has taken the last bytes and seen the end.
TEST_F(MemoryNetworkTest, SettleWaitsForTheReaderOfADroppedLinkToTakeItsLastBytes) {
  auto link = net.connect(kAmp, 8080, 1.0);
  SlowReader reader(link);
  link->writeAll("?11\n?12\n");
  // The reader sleeps 20 ms on each line, so the drop normally comes while an answer is still
  // unread. It also ends the reader, which is why no close() follows.
  net.dropLinks(kAmp);
  net.settle();
  EXPECT_THAT(reader.handled(), ElementsAre(kZone11, "#>12000000001007071001"));
}

TEST_F(MemoryNetworkTest, AConnectThatCannotCompleteSleepsItsTimeoutOnTheClock) {
  VirtualClock clock;
  MemoryNetwork timed(&clock);
  // Here a probe succeeds and a real connect still times out, so a finished probe does not promise
  // a link.
  timed.setDevice(kAmp, Behaviour::FullBacklog);
  auto probe = timed.newProbeSocket();
  probe->beginConnect(kAmp, 8080);
  EXPECT_TRUE(probe->completed());
  EXPECT_NO_THROW(probe->finish());
  // The virtual clock goes from 0 to 1.0 here and to 1.25 with the next attempt. A failed connect
  // thus costs its whole timeout, but no real time.
  EXPECT_THROW(timed.connect(kAmp, 8080, 1.0), NetworkError);
  EXPECT_EQ(clock.now(), 1.0);
  EXPECT_THROW(timed.connect(kNobody, 8080, 0.25), NetworkError);
  EXPECT_EQ(clock.now(), 1.25);
  EXPECT_EQ(timed.openLinks(), 0);
}

TEST_F(MemoryNetworkTest, CountersFollowCloseAndDestruction) {
  auto p1 = net.newProbeSocket();
  auto p2 = net.newProbeSocket();
  auto p3 = net.newProbeSocket();
  EXPECT_EQ(net.openProbeSockets(), 3);
  // Closing twice counts once: 3 sockets less p1 and the destroyed p2 leave 1. Closing p3 and then
  // destroying it takes off one more, not two.
  p1->close();
  p1->close();
  p2.reset();
  EXPECT_EQ(net.openProbeSockets(), 1);
  p3->close();
  p3.reset();
  EXPECT_EQ(net.openProbeSockets(), 0);

  auto l1 = net.connect(kAmp, 8080, 1.0);
  auto l2 = net.connect(kSilent, 8080, 1.0);
  EXPECT_EQ(net.openLinks(), 2);
  // A link the device dropped still holds the client's end until it is closed.
  net.dropLinks(kAmp);
  EXPECT_EQ(net.openLinks(), 2);
  l1->close();
  l1->close();
  EXPECT_EQ(net.openLinks(), 1);
  l2.reset();
  EXPECT_EQ(net.openLinks(), 0);
}

TEST(MemoryNetworkOwnAddresses, DefaultIsLoopbackAndCanBeSet) {
  MemoryNetwork net;
  const auto initial = net.ownAddresses();
  ASSERT_EQ(initial.size(), 1u);
  EXPECT_EQ(initial[0].text, "127.0.0.1");
  EXPECT_TRUE(initial[0].ipv4);
  net.setOwnAddresses({{"127.0.0.1", true}, {"::1", false}, {"127.0.10.37", true}});
  const auto set = net.ownAddresses();
  ASSERT_EQ(set.size(), 3u);
  EXPECT_EQ(set[1].text, "::1");
  EXPECT_FALSE(set[1].ipv4);
  EXPECT_EQ(set[2].text, "127.0.10.37");
}

TEST(MemoryNetworkChain, UnknownAddressHasNoChainAndNoRecord) {
  MemoryNetwork net;
  // chain() throws for an address that was never given a device, while wire() and received()
  // answer with nothing, so a test can check for silence there without a setup.
  EXPECT_THROW(net.chain(kNobody), std::out_of_range);
  EXPECT_EQ(net.wire(kNobody), "");
  EXPECT_THAT(net.received(kNobody), IsEmpty());
}

}  // namespace
}  // namespace zr

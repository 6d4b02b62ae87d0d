/*
 * Exercises AsioNetwork's probe sockets, link streams and own-address list against real kernel
 * sockets on loopback, with plain Asio acceptors standing in for the device. The fixture supplies
 * the acceptors and the network under test; they meet only through the kernel, and the acceptor
 * side uses blocking calls alone, so its io_context is not run. A probe goes through beginConnect,
 * polling of completed, then finish, which throws if the connect failed. Tests of blocking reads
 * put the read on a second thread, check that it is still waiting, then trigger the event that
 * should end it.
 */
#include "platform/asio_network.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>
#include "support/descriptors.hpp"
#include "support/eventually.hpp"

namespace zr {
namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

constexpr int kPort = 8080;

using testing::openDescriptors;

// Polls the way the link's probe does, with a bound far above what a loopback connect needs.
bool completesWithin(ProbeSocket& probe, std::chrono::milliseconds bound) {
  return testing::eventually([&] { return probe.completed(); }, bound);
}

// Only NetworkError is turned into text; another exception type escapes and fails the test. "no
// error" doubles as the sentinel that the vanished-peer test loops on.
std::string errorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const NetworkError& error) {
    return error.what();
  }
  return "no error";
}

class AsioNetworkTest : public ::testing::Test {
 protected:
  tcp::acceptor listenOn(const std::string& address,
                         int backlog = asio::socket_base::max_listen_connections) {
    // The address is set before listening so that a rerun can bind while connections of an earlier
    // run linger in TIME_WAIT. Once listen returns, the kernel completes handshakes by itself, so
    // a test may connect before it calls accept.
    const tcp::endpoint endpoint(asio::ip::make_address_v4(address), kPort);
    tcp::acceptor acceptor(io_, endpoint.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(backlog);
    return acceptor;
  }

  asio::io_context io_;
  AsioNetwork network_;
};

TEST_F(AsioNetworkTest, ProbeOfListenerFinishesAndReachesIt) {
  auto acceptor = listenOn("127.0.20.1");
  auto probe = network_.newProbeSocket();
  probe->beginConnect("127.0.20.2", kPort);
  // Completed means the outcome is known, not that it is good: a refused connect completes too,
  // and only finish tells the two apart.
  ASSERT_TRUE(completesWithin(*probe, 1s));
  EXPECT_THROW(probe->finish(), NetworkError);

  // The same socket can probe again; the earlier outcome does not stick.
  probe->beginConnect("127.0.20.1", kPort);
  ASSERT_TRUE(completesWithin(*probe, 1s));
  EXPECT_NO_THROW(probe->finish());
  tcp::socket accepted = acceptor.accept();
  EXPECT_TRUE(accepted.is_open());
  probe->close();
}

TEST_F(AsioNetworkTest, RefusedPortFailsPromptly) {
  auto probe = network_.newProbeSocket();
  probe->beginConnect("127.0.20.2", kPort);
  ASSERT_TRUE(completesWithin(*probe, 1s));
  EXPECT_EQ(errorText([&] { probe->finish(); }), "connect to 127.0.20.2:8080: Connection refused");
  // Reporting the failure through finish does not put the probe back to pending.
  EXPECT_TRUE(probe->completed());

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(errorText([&] { network_.connect("127.0.20.2", kPort, 1.0); }),
            "connect to 127.0.20.2:8080: Connection refused");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

// Connections the kernel holds in a listener's accept queue. Only what the listener's side has
// queued counts: a client's connect completes before its last ACK reaches the listener.
unsigned queuedConnections(tcp::acceptor& acceptor) {
  // For a listening socket Linux reports the current accept queue length in tcpi_unacked. The
  // zeroed struct makes a failed getsockopt read as an empty queue.
  tcp_info info{};
  socklen_t size = sizeof info;
  ::getsockopt(acceptor.native_handle(), IPPROTO_TCP, TCP_INFO, &info, &size);
  return info.tcpi_unacked;
}

TEST_F(AsioNetworkTest, ProbeOfFullBacklogStaysPendingUntilClosed) {
  // A backlog of 0 holds one connection. Once the kernel has queued it there, every further SYN
  // is dropped, however slowly a loaded machine gets to the check.
  auto acceptor = listenOn("127.0.20.3", 0);
  auto queued = network_.newProbeSocket();
  queued->beginConnect("127.0.20.3", kPort);
  ASSERT_TRUE(completesWithin(*queued, 10s));
  EXPECT_NO_THROW(queued->finish());
  // The result is dropped on purpose of the next check, which reports the actual count if the wait
  // runs out.
  testing::eventually([&] { return queuedConnections(acceptor) != 0; }, 10s);
  ASSERT_EQ(queuedConnections(acceptor), 1u);

  auto pending = network_.newProbeSocket();
  pending->beginConnect("127.0.20.3", kPort);
  // Five looks over half a second: a dropped SYN must show as pending, neither as success nor as
  // refusal.
  for (int step = 0; step < 5; ++step) {
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(pending->completed());
  }
  EXPECT_EQ(errorText([&] { pending->finish(); }), "connect to 127.0.20.3:8080 has not completed");

  // Joining at once orders the close before the checks below, while still making it come from a
  // foreign thread. A closed probe counts as completed, so a poller stops waiting, and finish then
  // names the closure.
  std::thread([&] { pending->close(); }).join();
  EXPECT_TRUE(pending->completed());
  EXPECT_EQ(errorText([&] { pending->finish(); }), "probe of 127.0.20.3:8080 was closed");
}

TEST_F(AsioNetworkTest, StreamCarriesBytesBothWaysUntilPeerCloses) {
  auto acceptor = listenOn("127.0.20.4");
  std::string request = "?11\n\r\n";
  // With the 6-byte query this makes 262150 bytes, enough that writeAll may have to go on after
  // partial writes. The server thread reads meanwhile, so a full socket buffer cannot block the
  // writer for good.
  request.append(256 * 1024, 'x');
  const std::string reply = "#>1100010000001407071003\r\n";
  std::string received(request.size(), '\0');
  // The peer socket is destroyed when the lambda returns, and that close is what ends the client's
  // read loop with a count of 0.
  std::thread server([&] {
    tcp::socket peer = acceptor.accept();
    asio::read(peer, asio::buffer(received));
    asio::write(peer, asio::buffer(reply));
  });

  auto stream = network_.connect("127.0.20.4", kPort, 1.0);
  stream->writeAll(request);
  std::string answer;
  // Smaller than the 26-byte reply, so it takes at least four reads (7 + 7 + 7 + 5) to put the
  // answer together.
  char buffer[7];
  while (std::size_t count = stream->readSome(buffer, sizeof buffer)) answer.append(buffer, count);
  // The join must precede the comparison, since the server thread fills `received`.
  server.join();

  EXPECT_EQ(received, request);
  EXPECT_EQ(answer, reply);
  EXPECT_EQ(stream->readSome(buffer, sizeof buffer), 0u);
}

TEST_F(AsioNetworkTest, CloseFromAnotherThreadWakesBlockedReader) {
  auto acceptor = listenOn("127.0.20.5");
  auto stream = network_.connect("127.0.20.5", kPort, 1.0);
  // Declared before the peer, so a failed check still ends the read when the peer goes.
  std::future<std::size_t> reader;
  tcp::socket peer = acceptor.accept();
  reader = std::async(std::launch::async, [&] {
    char buffer[16];
    return stream->readSome(buffer, sizeof buffer);
  });
  std::this_thread::sleep_for(100ms);
  // A zero wait only asks for the state: timeout means the read is still blocked, so the close
  // below is what wakes it.
  ASSERT_EQ(reader.wait_for(0s), std::future_status::timeout) << "read returned without data";

  stream->close();
  ASSERT_EQ(reader.wait_for(1s), std::future_status::ready);
  EXPECT_EQ(reader.get(), 0u);
  EXPECT_NO_THROW(stream->close());
}

// The reader's timed read: the time runs out only while nothing came; bytes, the peer's close
// and a close from another thread each end it at once, and a read without a limit after one
// with it waits for as long as it takes.
TEST_F(AsioNetworkTest, ReadWithinRunsOutOnlyWhileNothingCame) {
  auto acceptor = listenOn("127.0.20.6");
  auto stream = network_.connect("127.0.20.6", kPort, 1.0);
  tcp::socket peer = acceptor.accept();
  char buffer[16];
  const auto start = std::chrono::steady_clock::now();
  // Three outcomes are kept apart: nullopt when the time ran out, 0 when the link ended, otherwise
  // the number of bytes read.
  EXPECT_EQ(stream->readSomeWithin(buffer, sizeof buffer, 50ms), std::nullopt);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
  asio::write(peer, asio::buffer(std::string("OK\r\n")));
  EXPECT_EQ(stream->readSomeWithin(buffer, sizeof buffer, 10s), 4u);
  EXPECT_EQ(stream->readSomeWithin(buffer, sizeof buffer, 0ms), std::nullopt);
  asio::write(peer, asio::buffer(std::string("OK\r\n")));
  // The successful poll also consumes the four bytes, which is why the next timed read finds
  // nothing.
  EXPECT_TRUE(testing::eventually(
      [&] { return stream->readSomeWithin(buffer, sizeof buffer, 0ms).has_value(); }));
  EXPECT_EQ(stream->readSomeWithin(buffer, sizeof buffer, 50ms), std::nullopt);

  auto reader = std::async(std::launch::async, [&] { return stream->readSome(buffer, 4); });
  // Longer than the 50 ms limit of the read before, so a limit that carried over would show up
  // here.
  std::this_thread::sleep_for(200ms);
  ASSERT_EQ(reader.wait_for(0s), std::future_status::timeout) << "returned without bytes";
  asio::write(peer, asio::buffer(std::string("OK\r\n")));
  ASSERT_EQ(reader.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(reader.get(), 4u);

  auto waiter = std::async(std::launch::async,
                           [&] { return stream->readSomeWithin(buffer, sizeof buffer, 10s); });
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(waiter.wait_for(0s), std::future_status::timeout) << "returned without bytes";
  peer.close();
  // Ready within 1 s of a 10 s limit, so the close ended the read and not the clock.
  ASSERT_EQ(waiter.wait_for(1s), std::future_status::ready);
  EXPECT_EQ(waiter.get(), 0u);

  // The first link has ended with its peer, so the local close needs a new one. `other` stays
  // open, leaving second->close() as the only thing that can end this read.
  auto second = network_.connect("127.0.20.6", kPort, 1.0);
  tcp::socket other = acceptor.accept();
  waiter = std::async(std::launch::async,
                      [&] { return second->readSomeWithin(buffer, sizeof buffer, 10s); });
  std::this_thread::sleep_for(100ms);
  second->close();
  ASSERT_EQ(waiter.wait_for(1s), std::future_status::ready);
  EXPECT_EQ(waiter.get(), 0u);
}

TEST_F(AsioNetworkTest, WriteAfterCloseThrows) {
  auto acceptor = listenOn("127.0.20.7");
  auto stream = network_.connect("127.0.20.7", kPort, 1.0);
  stream->close();
  // After a local close the two directions differ: a write throws, while a read returns 0 as at
  // the end of a stream.
  EXPECT_EQ(errorText([&] { stream->writeAll("<10PR01\n\r\n"); }),
            "link to 127.0.20.7:8080 is closed");
  char buffer[4];
  EXPECT_EQ(stream->readSome(buffer, sizeof buffer), 0u);
}

TEST_F(AsioNetworkTest, WriteToVanishedPeerThrowsWithoutSignal) {
  auto acceptor = listenOn("127.0.20.10");
  auto stream = network_.connect("127.0.20.10", kPort, 1.0);
  acceptor.accept().close();
  std::string failure = "no error";
  // The first write can succeed, because the peer's reset only comes back in answer to it. Up to
  // 50 tries, 10 ms apart, give it time to arrive.
  for (int attempt = 0; attempt < 50 && failure == "no error"; ++attempt) {
    failure = errorText([&] { stream->writeAll("<10PR01\n\r\n"); });
    std::this_thread::sleep_for(10ms);
  }
  // Which of the two errors appears depends on whether the write meets the reset itself or a
  // socket already shut by it. A SIGPIPE with its default action would end the test process before
  // this check.
  const std::vector<std::string> kExpected = {
      "write to 127.0.20.10:8080: Broken pipe",
      "write to 127.0.20.10:8080: Connection reset by peer",
  };
  EXPECT_NE(std::find(kExpected.begin(), kExpected.end(), failure), kExpected.end()) << failure;
}

TEST_F(AsioNetworkTest, HundredSocketsLeaveNoDescriptorOpen) {
  // Nothing is accepted, so all 202 connections (101 probes and 101 links) go through the
  // listener's queue and need its large default backlog. Queued connections hold no descriptor in
  // this process and do not disturb the count.
  auto acceptor = listenOn("127.0.20.8");
  const auto probeOnce = [&](bool closeExplicitly) {
    auto probe = network_.newProbeSocket();
    probe->beginConnect("127.0.20.8", kPort);
    ASSERT_TRUE(completesWithin(*probe, 1s));
    probe->finish();
    if (closeExplicitly) probe->close();
  };
  const auto linkOnce = [&](bool closeExplicitly) {
    auto stream = network_.connect("127.0.20.8", kPort, 1.0);
    if (closeExplicitly) stream->close();
  };
  // The first socket brings up the network's shared machinery; only later growth is a leak.
  probeOnce(true);
  linkOnce(true);
  const long before = openDescriptors();
  // Even rounds close explicitly, odd ones leave it to the destructor; both ways must give the
  // descriptor back.
  for (int i = 0; i < 100; ++i) {
    probeOnce(i % 2 == 0);
    linkOnce(i % 2 == 0);
  }
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(AsioNetworkTest, OwnAddressesStartWithLoopbackAndCanBeOverridden) {
  const auto listed = network_.ownAddresses();
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front().text, "127.0.0.1");
  EXPECT_TRUE(listed.front().ipv4);
  // Every IPv4 address must come before the first one that is not.
  EXPECT_TRUE(std::is_partitioned(listed.begin(), listed.end(),
                                  [](const HostAddress& address) { return address.ipv4; }));

  // The override replaces the whole list and keeps its order; loopback is not put in front of it.
  network_.setOwnAddresses({{"127.0.20.9", true}, {"::1", false}});
  const auto overridden = network_.ownAddresses();
  ASSERT_EQ(overridden.size(), 2u);
  EXPECT_EQ(overridden[0].text, "127.0.20.9");
  EXPECT_TRUE(overridden[0].ipv4);
  EXPECT_EQ(overridden[1].text, "::1");
  EXPECT_FALSE(overridden[1].ipv4);
}

}  // namespace
}  // namespace zr

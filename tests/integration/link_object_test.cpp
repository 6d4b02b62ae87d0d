// The link as one object over real loopback sockets: it opens whole with its reader, closes
// whole from another thread whatever its reader and writers are blocked in, and leaves nothing.
#include "link/link.hpp"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/asio_network.hpp"
#include "support/descriptors.hpp"
#include "support/eventually.hpp"
#include "support/vanishing_device.hpp"

namespace zr {
namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;
using testing::eventually;
using testing::openDescriptors;
using testing::runningThreads;

constexpr int kPort = 8080;

// A device that takes connections and then neither reads nor answers: a reader of its links
// blocks, and a write blocks once the buffers between the two ends are full.
class StuckDevice {
 public:
  explicit StuckDevice(const std::string& address, int backlog = 16) : acceptor_(io_) {
    const tcp::endpoint endpoint(asio::ip::make_address_v4(address), kPort);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(backlog);
  }
  // The device's end of the next link made to it.
  tcp::socket accept() { return acceptor_.accept(); }

 private:
  asio::io_context io_;
  tcp::acceptor acceptor_;
};

// Bytes that arrived at `end` and that nobody has read.
int unread(tcp::socket& end) {
  int count = 0;
  ::ioctl(end.native_handle(), FIONREAD, &count);
  return count;
}

class LinkObjectTest : public ::testing::Test {
 protected:
  // A reader that takes every line and counts itself out when the link ends.
  Link::ReaderBody countingReader() {
    return [this](Link& link) {
      while (link.readLine()) ++lines;
      ++readersEnded;
    };
  }

  AsioNetwork network;
  std::atomic<int> lines = 0;
  std::atomic<int> readersEnded = 0;
};

// The main thread opens a link, replaces it and closes the new one while each link's reader
// waits for a line and its outbox waits for a device that stopped reading.
TEST_F(LinkObjectTest, ReplacedAndClosedWhileItsReaderAndItsOutboxAreBlockedLeavesNothing) {
  // The network's own descriptors come with its first socket, and a sanitizer's own thread with
  // the first thread.
  EXPECT_THROW(Link::open(network, "127.0.32.9", kPort, 1.0, countingReader()), NetworkError);
  std::thread([] {}).join();
  const long descriptors = openDescriptors();
  const long threads = runningThreads();
  {
    StuckDevice device("127.0.32.1");
    const std::string tooBigForTheBuffers(64 << 20, 'x');

    auto first = Link::open(network, "127.0.32.1", kPort, 1.0, countingReader());
    tcp::socket firstEnd = device.accept();
    // No loopback buffer holds 64 MB: the send returns and the rest waits in the outbox.
    first->send(tooBigForTheBuffers);
    ASSERT_TRUE(eventually([&] { return unread(firstEnd) > 0; }));
    EXPECT_TRUE(first->reading());

    auto second = Link::open(network, "127.0.32.1", kPort, 1.0, countingReader());
    tcp::socket secondEnd = device.accept();
    first->close();
    EXPECT_EQ(readersEnded, 1);
    EXPECT_EQ(first->endReason(), Link::kClosedHere);
    EXPECT_FALSE(first->reading());
    EXPECT_THROW(first->send("?11\n\r"), NetworkError);

    EXPECT_TRUE(second->reading());
    second->send("?11\n\r");
    ASSERT_TRUE(eventually([&] { return unread(secondEnd) == 6; }));
    second->close();
    EXPECT_EQ(readersEnded, 2);
    EXPECT_EQ(lines, 0);
    EXPECT_THROW(second->send("?11\n\r"), NetworkError);
  }
  EXPECT_EQ(openDescriptors(), descriptors);
  EXPECT_EQ(runningThreads(), threads);
}

// Once the reader has seen the device close the link, the very next send fails: on TCP the
// first write after the peer's close would otherwise still be taken.
TEST_F(LinkObjectTest, ALinkItsReaderSawEndFailsTheNextSend) {
  StuckDevice device("127.0.32.2");
  for (int round = 0; round < 20; ++round) {
    auto link = Link::open(network, "127.0.32.2", kPort, 1.0, countingReader());
    device.accept().close();
    ASSERT_TRUE(eventually([&] { return !link->reading(); })) << round;
    EXPECT_THROW(link->send("?11\n\r"), NetworkError) << round;
  }
  EXPECT_EQ(readersEnded, 20);
}

// A device that stops reading: no send waits for it, though its buffers are full, and the link
// ends once a line has waited past the write deadline; from then on every send fails.
TEST_F(LinkObjectTest, ADeviceThatStopsReadingHoldsUpNoSendAndEndsTheLinkAtTheWriteDeadline) {
  StuckDevice device("127.0.32.4");
  auto link = Link::open(network, "127.0.32.4", kPort, 1.0, countingReader());
  tcp::socket end = device.accept();
  const std::string line(16 * 1024, 'x');
  const auto start = std::chrono::steady_clock::now();
  std::chrono::duration<double> longest{0};
  int refused = 0;
  while (link->reading() && std::chrono::steady_clock::now() - start < 20s) {
    const auto before = std::chrono::steady_clock::now();
    try {
      link->send(line);
    } catch (const NetworkError&) {
      ++refused;
    }
    longest =
        std::max<std::chrono::duration<double>>(longest, std::chrono::steady_clock::now() - before);
    std::this_thread::sleep_for(1ms);
  }
  const std::chrono::duration<double> toLost = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(link->reading());
  EXPECT_EQ(link->endReason(), "the device took no line for 2000 ms");
  EXPECT_GT(refused, 0);
  EXPECT_THROW(link->send("?11\n\r"), NetworkError);
  // Only tells a send that waited for the device from one that did not, on a loaded machine.
  EXPECT_LT(longest, 1s);
  std::printf("longest send %.3f ms, lost after %.2f s, %d sends refused\n", longest.count() * 1e3,
              toLost.count(), refused);
}

// A listener whose accept queue is full drops the SYN, and the kernel would retry for minutes.
TEST_F(LinkObjectTest, AConnectToAFullAcceptQueueGivesUpAtItsTimeout) {
  StuckDevice device("127.0.32.3", 0);
  auto filler = Link::open(network, "127.0.32.3", kPort, 1.0, countingReader());
  const long descriptors = openDescriptors();
  const long threads = runningThreads();
  const auto start = std::chrono::steady_clock::now();
  try {
    Link::open(network, "127.0.32.3", kPort, 0.3, countingReader());
    ADD_FAILURE() << "the connect to a full accept queue succeeded";
  } catch (const NetworkError& error) {
    EXPECT_STREQ(error.what(), "connect to 127.0.32.3:8080: Connection timed out");
  }
  // Far below the kernel's own retries; the bound only tells a hang from the timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(openDescriptors(), descriptors);
  EXPECT_EQ(runningThreads(), threads);
}

// A device that vanishes without FIN or RST is noticed by the socket itself, whether the link
// was quiet (keepalive) or had a line on its way (the user timeout).
class VanishingDeviceTest : public LinkObjectTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VanishingDeviceTest, EndsTheLinkWithinSeconds) {
  const bool sending = GetParam();
  if (const std::string why = testing::enterPrivateNetwork(); !why.empty())
    GTEST_SKIP() << "a vanishing device " << why;
  StuckDevice device("127.0.32.5");
  auto link = Link::open(network, "127.0.32.5", kPort, 1.0, countingReader());
  tcp::socket end = device.accept();
  if (const std::string why = testing::vanish("127.0.32.5"); !why.empty())
    GTEST_SKIP() << "a vanishing device " << why;
  const auto start = std::chrono::steady_clock::now();
  if (sending) link->send("?11\n\r");
  // Far below the kernel's own 15 minutes of retries.
  EXPECT_TRUE(eventually([&] { return !link->reading(); }, 20s));
  const std::chrono::duration<double> toLost = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(link->endReason(), "read from 127.0.32.5:8080: Connection timed out");
  EXPECT_THROW(link->send("?11\n\r"), NetworkError);
  std::printf("lost after %.2f s\n", toLost.count());
}

INSTANTIATE_TEST_SUITE_P(Link, VanishingDeviceTest, ::testing::Bool(), [](const auto& info) {
  return info.param ? "WithALineOnItsWay" : "Quiet";
});

}  // namespace
}  // namespace zr

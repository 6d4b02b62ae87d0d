// The link as one object over real loopback sockets: it opens whole with its reader, closes
// whole from another thread whatever its reader and writers are blocked in, and leaves nothing.
#include "link/link.hpp"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <asio/ip/tcp.hpp>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/asio_network.hpp"
#include "support/descriptors.hpp"
#include "support/eventually.hpp"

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
// waits for a line and a second thread's write waits for a device that stopped reading.
TEST_F(LinkObjectTest, ReplacedAndClosedWhileItsReaderAndAWriteAreBlockedLeavesNothing) {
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
    std::atomic<bool> writeFailed = false;
    std::thread writer([&] {
      try {
        first->send(tooBigForTheBuffers);
      } catch (const NetworkError&) {
        writeFailed = true;
      }
    });
    // Bytes have reached the device, and no loopback buffer holds 64 MB: the write is blocked.
    ASSERT_TRUE(eventually([&] { return unread(firstEnd) > 0; }));
    EXPECT_TRUE(first->reading());

    auto second = Link::open(network, "127.0.32.1", kPort, 1.0, countingReader());
    tcp::socket secondEnd = device.accept();
    first->close();
    writer.join();
    EXPECT_TRUE(writeFailed);
    EXPECT_EQ(readersEnded, 1);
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

}  // namespace
}  // namespace zr

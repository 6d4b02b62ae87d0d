#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "protocol/commands.hpp"
#include "support/eventually.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

class ReaderTest : public testing::MemoryAppTest {
 protected:
  void SetUp() override {
    withDevice();
    load();
    app.frames(1);
  }
  // Bytes from the device, then a frame for the reader to handle them.
  void deviceSends(const std::string& bytes) {
    network.sendToClients(kDevice, bytes);
    app.frames(1);
  }
};

TEST_F(ReaderTest, CutsOnlyTheFieldsALineIsLongEnoughFor) {
  deviceSends("#>11000100002512100805\r\n");
  EXPECT_EQ(c().read_power.get(), "1");
  EXPECT_EQ(c().read_V0.get(), "25");
  EXPECT_EQ(c().read_TR.get(), "12");
  EXPECT_EQ(c().read_BS.get(), "10");
  EXPECT_EQ(c().read_BL.get(), "08");
  EXPECT_EQ(c().read_CH.get(), "05");
  deviceSends("#>1100000000331\r\n");  // 15 characters: up to the volume
  EXPECT_EQ(c().read_power.get(), "0");
  EXPECT_EQ(c().read_V0.get(), "33");
  EXPECT_EQ(c().read_BL.get(), "08");
  EXPECT_EQ(c().read_CH.get(), "05");
  deviceSends("OK\r\n");
  EXPECT_EQ(c().readData_rx.get(), "OK");
  EXPECT_EQ(c().read_V0.get(), "33");
  EXPECT_TRUE(app.logged("readData_rx:#>1100000000331"));
  EXPECT_FALSE(app.logged("readData_rx:OK"));
}

TEST_F(ReaderTest, GoesOnAfterBinaryBytesAndALineThatWillNotEnd) {
  deviceSends(std::string("\0\xff\xfe#>\x01\x02", 8) + "\n");
  deviceSends(std::string(1 << 20, 'x'));
  deviceSends("\n#>11000100001707071003\n");
  EXPECT_EQ(c().read_V0.get(), "17");
  EXPECT_EQ(c().readData_rx.get(), "#>11000100001707071003");
  EXPECT_TRUE(c().isConnect.get());
}

// A line costs a frame only when something waits for it: the first answer to a query (the
// link strip and the query's decision see it) or a claimed one. Every line is still cut.
TEST_F(ReaderTest, WakesTheHostOnlyForALineSomethingWaitsFor) {
  std::atomic<int> wakes = 0;
  app.host.setWaker([&wakes] { ++wakes; });
  // The start's answers are seen; a frame takes the wake they left.
  app.frames(1);
  ASSERT_EQ(wakes, 0);
  const std::string unchanged = "#>11000100002512100805\r\n";
  const auto deviceSendsUnseen = [&](const std::string& bytes) {
    network.sendToClients(kDevice, bytes);
    network.settle();
  };

  deviceSendsUnseen(unchanged);
  deviceSendsUnseen("OK\r\n");
  EXPECT_EQ(c().read_V0.get(), "25");
  EXPECT_EQ(c().readData_rx.get(), "OK");
  EXPECT_EQ(wakes, 0);

  c().send(protocol::zoneQuery(c().machine.get(), "1"));
  network.settle();
  EXPECT_EQ(wakes, 1);
  app.frames(1);
  deviceSendsUnseen(unchanged);
  EXPECT_EQ(wakes, 1);

  c().statusClaim.claim(c().queryOrder.next());
  c().send(protocol::zoneQuery(c().machine.get(), "1"));
  network.settle();
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(c().statusClaim.answer(), "#>11000000001007071001");
  EXPECT_EQ(c().read_V0.get(), "25");
}

// The end of the link asks for a frame, so an app with nothing else to run still shows it.
TEST_F(ReaderTest, ALinkThatEndsWakesTheHost) {
  std::atomic<int> wakes = 0;
  app.host.setWaker([&wakes] { ++wakes; });
  app.frames(1);
  ASSERT_EQ(wakes, 0);
  network.dropLinks(kDevice);
  ASSERT_TRUE(testing::eventually([&] { return wakes > 0; }));
  app.frames(1);
  EXPECT_FALSE(c().isConnect.get());
}

// The lost link is shut down as the reader ends, so the very next send fails.
TEST_F(ReaderTest, APeerClosingMidLineEndsTheReaderAfterItsLastBytes) {
  network.sendToClients(kDevice, "#>11000100002");
  network.dropLinks(kDevice);
  app.frames(1);
  EXPECT_FALSE(c().isConnect.get());
  EXPECT_TRUE(c().Tcp_ck.get());
  EXPECT_EQ(c().readData_rx.get(), "#>11000100002");
  EXPECT_EQ(c().read_power.get(), "1");
  EXPECT_EQ(network.openLinks(), 0);
  const std::string before = network.wire(kDevice);
  EXPECT_THROW(c().send("?11\n\r"), NetworkError);
  EXPECT_EQ(network.wire(kDevice), before);
}

// With gathering on (a span) or off ("0"): each line of one read is cut, and each status line
// logged once, in the order they came.
class ReaderGatheringTest : public testing::MemoryAppTest,
                            public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    store.write("line_gather_ms", GetParam());
    withDevice();
    load();
    app.frames(1);
  }
};

TEST_P(ReaderGatheringTest, EachLineOfOneReadIsCutAndLoggedInOrder) {
  const std::size_t before = app.logLines().size();
  const std::vector<std::string> sent = {"#>11000100002512100805", "OK", "#>11000100002612100805",
                                         "#>11000100002712100805"};
  for (int round = 0; round < 3; ++round) {
    std::string bytes;
    for (const auto& line : sent) bytes += line + "\r\n";
    network.sendToClients(kDevice, bytes);
    network.settle();
  }
  EXPECT_EQ(c().read_V0.get(), "27");
  EXPECT_EQ(c().readData_rx.get(), sent.back());
  std::vector<std::string> expected;
  for (int round = 0; round < 3; ++round)
    for (const auto& line : sent)
      if (line != "OK") expected.push_back("readData_rx:" + line);
  const auto& all = app.logLines();
  EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(GatheringOnAndOff, ReaderGatheringTest, ::testing::Values("100", "0"));

// While gathering, the debug-log lines of lines read apart are held up to log_hold_ms and then
// written, though no line follows; the link's end writes them at once; "0" writes each read's
// lines before the reader waits again.
struct LogHold {
  const char* holdMs;
  bool dropLink;
  bool heldAfterReads;
};
class ReaderLogHoldTest : public testing::MemoryAppTest,
                          public ::testing::WithParamInterface<LogHold> {
 protected:
  void SetUp() override {
    store.write("line_gather_ms", "100");
    store.write("log_hold_ms", GetParam().holdMs);
    withDevice();
    load();
    app.frames(1);
  }
};

TEST_P(ReaderLogHoldTest, HeldLogLinesAreWrittenAfterTheHoldOrWithTheLinksEnd) {
  const LogHold& hold = GetParam();
  for (int read = 0; read < 3; ++read) {
    network.sendToClients(kDevice, "#>1100010000251210080" + std::to_string(read) + "\r\n");
    network.settle();
  }
  EXPECT_EQ(c().read_CH.get(), "02");
  EXPECT_EQ(app.log.heldSince().has_value(), hold.heldAfterReads);
  if (hold.dropLink) network.dropLinks(kDevice);
  // Well inside the longer hold: only the link's end can have written them.
  EXPECT_TRUE(testing::eventually([&] { return !app.log.heldSince(); },
                                  std::chrono::milliseconds(hold.dropLink ? 2000 : 5000)));
}

INSTANTIATE_TEST_SUITE_P(HoldOrNot, ReaderLogHoldTest,
                         ::testing::Values(LogHold{"1000", false, true},
                                           LogHold{"10000", true, true},
                                           LogHold{"0", false, false}));

// While a zone query or a claim waits for its status line, the reader never gathers: lines that
// answer nothing may stream in first, the answer is still taken as it comes.
class ReaderWaitedForTest : public testing::MemoryAppTest {
 protected:
  void SetUp() override {
    store.write("line_gather_ms", "1000");
    withDevice();
    load();
    app.frames(1);
    // It takes the query and answers only when the test sends the answer.
    network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  }
};

TEST_F(ReaderWaitedForTest, TheAnswerAQueryOrAClaimWaitsForIsTakenAtOnce) {
  for (const bool claimed : {false, true}) {
    if (claimed) c().statusClaim.claim(c().queryOrder.next());
    c().send(protocol::zoneQuery(c().machine.get(), "1"));
    network.settle();
    network.sendToClients(kDevice, "OK1\r\n");
    network.settle();
    network.sendToClients(kDevice, "OK2\r\n");
    ASSERT_TRUE(testing::eventually([&] { return c().readData_rx.get() == "OK2"; }));
    const std::string answer = claimed ? "#>11000000003312100805" : "#>11000100002712100805";
    network.sendToClients(kDevice, answer + "\r\n");
    // A reader waiting out its gathering span leaves the answer untaken well past this.
    EXPECT_TRUE(testing::eventually(
        [&] { return claimed ? c().statusClaim.answer() == answer : c().read_V0.get() == "27"; },
        std::chrono::milliseconds(500)))
        << claimed;
  }
}

}  // namespace
}  // namespace zr

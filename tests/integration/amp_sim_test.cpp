// amp-sim as a real process on loopback, and AmpServer in-process, through a plain Asio client.
// A client half-closes its sending side and reads to the end: the server answers every line it
// got before it closes, so "everything it sent" is exact without waiting on a clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "sim/amp_server.hpp"
#include "support/child_process.hpp"
#include "support/connect_to.hpp"
#include "support/eventually.hpp"
#include "support/file_bytes.hpp"

namespace zr::sim {
namespace {

using asio::ip::tcp;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr char kZone11[] = "#>11000000001007071001";

class Client {
 public:
  explicit Client(const std::string& address) {
    socket_.connect(tcp::endpoint(asio::ip::make_address(address), 8080));
  }
  void send(std::string_view bytes) { asio::write(socket_, asio::buffer(bytes)); }
  std::string readExactly(std::size_t n) {
    std::string data(n, '\0');
    asio::read(socket_, asio::buffer(data));
    return data;
  }
  // Half-closes, then everything the server sends until it closes.
  std::string finish() {
    socket_.shutdown(tcp::socket::shutdown_send);
    std::string data;
    std::error_code error;
    asio::read(socket_, asio::dynamic_buffer(data), error);
    EXPECT_EQ(error, asio::error::eof);
    return data;
  }
  // True if the server ends the link within `bound`; what arrives before is dropped.
  bool closedWithin(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd wanted{socket_.native_handle(), POLLIN, 0};
      if (::poll(&wanted, 1, static_cast<int>(std::max<long>(left.count(), 0))) == 0) return false;
      char buffer[256];
      if (::recv(socket_.native_handle(), buffer, sizeof buffer, 0) <= 0) return true;
    }
  }

 private:
  asio::io_context io_;
  tcp::socket socket_{io_};
};

// Readiness only: the server is up once a connect succeeds.
void waitUntilListening(const std::string& address) {
  ASSERT_TRUE(
      testing::eventually([&] { return testing::accepts(address); }, std::chrono::seconds(10)))
      << "amp-sim never listened on " << address;
}

// amp-sim as a child process; its output is read at the end.
class SimProcess : public testing::ChildProcess {
 public:
  explicit SimProcess(std::vector<std::string> args)
      : ChildProcess(AMP_SIM_PATH, std::move(args)) {}

  // User and system time the process has used so far.
  std::chrono::duration<double> cpuTime() const {
    const std::string all = testing::fileBytes("/proc/" + std::to_string(pid()) + "/stat");
    // After the command name in parentheses: state, then utime and stime at 12th and 13th.
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string skipped;
    for (int i = 0; i < 11; ++i) fields >> skipped;
    long user = 0, system = 0;
    fields >> user >> system;
    return std::chrono::duration<double>(static_cast<double>(user + system) /
                                         static_cast<double>(::sysconf(_SC_CLK_TCK)));
  }
  // Whether the process has ended; it is left to exitCode() to collect.
  bool ended() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid != 0;
  }
  // The exit code, or -1 if the process ended by a signal.
  int exitCode() {
    const int status = wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// One client's bytes in, the exact answer out, then a clean end on SIGTERM; amp-sim prints the
// received lines only with --log.
struct SessionCase {
  const char* name;
  std::string address;
  std::vector<std::string> flags;
  std::string sent;
  std::string answer;
  std::string log;
};

void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

const std::string kQueryAndVolume = "?11\n\r\n<11VO25\n\r\n?11\n\r\n";

// The two statuses that answer kQueryAndVolume, each line ended with `end`.
std::string queryAndVolumeAnswer(const std::string& end) {
  return kZone11 + end + "#>11000000002507071001" + end;
}

SessionCase lineEndCase(const char* name, std::string address, std::vector<std::string> flags,
                        const std::string& end) {
  return {name, std::move(address), std::move(flags), kQueryAndVolume, queryAndVolumeAnswer(end),
          ""};
}

class SimSession : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SimSession, AnswersWhatOneClientSends) {
  const SessionCase& c = GetParam();
  std::vector<std::string> args{"--bind", c.address};
  args.insert(args.end(), c.flags.begin(), c.flags.end());
  SimProcess sim(args);
  waitUntilListening(c.address);
  Client client(c.address);
  client.send(c.sent);
  EXPECT_EQ(client.finish(), c.answer);
  sim.kill(SIGTERM);
  EXPECT_EQ(sim.exitCode(), 0);
  EXPECT_EQ(sim.output(), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    AmpSim, SimSession,
    ::testing::Values(
        lineEndCase("Default", "127.0.10.11", {}, "\r\n"),
        lineEndCase("CrLf", "127.0.10.12", {"--line-end", "crlf"}, "\r\n"),
        lineEndCase("Lf", "127.0.10.13", {"--line-end", "lf"}, "\n"),
        lineEndCase("Cr", "127.0.10.14", {"--line-end", "cr"}, "\r"),
        lineEndCase("LfCr", "127.0.10.15", {"--line-end", "lfcr"}, "\n\r"),
        // Accepts but never answers.
        SessionCase{"Silent", "127.0.10.16", {"--silent"}, "?11\n\r\n?12\r\n", "", ""},
        // A chain of the master alone: its slaves neither answer nor take a command.
        SessionCase{"MasterAlone",
                    "127.0.10.21",
                    {"--units", "1"},
                    "?21\n<31PR01\n?31\n?11\n",
                    "#>11000000001007071001\r\n",
                    ""},
        // Every received line with its address, bytes that are no text escaped.
        SessionCase{"Log",
                    "127.0.10.19",
                    {"--log"},
                    "<13VO25\n\r\n?13\n\r\n\x01z\xff\n",
                    "#>13000000002507071001\r\n",
                    "127.0.10.19: <13VO25\n127.0.10.19: ?13\n127.0.10.19: \\x01z\\xFF\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A slow device: each answer leaves the delay after its query, in the order of the queries, with
// the state the zone had when it was asked; a command between them is applied at once.
TEST(AmpSim, AReplyDelayHoldsEachAnswerBack) {
  SimProcess sim({"--bind", "127.0.10.34", "--reply-delay", "0.3"});
  waitUntilListening("127.0.10.34");
  Client client("127.0.10.34");
  const auto sent = std::chrono::steady_clock::now();
  client.send("?11\n<11PR01\n?11\n");
  EXPECT_EQ(client.readExactly(48), "#>11000000001007071001\r\n#>11000100001007071001\r\n");
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(300));
  sim.kill(SIGTERM);
  EXPECT_EQ(sim.exitCode(), 0);
}

TEST(AmpSim, EachAddressIsItsOwnChain) {
  SimProcess sim({"--bind", "127.0.10.17,127.0.10.18"});
  waitUntilListening("127.0.10.17");
  waitUntilListening("127.0.10.18");
  Client first("127.0.10.17");
  first.send("<13VO25\n?13\n");
  EXPECT_EQ(first.finish(), "#>13000000002507071001\r\n");
  Client second("127.0.10.18");
  second.send("?13\n");
  EXPECT_EQ(second.finish(), "#>13000000001007071001\r\n");
  sim.kill(SIGTERM);
  EXPECT_EQ(sim.exitCode(), 0);
}

TEST(AmpSim, ServesSeveralClientsAtOnceOnOneChain) {
  SimProcess sim({"--bind", "127.0.10.20"});
  waitUntilListening("127.0.10.20");
  Client a("127.0.10.20");
  Client b("127.0.10.20");
  Client c("127.0.10.20");
  a.send("?1");
  c.send("?3");
  b.send("<12VO33\n?12\n");
  EXPECT_EQ(b.readExactly(24), "#>12000000003307071001\r\n");
  a.send("1\n?12\n");
  c.send("6\n");
  EXPECT_EQ(a.finish(), std::string(kZone11) + "\r\n#>12000000003307071001\r\n");
  EXPECT_EQ(c.finish(), "#>36000000001007071001\r\n");
  EXPECT_EQ(b.finish(), "");
  sim.kill(SIGTERM);
  EXPECT_EQ(sim.exitCode(), 0);
}

struct SignalCase {
  int number;
  const char* name;
  const char* address;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SimSignal : public ::testing::TestWithParam<SignalCase> {};

// The signal comes once amp-sim has answered the client, so its loop runs with the session open
// and a partial line read. A signal that comes right after it listens is caught as well, but
// ThreadSanitizer's runtime loses one that lands while it prepares the thread's first wait.
TEST_P(SimSignal, ExitsCleanlyWithAClientConnected) {
  const SignalCase& c = GetParam();
  SimProcess sim({"--bind", c.address});
  waitUntilListening(c.address);
  Client client(c.address);
  client.send("?11\n");
  ASSERT_EQ(client.readExactly(24), std::string(kZone11) + "\r\n");
  client.send("?1");
  sim.kill(c.number);
  ASSERT_TRUE(testing::eventually([&] { return sim.ended(); }, std::chrono::seconds(10)))
      << "amp-sim still runs 10 s after the signal";
  EXPECT_EQ(sim.exitCode(), 0);
  EXPECT_EQ(client.finish(), "");
}

INSTANTIATE_TEST_SUITE_P(AmpSim, SimSignal,
                         ::testing::Values(SignalCase{SIGTERM, "Term", "127.0.10.21"},
                                           SignalCase{SIGINT, "Int", "127.0.10.22"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AmpSim, EndlessLineAndBinaryBytesDoNotStopIt) {
  SimProcess sim({"--bind", "127.0.10.23"});
  waitUntilListening("127.0.10.23");
  Client noisy("127.0.10.23");
  const std::string chunk(64 * 1024, 'A');
  for (int i = 0; i < 64; ++i) noisy.send(chunk);
  noisy.send(std::string("\0\xff\x80\x1b[2J\n\r\n?11\r\n", 14));
  EXPECT_EQ(noisy.finish(), std::string(kZone11) + "\r\n");
  Client next("127.0.10.23");
  next.send("?11\n");
  EXPECT_EQ(next.finish(), std::string(kZone11) + "\r\n");
  sim.kill(SIGTERM);
  EXPECT_EQ(sim.exitCode(), 0);
}

// Lowers this process's soft descriptor limit for its scope; a child started meanwhile keeps it.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t soft) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(AmpSim, OutOfDescriptorsItWaitsForOneInsteadOfSpinning) {
  std::unique_ptr<SimProcess> sim;
  {
    const DescriptorLimit limit(32);
    sim = std::make_unique<SimProcess>(std::vector<std::string>{"--bind", "127.0.10.30"});
  }
  waitUntilListening("127.0.10.30");
  // More clients than it has descriptors for: the rest wait in the listen queue.
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < 60; ++i) clients.push_back(std::make_unique<Client>("127.0.10.30"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto before = sim->cpuTime();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LT((sim->cpuTime() - before).count(), 0.25) << "seconds of CPU in one second";

  clients.clear();
  Client next("127.0.10.30");
  next.send("?11\n");
  EXPECT_EQ(next.finish(), std::string(kZone11) + "\r\n");
  sim->kill(SIGTERM);
  EXPECT_EQ(sim->exitCode(), 0);
}

TEST(AmpSim, IdleTimeoutClosesAQuietClient) {
  SimProcess sim({"--bind", "127.0.10.29", "--idle-timeout", "0.3"});
  waitUntilListening("127.0.10.29");
  Client quiet("127.0.10.29");
  EXPECT_FALSE(quiet.closedWithin(std::chrono::milliseconds(100)));
  EXPECT_TRUE(quiet.closedWithin(std::chrono::seconds(5)));
  sim.kill(SIGTERM);
  EXPECT_EQ(sim.exitCode(), 0);
}

// A connected client asks again after each keypad line is reported: it sees the change only
// then, on the chain of the address the line named.
TEST(AmpSim, KeypadChangesZonesWhileAClientIsConnected) {
  SimProcess sim({"--bind", "127.0.10.31,127.0.10.32", "--keypad"});
  waitUntilListening("127.0.10.31");
  waitUntilListening("127.0.10.32");
  Client client("127.0.10.31");
  const auto ask = [&client](const std::string& query) {
    client.send(query + "\n");
    return client.readExactly(24);
  };
  EXPECT_EQ(ask("?12"), "#>12000000001007071001\r\n");
  const std::chrono::seconds bound(10);
  const auto key = [&](const std::string& line) {
    sim.write(line);
    return sim.readLine(bound).value_or("(nothing)");
  };
  EXPECT_EQ(key("<12VO20\n"), "127.0.10.31 keypad: <12VO20");
  EXPECT_EQ(key("  \n\t<12PR01 \r\n"), "127.0.10.31 keypad: <12PR01");
  // Refused lines are told on standard error and change nothing; the next one still counts.
  EXPECT_EQ(key("<12VO7\n?17\n127.0.10.99 <12CH04\n127.0.10.31  <12CH04\n"),
            "127.0.10.31 keypad: <12CH04");
  EXPECT_EQ(ask("?12"), "#>12000100002007071004\r\n");
  // A zone query has the device report the zone unasked, to its own clients only.
  EXPECT_EQ(key("?13\n"), "127.0.10.31 keypad: ?13");
  EXPECT_EQ(client.readExactly(24), "#>13000000001007071001\r\n");
  EXPECT_EQ(key("127.0.10.32 <10MU01\n"), "127.0.10.32 keypad: <10MU01");
  EXPECT_EQ(ask("?16"), "#>16000000001007071001\r\n");
  Client other("127.0.10.32");
  other.send("?16\n");
  EXPECT_EQ(other.finish(), "#>16000001001007071001\r\n");

  // The end of its input ends the keypad, not the server.
  sim.closeInput();
  EXPECT_EQ(ask("?12"), "#>12000100002007071004\r\n");
  sim.kill(SIGTERM);
  EXPECT_EQ(sim.exitCode(), 0);
  EXPECT_EQ(sim.errors(),
            "keypad: not a command line: <12VO7\nkeypad: not a command line: ?17\n"
            "keypad: not listening on 127.0.10.99\n");
}

TEST(AmpSim, RefusesBadArgumentsAndNonLoopbackAddresses) {
  ASSERT_EQ(::setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1), 0);
  SimProcess guarded({"--bind", "10.1.2.3"});
  EXPECT_EQ(guarded.exitCode(), 1);
  EXPECT_THAT(guarded.errors(), HasSubstr("ZONE_REMOTE_LOOPBACK_ONLY=1"));
  SimProcess lineEnd({"--bind", "127.0.10.27", "--line-end", "2"});
  EXPECT_NE(lineEnd.exitCode(), 0);
  EXPECT_THAT(lineEnd.errors(), HasSubstr("--line-end"));
  SimProcess idle({"--bind", "127.0.10.27", "--idle-timeout", "-1"});
  EXPECT_NE(idle.exitCode(), 0);
  EXPECT_THAT(idle.errors(), HasSubstr("--idle-timeout"));
}

TEST(AmpServer, InProcessThreadAnswersAndRecords) {
  AmpServerThread device(
      {.addresses = {"127.0.10.24"}, .lineEnd = LineEnd::Lf, .recordLines = true});
  device.server().apply("127.0.10.24", "<11PR01");
  Client client("127.0.10.24");
  client.send("?11\n\r\n<11VO05\n\r\n");
  EXPECT_EQ(client.finish(), "#>11000100001007071001\n");
  EXPECT_EQ(device.server().zone("127.0.10.24", '1', 1), (ZoneState{.power = '1', .volume = "05"}));
  EXPECT_THAT(device.server().received("127.0.10.24"), ElementsAre("?11", "<11VO05"));
  EXPECT_THROW(device.server().zone("127.0.10.99", '1', 1), std::out_of_range);
}

TEST(AmpServer, ClosesClientsIdleForTheTimeoutAndKeepsBusyOnes) {
  using std::chrono::milliseconds;
  AmpServerThread device({.addresses = {"127.0.10.28"}, .idleTimeout = milliseconds(300)});
  Client quiet("127.0.10.28");
  Client busy("127.0.10.28");
  // These send more often than the timeout, but never a line that holds anything.
  struct Trickler {
    Client client;
    std::string byte;
    bool closed = false;
  };
  Trickler tricklers[] = {{Client("127.0.10.28"), "?"}, {Client("127.0.10.28"), "\n"}};
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) {
    busy.send("?11\n");
    EXPECT_EQ(busy.readExactly(24), std::string(kZone11) + "\r\n") << i;
    for (auto& trickler : tricklers) {
      trickler.closed = trickler.closed || trickler.client.closedWithin(milliseconds(0));
      if (!trickler.closed) trickler.client.send(trickler.byte);
    }
    std::this_thread::sleep_for(milliseconds(100));
  }
  // The quiet one and the tricklers went after their 300 ms; the busy one outlived that by far.
  EXPECT_TRUE(quiet.closedWithin(milliseconds(0)));
  for (auto& trickler : tricklers)
    EXPECT_TRUE(trickler.closed || trickler.client.closedWithin(milliseconds(0)))
        << "sending \"" << trickler.byte << "\"";
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(900));
  EXPECT_FALSE(busy.closedWithin(milliseconds(100)));
  EXPECT_TRUE(busy.closedWithin(std::chrono::seconds(5)));
}

TEST(AmpServer, StopEndsTheRunAndClosesClients) {
  asio::io_context io;
  AmpServer server(io, {.addresses = {"127.0.10.25"}});
  std::thread runner([&io] { io.run(); });
  Client client("127.0.10.25");
  client.send("?11\n");
  EXPECT_EQ(client.readExactly(24), std::string(kZone11) + "\r\n");
  server.stop();
  runner.join();
  EXPECT_EQ(client.finish(), "");
}

TEST(AmpServer, RefusesAddressesItCannotOrMayNotListenOn) {
  ASSERT_EQ(::setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1), 0);
  asio::io_context io;
  const auto refusal = [&io](std::vector<std::string> addresses) {
    try {
      AmpServer server(io, {.addresses = std::move(addresses)});
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("listened");
  };
  EXPECT_THAT(refusal({"10.1.2.3"}), HasSubstr("ZONE_REMOTE_LOOPBACK_ONLY=1"));
  EXPECT_THAT(refusal({"amplifier"}), HasSubstr("not an IP address"));
  EXPECT_THAT(refusal({"127.0.10.26", "127.0.10.26"}), HasSubstr("given twice"));
  AmpServer holder(io, {.addresses = {"127.0.10.26"}});
  EXPECT_THAT(refusal({"127.0.10.26"}), HasSubstr("cannot listen on 127.0.10.26:8080"));
}

}  // namespace
}  // namespace zr::sim

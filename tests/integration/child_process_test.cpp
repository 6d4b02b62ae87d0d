#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/child_process.hpp"
#include "support/connect_to.hpp"
#include "support/eventually.hpp"

namespace zr {
namespace {

// A test that dies without running a destructor (a crash, a kill) takes the simulator it started
// with it: nothing it left keeps the address bound for the next run.
TEST(ChildProcessTest, TheSimulatorEndsWithATestThatWasKilled) {
  const std::string address = "127.0.58.1";
  int told[2];
  ASSERT_EQ(::pipe(told), 0);
  const pid_t test = ::fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    auto* sim = new testing::ChildProcess(AMP_SIM_PATH, {"--bind", address});
    const pid_t pid = sim->pid();
    if (!testing::eventually([&] { return testing::accepts(address); })) ::_exit(1);
    if (::write(told[1], &pid, sizeof pid) != sizeof pid) ::_exit(1);
    ::raise(SIGKILL);
  }
  ::close(told[1]);
  pid_t sim = 0;
  const bool listened = ::read(told[0], &sim, sizeof sim) == sizeof sim;
  ::close(told[0]);
  ::waitpid(test, nullptr, 0);
  ASSERT_TRUE(listened) << "amp-sim never listened on " << address;

  EXPECT_TRUE(testing::eventually([&] { return !testing::accepts(address); }))
      << "amp-sim outlived the test that started it";
  ::kill(sim, SIGKILL);
}

}  // namespace
}  // namespace zr

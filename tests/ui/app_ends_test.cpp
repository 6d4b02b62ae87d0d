// The app as a session ends it: SIGTERM, SIGINT or SIGHUP while it is linked and holds the
// debug-log lines of what it read ends it as closing its window does, those lines in its log.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sqlite_store.hpp"
#include "settings/keys.hpp"
#include "sim/amp_server.hpp"
#include "support/child_process.hpp"
#include "support/eventually.hpp"
#include "support/temp_dir.hpp"

namespace zr {
namespace {

using namespace std::chrono_literals;

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class AppEndsTest : public ::testing::TestWithParam<int> {};

TEST_P(AppEndsTest, ASignalEndsItAsClosingItsWindowDoesWithItsLastLinesLogged) {
  const testing::TempDir home("zr-ends");
  const auto store = home / "settings.db";
  {
    SqliteStore seeded(store.string());
    seeded.write("IP_CK", "127.0.0.1");
    // Long enough that what it read is still held when the signal comes.
    seeded.write(settings::kLogHold, "10000");
    seeded.save();
  }
  sim::AmpServerThread device({.recordLines = true});
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::ChildProcess app(ZONE_REMOTE_PATH,
                            {"--store", store.string(), "--phone-address", "127.0.0.1"});

  ASSERT_TRUE(
      testing::eventually([&] { return !device.server().received("127.0.0.1").empty(); }, 20s))
      << "the app never asked the amplifier";
  std::this_thread::sleep_for(300ms);
  app.kill(GetParam());
  const int status = app.wait();

  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(fileText(home / "zone-remote" / "zone-remote.log").find("readData_rx:"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, AppEndsTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace zr

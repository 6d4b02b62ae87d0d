// The settings store under kill -9: the headless driver writes source names through the app, one
// write and save per name, and is killed at a random moment, round after round, on one store
// file. After every round the file is a sound database holding every write the driver reported
// done, and the next run opens it without finding damage.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace zr {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;

constexpr int kRounds = 40;
constexpr int kSources = 6;

// Write n (from 1) names source (n - 1) % 6 + 1 "w<n>".
int sourceOf(long n) { return static_cast<int>((n - 1) % kSources) + 1; }
std::string writeLines(long n) {
  const std::string source = std::to_string(sourceOf(n));
  return "set mainInputField_" + source + " w" + std::to_string(n) + "\ncall source" + source +
         "_CK\n";
}

// What another process finds in the file: the integrity verdict and the six names.
struct Found {
  std::string integrity;
  std::array<std::string, kSources + 1> names;
};

Found inspect(const std::string& path) {
  Found found;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const auto first = [db](const std::string& sql) {
    std::string value;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** values, char**) {
          if (values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
          return 1;
        },
        &value, nullptr);
    return value;
  };
  found.integrity = first("PRAGMA integrity_check");
  for (int s = 1; s <= kSources; ++s)
    found.names[s] =
        first("SELECT value FROM settings WHERE key = 'source1" + std::to_string(s) + "'");
  sqlite3_close(db);
  return found;
}

class StoreCrashTest : public ::testing::Test {
 protected:
  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }

  // In memory where the machine has a RAM file system: a killed process loses nothing the kernel
  // already holds, so syncing to a disk adds nothing to what this proves, and on a busy disk
  // forty rounds of syncs outlasted the test's timeout.
  testing::TempDir dir_{"zr-crash", {"/dev/shm", fs::temp_directory_path()}};
};

TEST_F(StoreCrashTest, KilledMidWriteKeepsEveryWriteItReportedAndStaysSound) {
  const std::string path = (dir_ / "settings.db").string();
  std::mt19937 random(20261223);  // fixed, so every run kills at the same offsets
  std::uniform_int_distribution<int> killAfterMs(0, 400);
  // The newest write reported done, per source; every write is a new number.
  std::array<long, kSources + 1> reported{};
  long sent = 0;
  long reportedInAll = 0;

  for (int round = 0; round < kRounds; ++round) {
    ChildProcess headless(HEADLESS_PATH, {"--store", path, "--seed", "IP_CK=127.0.68.1",
                                          "--phone-address", "127.0.68.9"});
    const long firstOfRound = sent + 1;
    // Writes until the driver is gone: it never runs out of work before the kill.
    std::thread feeder([&headless, &sent] {
      for (long n = sent + 1; headless.write(writeLines(n)); ++n) sent = n;
    });

    long done = firstOfRound - 1;
    // A driver that never gets to its first write is killed there, and the round fails.
    auto killAt = std::chrono::steady_clock::now() + 20s;
    bool killed = false;
    for (;;) {
      const auto line = headless.readLine(killed ? 10s : 50ms);
      if (!line) {
        if (killed || !headless.timedOut()) break;
      } else if (line->starts_with("{\"call\":\"source")) {
        ++done;
        EXPECT_EQ(*line,
                  "{\"call\":\"source" + std::to_string(sourceOf(done)) + "_CK\",\"ok\":true}")
            << "round " << round;
        reported[sourceOf(done)] = done;
        ++reportedInAll;
        if (done == firstOfRound)
          killAt =
              std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random));
      } else {
        // Nothing else, a notice of a damaged store least of all.
        EXPECT_TRUE(line->starts_with("{\"set\":\"mainInputField_"))
            << "round " << round << ": " << *line;
      }
      if (!killed && std::chrono::steady_clock::now() >= killAt) {
        headless.kill(SIGKILL);
        killed = true;
      }
    }
    const int status = headless.wait();
    feeder.join();
    ASSERT_TRUE(killed) << "round " << round << " ended before its kill: " << headless.errors();
    ASSERT_GE(done, firstOfRound) << "round " << round << " reported no write";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

    const Found found = inspect(path);
    ASSERT_EQ(found.integrity, "ok") << "round " << round;
    for (int s = 1; s <= kSources; ++s) {
      if (reported[s] == 0) continue;
      // The reported write, or one after it that finished before the kill.
      ASSERT_TRUE(found.names[s].starts_with("w")) << "round " << round << " source " << s;
      const long stored = std::stol(found.names[s].substr(1));
      EXPECT_GE(stored, reported[s]) << "round " << round << " source " << s;
      EXPECT_LE(stored, sent) << "round " << round << " source " << s;
      EXPECT_EQ(sourceOf(stored), s) << "round " << round;
    }
  }
  std::printf("%d kills, %ld writes reported done\n", kRounds, reportedInAll);
  EXPECT_GE(reportedInAll, kRounds);
}

}  // namespace
}  // namespace zr

// The whole app on its real settings store, on a small disk of its own, while the store's files
// fail under it: one row per fault, put in the middle of a run of source renames and then taken
// away. Each row checks that nothing crashes, that no rename reported done is lost, at close or
// in the file another process reads, that a rename whose save failed is reported failed, that the
// user is told once, and that once the fault is gone saves go through again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sqlite_store.hpp"
#include "platform/user_input.hpp"
#include "support/memory_network.hpp"
#include "support/small_filesystem.hpp"
#include "support/test_app.hpp"

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDevice = "127.0.71.1";
constexpr int kSources = 6;

std::string sourceKey(int source) { return "source1" + std::to_string(source); }

struct Paths {
  testing::SmallFilesystem& disk;
  fs::path folder;
  std::string store;
};

struct Row {
  const char* name;
  std::function<void(Paths&)> fault;
  std::function<void(Paths&)> heal;
  // Saves fail while the fault holds.
  bool failsWhileFaulty;
  // What the user is told first, from its start.
  const char* told;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

void fillDisk(Paths& paths) {
  std::ofstream out(paths.disk / "filler", std::ios::binary);
  const std::string block(4096, 'f');
  while (out << block && out.flush()) {
  }
}

const std::vector<Row> kRows = {
    {"FolderRemoved", [](Paths& p) { fs::remove_all(p.folder); }, [](Paths&) {}, false,
     "The settings file "},
    {"FileReplaced",
     [](Paths& p) {
       const std::string other = p.store + ".other";
       { SqliteStore replacement(other); }
       fs::rename(other, p.store);
     },
     [](Paths&) {}, false, "The settings file "},
    {"FolderTurnedIntoAFile",
     [](Paths& p) {
       fs::remove_all(p.folder);
       std::ofstream(p.folder) << "not a folder";
     },
     [](Paths& p) { fs::remove(p.folder); }, true, "Settings can no longer be saved: "},
    {"DiskFull", fillDisk, [](Paths& p) { fs::remove(p.disk / "filler"); }, true, nullptr},
};

class StoreFaultMatrix : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    if (!disk_.mounted()) GTEST_SKIP() << disk_.why();
    fs::create_directory(paths_.folder);
    network_.setOwnAddresses({{"127.0.0.1", true}, {"127.0.71.200", true}});
    network_.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
  }

  // Renames every source once through the screen's field and button; returns how many of the
  // renames reported a failure. `done` keeps, for each source, the last name reported done.
  int renameAll(testing::TestApp& app, int round) {
    int failed = 0;
    for (int s = 1; s <= kSources; ++s) {
      const std::string name =
          "r" + std::to_string(round) + "s" + std::to_string(s) + std::string(600, 'n');
      written_[s].push_back(name);
      const Outcome edit =
          applyUserEdit(app.host, "mainInputField_" + std::to_string(s), EditValue(name));
      EXPECT_EQ(edit, std::nullopt);
      const Outcome saved = app.host.call("source" + std::to_string(s) + "_CK");
      if (saved) {
        ++failed;
      } else {
        done_[s] = written_[s].size() - 1;
      }
      app.frames(1);
    }
    return failed;
  }

  // Nothing reported done is missing from `path`: each source holds the name last reported done
  // or one written after it.
  ::testing::AssertionResult keepsEverythingDone(const std::string& path) {
    SqliteStore reopened(path);
    for (int s = 1; s <= kSources; ++s) {
      const auto found = reopened.find(sourceKey(s));
      const auto& names = written_[s];
      std::size_t at = names.size();
      for (std::size_t i = 0; i < names.size(); ++i)
        if (found == names[i]) at = i;
      if (at == names.size() || (done_[s] >= 0 && static_cast<long>(at) < done_[s]))
        return ::testing::AssertionFailure()
               << "source " << s << " holds " << found.value_or("nothing").substr(0, 6)
               << ", reported done: " << (done_[s] >= 0 ? names[done_[s]].substr(0, 6) : "none");
    }
    return ::testing::AssertionSuccess();
  }

  testing::SmallFilesystem disk_{1 << 20};
  Paths paths_{disk_, disk_ / "zone-remote", (disk_ / "zone-remote" / "settings.db").string()};
  VirtualClock clock_;
  MemoryNetwork network_{&clock_};
  std::vector<std::string> written_[kSources + 1];
  long done_[kSources + 1] = {-1, -1, -1, -1, -1, -1, -1};
};

TEST_P(StoreFaultMatrix, NoRenameReportedDoneIsLostAndSavesGoOnOnceTheFaultIsGone) {
  const Row& row = GetParam();
  std::vector<std::string> told;
  {
    SqliteStore store(paths_.store);
    store.onNotice([&told](const std::string& text) { told.push_back(text); });
    store.write("IP_CK", kDevice);
    store.write("live_refresh", "0");
    store.save();
    testing::TestApp app(clock_, network_, store);
    app.beforeFrame = [this] { clock_.advance(testing::TestApp::kFrame); };
    app.afterFrame = [this] { network_.settle(); };
    app.load();
    network_.settle();

    EXPECT_EQ(renameAll(app, 1), 0);
    row.fault(paths_);
    int failed = 0;
    for (int round = 2; round <= 4; ++round) failed += renameAll(app, round);
    if (row.failsWhileFaulty) {
      EXPECT_GT(failed, 0) << "a save that cannot reach the file was reported done";
    } else {
      EXPECT_EQ(failed, 0);
    }
    row.heal(paths_);
    EXPECT_EQ(renameAll(app, 5), 0) << "saves still fail once the fault is gone";
    // Read by another process while the app still runs, as after a power cut.
    EXPECT_TRUE(keepsEverythingDone(paths_.store));
  }
  EXPECT_TRUE(keepsEverythingDone(paths_.store));
  SqliteStore reopened(paths_.store);
  for (int s = 1; s <= kSources; ++s)
    EXPECT_EQ(reopened.find(sourceKey(s)), written_[s].back()) << "source " << s;
  if (row.told) {
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.front().starts_with(row.told)) << told.front();
    // Once for the fault, once more when saves reach the file again after failing.
    EXPECT_LE(told.size(), row.failsWhileFaulty ? 2u : 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(StoreFaults, StoreFaultMatrix, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr
